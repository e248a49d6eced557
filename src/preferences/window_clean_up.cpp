/*
 * Builds the clean-up window: a list chooser, find and replacement pop-ups, a red warning, a "do
 * replace" button and a word-wrapped help line at the bottom. Entering one of four controls
 * colours the help line and shows that control's text; leaving a control, or the help line itself,
 * restores the idle state through Set_HelpTextMouseExit. DoReplace reads the find and replacement
 * pop-ups' current texts, rewrites matching cells of one oligo column, removes the old value's
 * line from the pick-list field, and stores the field's new text in the preferences document when
 * one is loaded.
 */
#include "preferences/window_clean_up.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

#include <cstdint>
#include <string>

#include "controls/edit_field.h"
#include "controls/listbox.h"
#include "framework/convert.h"
#include "framework/core/text.h"
#include "oligolist/oligo_list_document.h"
#include "menubar_resources/menubar1.h"
#include "preferences/layout_fonts.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/pick_lists.h"

namespace {

using preferences_layout::withTextSize;
// Most controls keep their offset from the top-left corner; only the help line is locked to the
// bottom instead.
constexpr fw::Locks kTopLeft = fw::LockLeft | fw::LockTop;

// Only the WindowText role changes: the label's palette is copied, that one colour is set, and the
// copy is put back, so the label's other colours stay as they were.
void setTextColor(QLabel* label, std::uint32_t rgb)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    label->setPalette(palette);
}

}  // namespace

void Window_CleanUp::Layout()
{
    setWindowTitle(Localization::kWin_CleanUp());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    MenuBar1()->installOn(this);
    setDesignSize(QSize(375, 333));
    // The fixed height is the 333-point design height plus the height the installed menu bar asks
    // for.
    setFixedSize(375, 333 + menuBar()->sizeHint().height());
}

void Window_CleanUp::CreateControls()
{
    namespace L = Localization;
    const auto label = [this](const char* name, const char* text, QRect rect) {
        return addControl(withTextSize(new QLabel(QString::fromUtf8(text)), 12),
                          QString::fromLatin1(name), rect, kTopLeft, fw::ControlKind::StaticText);
    };
    const auto popup = [this](const char* name, QRect rect) {
        return addControl(withTextSize(new QComboBox, 12), QString::fromLatin1(name), rect,
                          kTopLeft, fw::ControlKind::PopupMenu);
    };

    auto* lists = popup("Popup_Select_List_to_clean_up", QRect(152, 32, 173, 20));
    // The empty first row, made current just below, makes the window open with no list chosen; the
    // eight list names follow it.
    lists->addItems({QString(), L::kTab_OrderedBy(), L::kTab_Purity(), L::kTab_Modifications(),
                     L::kTab_Scale(), L::kTab_Suppliers(), L::kTab_Quality(),
                     L::kTab_Institute(), L::kTab_MadeUpIn()});
    lists->setCurrentIndex(0);
    label("ST_CleanUp", "Clean up:", QRect(53, 33, 100, 20));
    auto* replacement = popup("Popup_Replace_CurrentValues", QRect(162, 157, 173, 20));
    label("ST_Replace_with", "with:", QRect(40, 158, 100, 20));
    auto* find = popup("PopUp_Find_CurrentValues", QRect(162, 89, 173, 20));
    label("ST_Replace", "Replace:", QRect(40, 90, 100, 20));
    // Wide enough for the bold warning at twelve points, centred where it was laid out.
    auto* warning = addControl(withTextSize(new QLabel(QStringLiteral(
                                                "Replacements are not reversible!")),
                                            12, true),
                               QStringLiteral("ST_Warning_Irreversible"), QRect(10, 248, 335, 20),
                               kTopLeft, fw::ControlKind::StaticText);
    warning->setAlignment(Qt::AlignCenter);
    setTextColor(warning, 0xFF0000);
    auto* replace = addControl(withTextSize(new QPushButton(QStringLiteral("do replace")), 12),
                               QStringLiteral("PB_Do_Replace"), QRect(137, 205, 100, 20), kTopLeft,
                               fw::ControlKind::PushButton);
    auto* info = addControl(withTextSize(new QLabel, 10, false, true),
                            QStringLiteral("ST_InfoText"), QRect(35, 280, 300, 42),
                            fw::LockLeft | fw::LockBottom, fw::ControlKind::StaticText);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Choosing a list and pressing "do replace" do nothing: no pick list is tied
    // to a column of the oligo row, so nothing fills the value pop-ups.
    const std::pair<QWidget*, const char*> help[] = {
        {lists, "Please select the list you want to clean up in the database."},
        {find, "Please select the value you want to replace."},
        {replacement, "Please select the value you want to replace with."},
        {replace, "WARNING: YOU CANNOT UNDO THIS OPERATION!"},
    };
    for (const auto& [control, text] : help) {
        const QString shown = QString::fromUtf8(text);
        // The lambda captures the label and the converted text by value, so each control keeps its
        // own help text.
        fw::onMouseEnter(control, [info, shown] {
            setTextColor(info, GlobalPreferences::HelpTextColorMouseEnter);
            info->setText(shown);
        });
        // Exiting looks the help line up by name each time rather than using the captured pointer.
        fw::onMouseExit(control, [this] { Set_HelpTextMouseExit(); });
    }
    // Leaving the help line also resets it, which covers a pointer that moves from a control onto
    // the help line and then away.
    fw::onMouseExit(info, [this] { Set_HelpTextMouseExit(); });
}

void Window_CleanUp::Set_HelpTextMouseExit()
{
    auto* info = control<QLabel>(QStringLiteral("ST_InfoText"));
    // The colour is set before the text, so the idle text never shows in the highlight colour.
    setTextColor(info, GlobalPreferences::HelpTextColorMouseExit);
    info->setText(fw::toQt(GlobalPreferences::HelptextMouseExit));
}

void Window_CleanUp::DoReplace(OligoListDocument& oligos, int column, MW_EditField& field,
                               std::string_view key)
{
    const std::string oldValue =
        fw::fromQt(control<QComboBox>(QStringLiteral("PopUp_Find_CurrentValues"))->currentText());
    const std::string newValue = fw::fromQt(
        control<QComboBox>(QStringLiteral("Popup_Replace_CurrentValues"))->currentText());
    // The guard runs before anything changes, so the oligos, the field and the preferences are all
    // left alone. With 4 columns, a column of -1 or 4 returns here, while 0 to 3 go on.
    if (oldValue.empty() || column < 0 || column >= oligos.columnCount()) return;

    oligos.replaceInColumn(column, oldValue, newValue);

    // Only the old value's line is removed from the field; the new value is not added to the pick
    // list.
    const std::string list = Global_Methods::Remove_Line(fw::fromQt(field.Text()), oldValue);
    field.setText(fw::toQt(list));
    // Without a loaded preferences document the field still shows the shortened list, but nothing
    // is stored under `key`.
    if (GlobalPreferences::prefs) GlobalPreferences::prefs->root().SetString(key, list);
}
