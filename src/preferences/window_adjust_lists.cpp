#include "preferences/window_adjust_lists.h"
#include "framework/fonts.h"
#include "guistate/stored_geometry.h"

#include <QMenuBar>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <vector>

#include "calculators/calculator_window.h"
#include "controls/edit_field.h"
#include "controls/link_line.h"
#include "controls/listbox.h"
#include "framework/convert.h"
#include "framework/core/text.h"
#include "framework/default_button.h"
#include "framework/tab_order.h"
#include "guistate/list_entries.h"
#include "menubar_resources/menubar1.h"
#include "preferences/sequence_menu_item.h"
#include "preferences/window_sequences.h"
#include "preferences/window_support.h"
#include "settings/global_preferences.h"
#include "settings/module_errors.h"
#include "settings/open_links.h"
#include "settings/pick_lists.h"
#include "settings/stored_settings.h"

namespace GP = GlobalPreferences;
namespace L = Localization;

namespace {

// The columns of an often-used sequence row.
enum SequenceColumn { kAccession, kName, kComment, kSequence, kLink, kSequenceColumns };

// A press on a static text, which QLabel does not report.
class PressFilter : public QObject {
public:
    PressFilter(QObject* parent, std::function<void(int x, int y)> pressed)
        : QObject(parent), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            pressed_(at.x(), at.y());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int, int)> pressed_;
};

// A list field and the pick list it edits.
struct ListField {
    const char* name;
    std::string* list;
};

// In the order Ordered by, Purity, Modifications, Scale, Suppliers, Quality,
// Institutes, Made up in: the order of the tabs but for the last two.
const ListField kListFields[] = {
    {"EF_OrderedBy", &GP::OrderedByList},         {"EF_Purity", &GP::PurityList},
    {"EF_Modifications", &GP::ModificationsList}, {"EF_Scale", &GP::ScaleList},
    {"EF_Suppliers", &GP::SupplierList},          {"EF_Quality", &GP::QualityList},
    {"EF_Institutes", &GP::InstituteList},        {"EF_MadeUpIn", &GP::Made_Up_In_List},
};

}  // namespace

// ---- the pick-list fields ------------------------------------------------------

MW_EditField* Window_AdjustLists::listField(const char* name) const
{
    return control<MW_EditField>(QString::fromLatin1(name));
}

Listbox& Window_AdjustLists::sequences() const
{
    return *control<Listbox>(QStringLiteral("LB_Often_used_sequences"));
}

LinkLine& Window_AdjustLists::linkLine() const
{
    return *control<LinkLine>(QStringLiteral("ST_Link"));
}

void Window_AdjustLists::UpdateEditfieldsFromLists()
{
    Module_Errors::Guard("Window_AdjustLists.Methods.UpdateEditfieldsFromLists", [&] {
        // Quality, Ordered by, Institutes, Suppliers, Scale, Purity, Modifications,
        // Made up in.
        for (int i : {5, 0, 6, 4, 3, 1, 2, 7})
            listField(kListFields[i].name)->setText(fw::toQt(*kListFields[i].list));
        rememberListTexts();
    });
}

void Window_AdjustLists::SetEditFieldsFromLists()
{
    for (const ListField& f : kListFields) listField(f.name)->setText(fw::toQt(*f.list));
    rememberListTexts();
}

std::vector<QString> Window_AdjustLists::listTexts() const
{
    std::vector<QString> texts;
    for (const ListField& f : kListFields) texts.push_back(listField(f.name)->Text());
    return texts;
}

void Window_AdjustLists::rememberListTexts() { listsAsHeld_ = listTexts(); }

std::vector<std::size_t> Window_AdjustLists::editedLists() const
{
    std::vector<std::size_t> edited;
    const std::vector<QString> texts = listTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (i >= listsAsHeld_.size() || texts[i] != listsAsHeld_[i]) edited.push_back(i);
    return edited;
}

void Window_AdjustLists::SetListsFromEF(const std::vector<std::size_t>& edited)
{
    for (std::size_t i : edited)
        *kListFields[i].list = fw::fromQt(listField(kListFields[i].name)->Text());
}

void Window_AdjustLists::CleanUp_EF_Lists(const std::vector<std::size_t>& edited)
{
    for (std::size_t i : edited) {
        MW_EditField* field = listField(kListFields[i].name);
        field->setText(
            fw::toQt(Global_Methods::CleanUpList(WindowSupport::StorableText(field->Text()))));
    }
}

void Window_AdjustLists::SetPrefsFromLists()
{
    plistDict& root = fw::checked(GP::prefs.get(), "GlobalPreferences.prefs")->root();
    for (const ListField& f : kListFields) GP::Store(root, *f.list);
}

