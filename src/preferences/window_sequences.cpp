#include "preferences/window_sequences.h"
#include "framework/fonts.h"
#include "guistate/stored_geometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "calculators/calculator_window.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/text.h"
#include "framework/default_button.h"
#include "menubar_resources/menubar1.h"
#include "plist/xml_text.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_support.h"
#include "science/dna_text.h"
#include "science/template_edits.h"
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

// The help line and the label say the link rule that ShownLink and StoredLink keep.
const char* const kLinkHelp = "The link gets http://www. in front, or http:// when it starts "
                              "with www.; one starting with http:// or https:// is kept as typed.";
const char* const kLinkLabel = "Link:";

const QChar kStandInForHalf = QChar::ReplacementCharacter;

// The single-line fields and the cells they show.
constexpr std::pair<const char*, Cell> kLineFields[] = {
    {"EF_Accession", kAccession}, {"EF_Name", kName}, {"EF_Comment", kComment}, {"EF_Link", kLink}};

}  // namespace

QString Window_Sequences::ShownLink(const std::string& stored)
{
    // Links this editor stored keep their look: the label shows the prefix.
    if (fw::startsWithNoCase(stored, kLinkPrefix))
        return fw::toQt(stored.substr(kLinkPrefix.size()));
    return fw::toQt(stored);  // any other address (another tool's, https) whole
}

std::string Window_Sequences::StoredLink(const QString& typed)
{
    const std::string link = WindowSupport::StorableText(typed);
    if (link.empty()) return link;  // no bare prefix
    if (fw::startsWithNoCase(link, "http://") || fw::startsWithNoCase(link, "https://"))
        return link;
    if (fw::startsWithNoCase(link, "www.")) return "http://" + link;
    return std::string(kLinkPrefix) + link;
}

bool Window_Sequences::EditRow(const Listbox& list, int row)
{
    // The row being edited again keeps the form as it is; another row asks first
    // about input not saved, and Cancel (or a Save not done) keeps it.
    if (DoubleClicked && targetRow(list) == row && holdsUnsavedInput()) return false;
    if (WindowSupport::KeepUnsavedInput(
            *this, "Window_Sequences.Methods.EditRow", [this] { return holdsUnsavedInput(); },
            k_SaveBeforeAnotherQuestion(), [this] { return save(); }))
        return false;
    DoubleClicked = true;
    DoubleclickedRow = row;
    editedList_ = &list;
    editedRowID_ = list.RowID(row);
    editedCells_ = cellsOf(list, row);
    shown_.clear();
    for (const auto& [name, cell] : kLineFields) {
        auto* field = control<QLineEdit>(QString::fromLatin1(name));
        const std::string stored = list.Cell(row, cell);
        field->setText(cell == kLink ? ShownLink(stored) : fw::toQt(stored));
        shown_.remember(cell, field->text(), stored);
    }
    auto* sequence = control<QPlainTextEdit>(QStringLiteral("EF_Sequence"));
    sequence->setPlainText(fw::toQt(list.Cell(row, kSequence)));
    shown_.remember(kSequence, sequence->toPlainText(), list.Cell(row, kSequence));
    showLinkPrefix();
    openedWith_ = fieldTexts();
    return true;
}

std::string Window_Sequences::cellToStore(int cell, const QString& text) const
{
    return shown_.storedFor(cell, text, [cell](const QString& typed) {
        return cell == kLink ? StoredLink(typed) : WindowSupport::StorableText(typed);
    });
}

void Window_Sequences::showLinkPrefix()
{
    // What Save puts before the field's text, where the stored link ends in that
    // text; an empty field shows what a typed address would get.
    const QString typed = control<QLineEdit>(QStringLiteral("EF_Link"))->text();
    const std::string text = WindowSupport::StorableText(typed);
    const std::string stored = cellToStore(kLink, typed);
    std::string prefix(kLinkPrefix);
    if (!text.empty())
        prefix = stored.ends_with(text) ? stored.substr(0, stored.size() - text.size()) : "";
    control<QLabel>(QStringLiteral("ST_Link"))
        ->setText(QString::fromLatin1(kLinkLabel) +
                  (prefix.empty() ? QString() : QStringLiteral("  ") + fw::toQt(prefix)));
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
    const QString typed = control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))->toPlainText();
    // A stored sequence left as it is stays whole, whatever the alphabet in use. A
    // typed one reaches the template as typed (a FASTA header, GenBank's labels,
    // an N gap, U): only the characters inside sequence words that are no bases
    // of a template are left out, and those no stored text can hold are left out
    // or stood in for so that the rest reads alike, after a question naming them
    // (Cancel keeps the form). A form feed, a blank to the template, is stored as
    // a space, and half of a character as U+FFFD, since no stored text can hold
    // them; both read alike.
    std::string sequence;
    if (shown_.shows(kSequence, typed)) {
        sequence = cellToStore(kSequence, typed);
    } else {
        const Bio_Module::TextWithoutStrays cleaned = Bio_Module::WithoutStraysInWords(
            fw::fromQt(WindowSupport::WholeCharacters(
                QString(typed).replace(QLatin1Char('\f'), QLatin1Char(' ')), QStringView(&kStandInForHalf, 1))),
            Bio_Module::TemplateLetters(), &XmlCanHold);
        if ((!cleaned.leftOut.empty() || !cleaned.unstorable.empty()) &&
            fw::dialogs().messageDialog(Localization::StraysLeftOutQuestion(
                Bio_Module::AlphabetInUse() == Bio_Module::alphabet::kExtendedIUPAC, cleaned.leftOut,
                cleaned.unstorable)) !=
                fw::DialogAnswer::Action)
            return false;
        sequence = cleaned.text;
    }
    // With the lists window open, its Ok or Cancel decides about the edit; with it
    // closed nothing would, so the edit is stored at once.
    const Window_AdjustLists* open = Window_AdjustLists::existing();
    const bool listsShowing = open && open->isVisible();
    Window_AdjustLists& lists = Window_AdjustLists::instance();
    auto* list = lists.control<Listbox>(QStringLiteral("LB_Often_used_sequences"));
    std::vector<std::pair<Cell, std::string>> cells{{kSequence, sequence}};
    for (const auto& [name, cell] : kLineFields)
        cells.emplace_back(cell,
                           cellToStore(cell, control<QLineEdit>(QString::fromLatin1(name))->text()));
    int row = targetRow(*list);
    if (row < 0) {
        // A new entry with nothing in it is no entry: Save adds nothing, as Escape.
        if (std::all_of(cells.begin(), cells.end(), [](const auto& c) { return c.second.empty(); })) {
            openedWith_ = fieldTexts();
            return true;
        }
        list->AddRow(std::string_view());
        row = list->LastIndex();
    }
    for (const auto& [cell, text] : cells) list->SetCell(row, cell, text);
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
    return WindowSupport::KeepUnsavedInput(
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
    // The label follows the link field: it ends in what Save puts before its text.
    connect(control<QLineEdit>(QStringLiteral("EF_Link")), &QLineEdit::textChanged, this,
            WindowSupport::Handler("Window_Sequences.Controls.EF_Link.TextChange",
                                   [this] { showLinkPrefix(); }));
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
