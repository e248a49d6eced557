#include "preferences/window_adjust_lists.h"

#include <QAction>
#include <QTabWidget>

#include <string>
#include <utility>
#include <vector>

#include "app/menubar1.h"
#include "framework/convert.h"
#include "framework/core/text.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"

namespace {

// The stored rows of the often-used sequences (name, sequence): the list-control
// entry "LB_Often_used_sequences.<index>" of the preferences, whose "elements"
// hold one array of five cells per row (accession, name, comment, sequence, link).
std::vector<std::pair<std::string, std::string>> storedSequences()
{
    std::vector<std::pair<std::string, std::string>> rows;
    if (!GlobalPreferences::prefs) return rows;
    plistDict& root = GlobalPreferences::prefs->root();
    plistDict* entry = nullptr;
    root.MoveFirst();
    for (std::string key = root.CurrentKey(); !root.eof() && !entry;
         root.MoveNext(), key = root.CurrentKey()) {
        if (fw::findNoCase(key, "LB_Often_used_sequences.") == 0 && root.GetType(key) == "dict")
            entry = root.child(key);
    }
    if (!entry || entry->GetType("elements") != "array") return rows;
    plistDict* elements = entry->child("elements");
    for (int i = 0; plistDict* row = elements->index(i); ++i) {
        const auto cell = [row](const char* column) {
            return row->Exists(column) ? row->GetString(column) : std::string();
        };
        rows.emplace_back(cell("1"), cell("3"));
    }
    return rows;
}

}  // namespace

void Window_AdjustLists::UpdateSequencesMenu()
{
    if (SequencesHaveChanged) {
        QList<QAction*> items;
        for (const auto& [name, sequence] : storedSequences()) {
            auto* item = new QAction(fw::toQt(name), MenuBar1());
            item->setProperty("Sequence", fw::toQt(sequence));
            items.append(item);
        }
        MenuBar1()->setItems(QStringLiteral("SequencesMenu"), items);
    }
    SequencesHaveChanged = false;
}

void Window_AdjustLists::Layout()
{
    setWindowTitle(Localization::kWin_AdjustLists());
    setDesignSize(QSize(720, 350));
}

void Window_AdjustLists::CreateControls()
{
    namespace L = Localization;
    // Tab 0 ordered by, 1 purity, 2 modifications, 3 scale, 4 suppliers, 5 quality,
    // 6 institutes, 7 made up in, 8 often-used sequences: the Lists menu picks by index.
    auto* tabs = addControl(new QTabWidget, QStringLiteral("TabPanel1"), QRect(5, 5, 710, 280),
                            fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom,
                            fw::ControlKind::TabPanel);
    for (const QString& caption :
         {L::kTab_OrderedBy(), L::kTab_Purity(), L::kTab_Modifications(), L::kTab_Scale(),
          L::kTab_Suppliers(), L::kTab_Quality(), L::kTab_Institute(), L::kTab_MadeUpIn(),
          L::kTab_Sequences()})
        tabs->addTab(new QWidget, caption);
}
