#include "preferences/window_sequences.h"
#include "framework/fonts.h"
#include "guistate/stored_geometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

#include "calculators/calculator_window.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/default_button.h"
#include "menubar_resources/menubar1.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_support.h"
#include "science/dna_text.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"

namespace {

// The cells of an often-used sequence row.
enum Cell { kAccession, kName, kComment, kSequence, kLink, kCellCount };

std::vector<std::string> cellsOf(const Listbox& list, int row)
{
    std::vector<std::string> cells;
    for (int cell = 0; cell < kCellCount; ++cell) cells.push_back(list.Cell(row, cell));
    return cells;
}

const char* const kLinkHelp = "IMPORTANT: The URL must start with http:// or www. ";

}  // namespace

void Window_Sequences::EditRow(const Listbox& list, int row)
{
    DoubleClicked = true;
    DoubleclickedRow = row;
    editedList_ = &list;
    editedRowID_ = list.RowID(row);
    editedCells_ = cellsOf(list, row);
    for (const auto& [name, cell] : {std::pair{"EF_Accession", kAccession}, {"EF_Name", kName},
                                     {"EF_Comment", kComment}})
        control<QLineEdit>(QString::fromLatin1(name))->setText(fw::toQt(list.Cell(row, cell)));
    control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))
        ->setPlainText(fw::toQt(list.Cell(row, kSequence)));
    const std::string link = list.Cell(row, kLink);
    control<QLineEdit>(QStringLiteral("EF_Link"))
        ->setText(link.size() > kLinkPrefix.size() ? fw::toQt(link.substr(kLinkPrefix.size()))
                                                   : QString());
    openedWith_ = fieldTexts();
}

std::vector<QString> Window_Sequences::fieldTexts() const
{
    std::vector<QString> texts;
    for (const char* name : {"EF_Accession", "EF_Name", "EF_Comment", "EF_Link"})
        texts.push_back(control<QLineEdit>(QString::fromLatin1(name))->text());
    texts.push_back(control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))->toPlainText());
    return texts;
}

int Window_Sequences::targetRow(const Listbox& list) const
{
    if (!DoubleClicked) return -1;
    // The row deleted meanwhile: the input is kept as a new row rather than written
    // over whichever row now has that number.
    if (editedList_) return editedList_ == &list ? list.RowWithID(editedRowID_) : -1;
    // The lists window was closed, and its list read again from the settings: the
    // row is the one that still holds the cells it had when it was opened, and
    // without one the input is kept as a new row.
    if (editedCells_.empty()) return -1;
    for (int row = 0; row < list.ListCount(); ++row)
        if (cellsOf(list, row) == editedCells_) return row;
    return -1;
}

void Window_Sequences::PB_Save_Action()
{
    if (!save()) return;
    closeUnasked_ = true;
    close();
}

bool Window_Sequences::save()
{
    const std::string sequence =
        fw::fromQt(control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))->toPlainText());
    // Characters the alphabet in use leaves out are named first; Cancel keeps the form.
    if (const std::vector<std::string> leftOut = Bio_Module::LeftOutCharacters(sequence);
        !leftOut.empty() &&
        fw::dialogs().messageDialog(Localization::CharsLeftOutQuestion(
            Bio_Module::AllowedDNAcharacters, leftOut)) != fw::DialogAnswer::Action)
        return false;
    // With the lists window open, its Ok or Cancel decides about the edit; with it
    // closed nothing would, so the edit is stored at once.
    const Window_AdjustLists* open = Window_AdjustLists::existing();
    const bool listsShowing = open && open->isVisible();
    Window_AdjustLists& lists = Window_AdjustLists::instance();
    auto* list = lists.control<Listbox>(QStringLiteral("LB_Often_used_sequences"));
    const auto text = [this](const char* name) {
        return fw::fromQt(control<QLineEdit>(QString::fromLatin1(name))->text());
    };
    int row = targetRow(*list);
    if (row < 0) {
        list->AddRow(text("EF_Accession"));
        row = list->LastIndex();
    } else {
        list->SetCell(row, kAccession, text("EF_Accession"));
    }
    list->SetCell(row, kName, text("EF_Name"));
    list->SetCell(row, kComment, text("EF_Comment"));
    list->SetCell(row, kSequence, Bio_Module::KeepOnlyDNA(sequence));
    const std::string link = text("EF_Link");
    list->SetCell(row, kLink, link.empty() ? std::string() : std::string(kLinkPrefix) + link);
    lists.SequencesHaveChanged = true;
    if (!listsShowing) lists.StoreSequenceRows();
    openedWith_ = fieldTexts();
    return true;
}

void Window_Sequences::PB_Cancel_Action()
{
    closeUnasked_ = true;
    close();
}