// ---- the often-used sequences ----------------------------------------------------

void Window_AdjustLists::ShowListTab(int tab)
{
    control<QTabWidget>(QStringLiteral("TabPanel1"))->setCurrentIndex(tab);
    // The list chosen from the menu takes the typing at once.
    fw::focusFirstField(this);
}

void Window_AdjustLists::UpdateSequencesMenu()
{
    if (SequencesHaveChanged) {
        const Listbox& rows = sequences();
        QList<QAction*> items;
        for (int row = 0; row < rows.ListCount(); ++row)
            items.append(new SequenceMenuItem(fw::toQt(rows.Cell(row, kName)),
                                              fw::toQt(rows.Cell(row, kSequence)), MenuBar1()));
        MenuBar1()->setItems(QStringLiteral("SequencesMenu"), items);
    }
    SequencesHaveChanged = false;
}

void Window_AdjustLists::storeSequences()
{
    guistate::SetListbox(fw::checked(GP::prefs.get(), "GlobalPreferences.prefs")->root(),
                         sequences());
}

void Window_AdjustLists::StoreSequenceRows()
{
    storeSequences();
    UpdateSequencesMenu();
}

void Window_AdjustLists::showHighlightedLink()
{
    const Listbox& list = sequences();
    const int row = list.ListIndex();
    linkLine().setLink(row >= 0 ? fw::toQt(list.Cell(row, kLink)) : QString());
}

void Window_AdjustLists::LB_Often_used_sequences_Change()
{
    InitialValuesHaveChanged = true;
    showHighlightedLink();
}

void Window_AdjustLists::LB_Often_used_sequences_DoubleClick()
{
    EditSequenceRow(sequences().DoubleClickRow());
}

void Window_AdjustLists::EditSequenceRow(int row)
{
    const Listbox& list = sequences();
    // A double-click below the last row hits none: there is nothing to edit.
    if (row < 0 || row >= list.ListCount()) return;
    Window_Sequences& editor = Window_Sequences::instance();
    editor.showWindow();
    // The form kept (Cancel): the highlight goes back to the row it edits, so a
    // command on the highlighted row acts on that one, not on the row clicked.
    if (!editor.EditRow(list, row)) {
        const int edited = editor.EditedRow(list);
        if (edited >= 0) sequences().SetListIndex(edited);
    }
}

void Window_AdjustLists::PB_New_Sequence_Action() { Window_Sequences::instance().showWindow(); }

void Window_AdjustLists::PB_delete_sequence_Action()
{
    Listbox& list = sequences();
    const int row = list.ListIndex();
    if (row >= 0) {
        list.RemoveRow(row);
        // The list would move the selection to the next row, which a second press
        // would then delete unseen: the deleted row's selection goes with it.
        list.SetListIndex(-1);
        // The menu must lose the row too, and "Ok" store the shorter list.
        SequencesHaveChanged = true;
        InitialValuesHaveChanged = true;
    }
}

bool Window_AdjustLists::ST_Link_MouseDown(int, int)
{
    const Listbox& list = sequences();
    const int row = list.ListIndex();
    if (row < 0) return false;
    const std::string link = list.Cell(row, kLink);
    if (fw::startsWithNoCase(link, "http://") || fw::startsWithNoCase(link, "https://"))
        Global_Methods::OpenLink(link);
    // The desktop opens addresses, not host names: the scheme goes in front.
    else if (fw::startsWithNoCase(link, "www.")) Global_Methods::OpenLink("http://" + link);
    return false;
}

// ---- Ok and Cancel ---------------------------------------------------------------

void Window_AdjustLists::takeChanges()
{
    // A row saved in the sequence editor counts as a change, also when no field
    // was touched, so that it is stored.
    if (InitialValuesHaveChanged || SequencesHaveChanged) {
        // Only a list the user changed is read back from its field: a field's plain
        // text cannot show every character a value may hold (a no-break space, a
        // line or paragraph separator), so an untouched list keeps its bytes, in
        // the pick list and in the preferences document alike.
        const std::vector<std::size_t> edited = editedLists();
        CleanUp_EF_Lists(edited);
        SetListsFromEF(edited);
        plistDict& root = fw::checked(GP::prefs.get(), "GlobalPreferences.prefs")->root();
        for (std::size_t i : edited) GP::Store(root, *kListFields[i].list);
        StoreSequenceRows();
    }
    InitialValuesHaveChanged = false;
    rememberListTexts();
}

void Window_AdjustLists::PB_Ok_Action()
{
    takeChanges();
    closeUnasked_ = true;
    close();
}

void Window_AdjustLists::PB_Cancel_Action()
{
    InitialValuesHaveChanged = false;
    closeUnasked_ = true;
    close();
}

bool Window_AdjustLists::holdsUnsavedChanges() const
{
    if (!isVisible()) return false;
    // The fields compared with the pick lists as they last showed them, rather
    // than the change flag, which the list's selection and a refresh also set.
    return listTexts() != listsAsHeld_ || SequencesHaveChanged;
}

bool Window_AdjustLists::Event_CancelClose(bool)
{
    if (closeUnasked_) return false;
    return WindowSupport::KeepUnsavedInput(
        *this, "Window_AdjustLists.EventHandlers.CancelClose",
        [this] { return holdsUnsavedChanges(); }, k_SaveChangesQuestion(), [this] {
            takeChanges();
            return true;
        });
}

bool Window_AdjustLists::HoldsTypedLists() const
{
    return isVisible() && listTexts() != listsAsHeld_;
}

bool Window_AdjustLists::KeepTypingBeforeListsGrow()
{
    return WindowSupport::KeepUnsavedInput(
        *this, "Window_AdjustLists.Methods.KeepTypingBeforeListsGrow",
        [this] { return HoldsTypedLists(); },
        k_SaveBeforeListsGrowQuestion(), [this] {
            takeChanges();
            return true;
        });
}

// ---- window --------------------------------------------------------------------

void Window_AdjustLists::Set_HelpTextMouseExit()
{
    auto* line = control<QLabel>(QStringLiteral("ST_InfoText"));
    Calculators::SetHelpLine(line, fw::toQt(GP::HelptextMouseExit), GP::HelpTextColorMouseExit);
}

void Window_AdjustLists::addHelp(QWidget* control, QString (*text)())
{
    fw::onMouseEnter(control, [this, text] {
        auto* line = this->control<QLabel>(QStringLiteral("ST_InfoText"));
        Calculators::SetHelpLine(line, text(), GP::HelpTextColorMouseEnter);
    });
    fw::onMouseExit(control, [this] { Set_HelpTextMouseExit(); });
}

void Window_AdjustLists::Layout()
{
    setWindowTitle(L::kWin_AdjustLists());
    // Minimise and zoom, but no close box: "Ok" or "Cancel" end the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
    // Its fields answer the Edit menu: the window shows the menu bar.
    MenuBar1()->installOn(this);
    setDesignSize(QSize(720, 350));
    const int bar = menuBar()->sizeHint().height();
    setMinimumSize(720, 350 + bar);
    setMaximumSize(800, 600 + bar);
}