bool Window_Sequences::Event_CancelClose(bool)
{
    if (closeUnasked_) return false;
    return WindowSupport::KeepOnClosing(
        *this, "Window_Sequences.EventHandlers.CancelClose",
        [this] { return holdsUnsavedInput(); }, k_SaveChangesQuestion(),
        [this] { return save(); });
}

void Window_Sequences::EF_Link_MouseEnter()
{
    auto* line = control<QLabel>(QStringLiteral("Sequence_HelpText"));
    Calculators::SetHelpLine(line, QString::fromLatin1(kLinkHelp),
                             GlobalPreferences::HelpTextColorMouseEnter);
}

void Window_Sequences::EF_Link_MouseExit()
{
    control<QLabel>(QStringLiteral("Sequence_HelpText"))->clear();
}

void Window_Sequences::Layout()
{
    setWindowTitle(QStringLiteral("Sequence"));
    // Its fields answer the Edit menu: the window shows the menu bar.
    MenuBar1()->installOn(this);
    setDesignSize(QSize(400, 420));
    setMinimumSize(64, 64);
}

void Window_Sequences::CreateControls()
{
    const auto sized = [](QWidget* w) {
        fw::setTextSize(w, 10);
        return w;
    };
    const auto line = [&](const char* name, QRect rect, fw::Locks locks) {
        sized(addControl(new QLineEdit, QString::fromLatin1(name), rect, locks,
                         fw::ControlKind::EditField));
    };
    line("EF_Accession", QRect(90, 10, 300, 22), fw::LockRight);
    line("EF_Name", QRect(90, 50, 300, 22), fw::LockRight);
    line("EF_Comment", QRect(90, 85, 300, 22), fw::LockRight);
    auto* sequence = addControl(new QPlainTextEdit, QStringLiteral("EF_Sequence"),
                                QRect(90, 120, 300, 156), fw::LockRight | fw::LockBottom,
                                fw::ControlKind::EditField);
    sized(sequence);
    fw::setMultiLine(sequence, true);
    sequence->setTabChangesFocus(true);  // a TAB is no part of a sequence: Tab moves on
    line("EF_Link", QRect(105, 285, 285, 22), fw::LockRight | fw::LockBottom);
    QWidget* link = control(QStringLiteral("EF_Link"));
    fw::onMouseEnter(link, [this] { EF_Link_MouseEnter(); });
    fw::onMouseExit(link, [this] { EF_Link_MouseExit(); });

    const auto button = [&](const char* name, const QString& caption, QRect rect) {
        auto* b = addControl(new QPushButton(caption), QString::fromLatin1(name), rect,
                             fw::LockRight | fw::LockBottom, fw::ControlKind::PushButton);
        sized(b);
        return b;
    };
    auto* cancel = button("PB_Cancel", Localization::kPB_Cancel_Caption(), QRect(260, 335, 80, 20));
    connect(cancel, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_Sequences.Controls.PB_Cancel.Action",
                                   [this] { PB_Cancel_Action(); }));
    fw::setEscapeCloses(*this);  // asks first when something typed is not saved
    auto* save = button("PB_Save", Localization::kPB_Save_Caption(), QRect(120, 335, 80, 20));
    connect(save, &QPushButton::clicked, this,
            WindowSupport::Handler("Window_Sequences.Controls.PB_Save.Action",
                                   [this] { PB_Save_Action(); }));
    fw::setDefaultButton(*this, save);  // Return saves what was typed, never discards it

    const auto label = [&](const char* name, const char* text, QRect rect, fw::Locks locks) {
        auto* l = addControl(new QLabel(QString::fromUtf8(text)), QString::fromLatin1(name), rect,
                             locks, fw::ControlKind::StaticText);
        sized(l);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    label("ST_Accession", "Accession:", QRect(10, 10, 70, 20), fw::LockNone);
    label("ST_Name", "Name:", QRect(10, 50, 70, 20), fw::LockNone);
    label("ST_Comment", "Comment:", QRect(10, 85, 70, 20), fw::LockNone);
    label("ST_Sequence", "Sequence:", QRect(10, 120, 70, 20), fw::LockNone);
    label("ST_Link", "Link:  http://www.", QRect(10, 285, 98, 20), fw::LockBottom);
    auto* help = label("Sequence_HelpText", "helptext", QRect(10, 375, 380, 40),
                       fw::LockLeft | fw::LockRight | fw::LockBottom);
    help->setWordWrap(true);
    onOpen(help, [help] { help->clear(); });
}

void Window_Sequences::Event_Open()
{
    StoredGeometry::Restore(*this);
    openedWith_ = fieldTexts();
}

void Window_Sequences::Event_Close() { StoredGeometry::Store(*this); }