void Window_AdjustLists::CreateControls()
{
    constexpr fw::Locks all = fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom;
    const auto sized = [](QWidget* w, int points, bool bold = false) {
        fw::setTextStyle(w, points, bold);
    };

    // Tab 0 ordered by, 1 purity, 2 modifications, 3 scale, 4 suppliers, 5 quality,
    // 6 institutes, 7 made up in, 8 often-used sequences: the Lists menu picks by index.
    auto* tabs = addControl(new QTabWidget, QStringLiteral("TabPanel1"), QRect(5, 5, 710, 280),
                            all, fw::ControlKind::TabPanel);
    sized(tabs, 10);
    for (const QString& caption :
         {L::kTab_OrderedBy(), L::kTab_Purity(), L::kTab_Modifications(), L::kTab_Scale(),
          L::kTab_Suppliers(), L::kTab_Quality(), L::kTab_Institute(), L::kTab_MadeUpIn(),
          L::kTab_Sequences()})
        tabs->addTab(new QWidget, caption);
    addHelp(tabs, L::kST_InfoText01);

    // The list fields in creation order, with their tab and help text.
    const struct {
        const char* name;
        int tab;
        QString (*help)();
    } fields[] = {
        {"EF_OrderedBy", 0, L::kST_InfoText02},  {"EF_Purity", 1, L::kST_InfoText03},
        {"EF_Modifications", 2, L::kST_InfoText04}, {"EF_Scale", 3, L::kST_InfoText05},
        {"EF_Suppliers", 4, L::kST_InfoText06},  {"EF_Quality", 5, L::kST_InfoText07},
        {"EF_MadeUpIn", 7, L::kST_InfoText08},   {"EF_Institutes", 6, L::kST_InfoText09},
    };
    for (const auto& f : fields) {
        auto* field = addControl(new MW_EditField(MW_EditField::Kind::MultiLine),
                                 QString::fromLatin1(f.name), QRect(10, 38, 700, 240), all,
                                 fw::ControlKind::EditField, tabs->widget(f.tab));
        sized(field, 10, true);
        addHelp(field, f.help);
        QObject::connect(field, &MW_EditField::TextChange, this,
                         [this] { InitialValuesHaveChanged = true; });
    }

    QWidget* sequencesTab = tabs->widget(8);
    auto* list = addControl(new Listbox(kSequenceColumns), QStringLiteral("LB_Often_used_sequences"),
                            QRect(15, 44, 690, 200), all, fw::ControlKind::Listbox, sequencesTab);
    sized(list, 10);
    list->SetHasHeading(true);
    list->SetInitialValue(fw::fromQt(L::kLB_Often_used_sequences()));
    list->SetColumnWidths("0,30%,70%,0,0");
    list->SetColumnsResizable(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->onChange([this] { LB_Often_used_sequences_Change(); });
    // The highlighted row's link changed or went with its row (rows read again).
    connect(&list->listModel(), &QAbstractItemModel::dataChanged, this,
            [this] { showHighlightedLink(); });
    connect(&list->listModel(), &QAbstractItemModel::modelReset, this,
            [this] { showHighlightedLink(); });
    list->onDoubleClick([this] { LB_Often_used_sequences_DoubleClick(); });
    addHelp(list, L::kST_InfoText10);

    auto* add = addControl(new QPushButton(L::kPB_NewSequence_Caption()),
                           QStringLiteral("PB_New_Sequence"), QRect(507, 256, 60, 20),
                           fw::LockBottom, fw::ControlKind::PushButton, sequencesTab);
    sized(add, 10);
    connect(add, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_AdjustLists.Controls.PB_New_Sequence.Action",
                                   [this] { PB_New_Sequence_Action(); }));
    addHelp(add, L::kPB_NewSequence_InfoText);

    auto* remove = addControl(new QPushButton(L::kPB_DeleteSequence_Caption()),
                              QStringLiteral("PB_delete_sequence"), QRect(608, 256, 60, 20),
                              fw::LockBottom, fw::ControlKind::PushButton, sequencesTab);
    sized(remove, 10);
    connect(remove, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_AdjustLists.Controls.PB_delete_sequence.Action",
                                   [this] { PB_delete_sequence_Action(); }));
    addHelp(remove, L::kPB_DeleteSequence_InfoText);

    // Under the list, ending before the buttons beside it: kept in place, the
    // growing list would pass under it and lose its clicks there.
    auto* link = addControl(new LinkLine, QStringLiteral("ST_Link"), QRect(20, 256, 480, 20),
                            fw::LockBottom, fw::ControlKind::StaticText, sequencesTab);
    sized(link, 10);
    onOpen(link, [this, link] {
        Calculators::SetHelpLine(link, QString(), 0x0000FF);  // the colour of a link
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        showHighlightedLink();
    });
    link->installEventFilter(new PressFilter(link, [this](int x, int y) {
        WindowSupport::Handler("Window_AdjustLists.Controls.ST_Link.MouseDown",
                               [&] { ST_Link_MouseDown(x, y); })();
    }));
    addHelp(link, L::kST_Link_InfoText);

    auto* cancel = addControl(new QPushButton(L::kPB_Cancel_Caption()), QStringLiteral("PB_Cancel"),
                              QRect(498, 310, 69, 20), fw::LockBottom, fw::ControlKind::PushButton);
    sized(cancel, 12);
    connect(cancel, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_AdjustLists.Controls.PB_Cancel.Action",
                                   [this] { PB_Cancel_Action(); }));
    addHelp(cancel, L::kPB_Cancel_InfoText);
    fw::setEscapeCloses(*this);  // asks first about changes not yet taken

    auto* help = addControl(new QLabel, QStringLiteral("ST_InfoText"), QRect(15, 303, 450, 42),
                            fw::LockLeft | fw::LockBottom, fw::ControlKind::StaticText);
    fw::setTextStyle(help, 10, false, true);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fw::onMouseExit(help, [this] { Set_HelpTextMouseExit(); });

    auto* ok = addControl(new QPushButton(L::kPB_OK_Caption()), QStringLiteral("PB_Ok"),
                          QRect(608, 310, 69, 20), fw::LockBottom, fw::ControlKind::PushButton);
    sized(ok, 12);
    connect(ok, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_AdjustLists.Controls.PB_Ok.Action",
                                   [this] { PB_Ok_Action(); }));
    fw::setDefaultButton(*this, ok);  // Return keeps the edits, never discards them
    addHelp(ok, L::kPB_OK_InfoText);
}

void Window_AdjustLists::Event_Open()
{
    StoredGeometry::Restore(*this);
    SetEditFieldsFromLists();
    if (GP::prefs) guistate::GetListbox(GP::prefs->root(), sequences(), false);
    UpdateSequencesMenu();
}

void Window_AdjustLists::Event_Close() { StoredGeometry::Store(*this); }
