#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

#include <variant>

#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "controls/dna_sequence_field.h"
#include "framework/menus.h"
#include "preferences/lists_fixture.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/sequence_menu_item.h"
#include "preferences/window_sequences.h"
#include "science/template_sequence.h"
#include "settings/fonts.h"
#include "settings/localization.h"
#include "settings/settings_windows.h"
#include "support/random_bases.h"

namespace {

using namespace liststest;

struct SequenceRow {
    std::string accession, name, comment, sequence, link;
};

class SequencesTest : public ListsTest {
protected:
    static Window_Sequences& editor() { return Window_Sequences::instance(); }
    static void type(const char* name, const char* text)
    {
        QWidget* field = editor().control(QString::fromLatin1(name));
        if (auto* line = qobject_cast<QLineEdit*>(field)) line->setText(QString::fromUtf8(text));
        else qobject_cast<QPlainTextEdit*>(field)->setPlainText(QString::fromUtf8(text));
    }
    static QString shown(const char* name)
    {
        return editor().control<QLineEdit>(QString::fromLatin1(name))->text();
    }
    // A new sequence through the "new" button and the editor's Save.
    static void addSequence(const SequenceRow& row)
    {
        click(lists(), "PB_New_Sequence");
        type("EF_Accession", row.accession.c_str());
        type("EF_Name", row.name.c_str());
        type("EF_Comment", row.comment.c_str());
        type("EF_Sequence", row.sequence.c_str());
        type("EF_Link", row.link.c_str());
        click(editor(), "PB_Save");
        EXPECT_EQ(Window_Sequences::existing(), nullptr);  // Save closes the editor
    }
    static std::vector<std::string> rowCells(int row)
    {
        std::vector<std::string> cells;
        for (int column = 0; column < 5; ++column)
            cells.push_back(sequenceList().Cell(row, column));
        return cells;
    }
    // The stored entry of the list: one array of five strings per row.
    std::vector<std::vector<std::string>> storedRows()
    {
        std::vector<std::vector<std::string>> rows;
        plistDict* elements = root().child("LB_Often_used_sequences.-1")->child("elements");
        for (int i = 0; plistDict* row = elements->index(i); ++i) {
            std::vector<std::string> cells;
            for (int cell = 0; cell < 5; ++cell)
                cells.push_back(row->GetString(std::to_string(cell)));
            rows.push_back(cells);
        }
        return rows;
    }
};

TEST_F(SequencesTest, SavedRowsAreStoredByOkAndReadBackIntoTheListAndTheMenu)
{
    addSequence({"X01", "M13 forward", "vector", "gta aaa\ncga-cg 12", "example.org/m13"});
    addSequence({"", "T7", "", "TAATACGACTCACTATAGGG", ""});
    addSequence({"", "T7", "again", "ttt", "x"});  // names may repeat
    // The first Save named what it left out and was answered Save: the - among
    // the bases (the 12 that ends the line is its count, a label).
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"The sequence holds characters among its bases that are "
                                       "no bases of a template (IUPAC codes): -"});
    dialogs.shown.clear();
    EXPECT_TRUE(lists().SequencesHaveChanged);
    EXPECT_EQ(rowCells(0), (std::vector<std::string>{"X01", "M13 forward", "vector",
                                                     "gta aaa\ncgacg 12",
                                                     "http://www.example.org/m13"}));
    EXPECT_EQ(rowCells(1)[4], "");  // no link typed: no bare prefix
    EXPECT_EQ(rowCells(2)[4], "http://www.x");

    click(lists(), "PB_Ok");
    const auto stored = storedRows();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0][3], "gta aaa\ncgacg 12");
    EXPECT_EQ(menuTexts(), (std::vector<std::string>{"M13 forward", "T7", "T7"}));
    auto items = MenuBar1()->items(QStringLiteral("SequencesMenu"));
    EXPECT_EQ(qobject_cast<SequenceMenuItem*>(items[2])->Sequence, "ttt");

    // A new lists window reads the rows back and builds the menu from them.
    MenuBar1()->setItems(QStringLiteral("SequencesMenu"), {});
    EXPECT_EQ(sequenceList().ListCount(), 3);
    EXPECT_EQ(rowCells(1), (std::vector<std::string>{"", "T7", "", "TAATACGACTCACTATAGGG", ""}));
    EXPECT_EQ(menuTexts(), (std::vector<std::string>{"M13 forward", "T7", "T7"}));
    EXPECT_FALSE(lists().SequencesHaveChanged);
}

// Save leaves out the characters among the bases that are no bases of a template
// under the alphabet in use: the IUPAC codes stay under every alphabet, a
// methylated base where the alphabet has them; blanks and line breaks stay (the
// 5 after a blank is read as the template reads it, and stays).
TEST_F(SequencesTest, TheSequenceLosesOnlyWhatNoTemplateReadsAsBases)
{
    const struct {
        const char* alphabet;
        const char* kept;
        const char* letters;  // the template's letters, as the question names them
        const char* leftOut;  // named by the question Save answered
    } rows[] = {{"GATC", "GA tcN 5R\nGT", "IUPAC codes", "-, 6"},
                {"IUPAC", "GA tcN 5R\nGT", "IUPAC codes", "-, 6"},
                {"extendedIUPAC", "GA tcN 5R\nG6T", "IUPAC codes, 4, 5 and 6", "-"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alphabet);
        Bio_Module::AllowedDNAcharacters = row.alphabet;
        addSequence({"", row.alphabet, "", "GA tc-N 5R\nG6T", ""});
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].dialog.message,
                  std::string("The sequence holds characters among its bases that are no bases "
                              "of a template (") + row.letters + "): " + row.leftOut);
        dialogs.shown.clear();
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sequenceList().Cell(i, 3), rows[i].kept) << i;
}

// A character no stored text can hold (a control character, U+FFFE, U+FFFF) is
// named by the question and never changes how the rest reads: left out of a
// header line, a sequence word or where the rest reads alike without it, and
// stored as U+FFFD, which reads alike, wherever leaving it out would bare a
// header, a header word or a label. The bases are counted by hand in the text as
// typed.
TEST_F(SequencesTest, ACharacterNoStoredTextHoldsIsNamedAndTheRestReadsAsTyped)
{
    const struct {
        const char* alphabet;
        const char* typed;
        const char* stored;
        std::size_t bases;  // in the typed text and in the stored one
        const char* message;
    } rows[] = {
        // The > and the Q stand in a sequence word once U+FFFD opens it, and go.
        {"GATC", "\x01>ACGTACGT", "\uFFFD" "ACGTACGT", 8,
         "The sequence holds characters among its bases that are no bases of a template "
         "(IUPAC codes): >\nThe sequence holds characters that no stored text can hold: U+0001"},
        {"GATC", "\uFFFFSQ ACGT", "\uFFFDS ACGT", 5,
         "The sequence holds characters among its bases that are no bases of a template "
         "(IUPAC codes): Q\nThe sequence holds characters that no stored text can hold: U+FFFF"},
        {"extendedIUPAC", "45\x02 ACGT", "45\uFFFD ACGT", 6,
         "The sequence holds characters that no stored text can hold: U+0002"},
        {"GATC", ">h\x1F\uFFFE x\nACGT", ">h x\nACGT", 4,
         "The sequence holds characters that no stored text can hold: U+001F, U+FFFE"},
        // Before a letter that opens a word as well as after one, it goes.
        {"GATC", "AC\x01G-T\n\x01" "A", "ACGT\nA", 5,
         "The sequence holds characters among its bases that are no bases of a template "
         "(IUPAC codes): -\nThe sequence holds characters that no stored text can hold: "
         "U+0001"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        Bio_Module::AllowedDNAcharacters = row.alphabet;
        ASSERT_EQ(Bio_Module::TemplateSequence(row.typed).size(), row.bases);
        addSequence({"", "odd", "", row.typed, ""});
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{row.message});
        dialogs.shown.clear();
        const std::string stored = sequenceList().Cell(sequenceList().LastIndex(), 3);
        EXPECT_EQ(stored, row.stored);
        EXPECT_EQ(Bio_Module::TemplateSequence(stored).size(), row.bases);
    }
}

// Save names the characters among the bases that it leaves out and stores without
// them only when answered Save; Return and Escape keep the form as typed. Tab moves on to
// the Link field rather than typing a TAB into the sequence.
TEST_F(SequencesTest, SaveAsksBeforeLeavingCharactersOutAndTabMovesToTheLink)
{
    using A = fw::DialogAnswer;
    using K = fw::DialogKey;
    struct Typing {
        const char* what;
        const char* sequence;  // typed, then Tab, then the link
        const char* link;
        std::variant<A, K> answer;
        const char* question;  // what it names; empty: no question
        bool saved;
        const char* stored;
    };
    const Typing typings[] = {
        {"marks among the bases, Save clicked", "taatacgactcac-tatag*gg", "", A::Action, "-, *",
         true, "taatacgactcactataggg"},
        {"marks among the bases, Return", "taatacgactcac-tatag*gg", "", K::Return, "-, *", false,
         ""},
        {"marks among the bases, Escape", "taatacgactcac-tatag*gg", "", K::Escape, "-, *", false,
         ""},
        {"Tab, then the link", "GTAAAACGACGGCCAGT", "ncbi.nlm.nih.gov", A::Cancel, "", true,
         "GTAAAACGACGGCCAGT"},
        {"IUPAC codes, blanks and a line break", "ACGT NNRY\rAC", "", A::Cancel, "", true,
         "ACGT NNRY\nAC"},
    };
    for (const Typing& t : typings) {
        SCOPED_TRACE(t.what);
        destroyAllWindows();
        click(lists(), "PB_New_Sequence");
        editor().showWindow();
        QWidget* sequence = editor().control(QStringLiteral("EF_Sequence"));
        sequence->setFocus();
        QTest::keyClicks(sequence, t.sequence);
        QTest::keyClick(sequence, Qt::Key_Tab);
        ASSERT_EQ(editor().focusWidget(), editor().control(QStringLiteral("EF_Link")));
        QTest::keyClicks(editor().focusWidget(), t.link);
        dialogs.answers = {t.answer};
        click(editor(), "PB_Save");

        if (*t.question) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].dialog.message,
                      std::string("The sequence holds characters among its bases that are no "
                                  "bases of a template (IUPAC codes): ") +
                          t.question);
            EXPECT_EQ(dialogs.shown[0].dialog.actionCaption, "Save");
            EXPECT_EQ(dialogs.shown[0].dialog.cancelCaption, "Cancel");
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
        }
        dialogs.shown.clear();
        EXPECT_EQ(Window_Sequences::existing() == nullptr, t.saved);
        if (t.saved) {
            ASSERT_EQ(sequenceList().ListCount(), 1);
            EXPECT_EQ(rowCells(0)[3], t.stored);
            EXPECT_EQ(rowCells(0)[4], *t.link ? std::string("http://www.") + t.link : "");
        } else {  // the form as typed, nothing written
            EXPECT_EQ(sequenceList().ListCount(), 0);
            EXPECT_EQ(editor().control<QPlainTextEdit>("EF_Sequence")->toPlainText(),
                      QString::fromLatin1(t.sequence));
        }
    }
}

TEST_F(SequencesTest, EditingARowRewritesThatRowOnlyEvenAfterRowsAboveItWent)
{
    addSequence({"A1", "first", "", "AAAA", ""});
    addSequence({"B2", "second", "note", "CCCC", "example.org"});
    addSequence({"C3", "third", "", "GGGG", ""});

    Listbox& list = sequenceList();
    lists().showWindow();
    const QPoint onRow = list.visualRect(list.model()->index(1, 1)).center();
    QCursor::setPos(list.viewport()->mapToGlobal(onRow));
    lists().LB_Often_used_sequences_DoubleClick();
    ASSERT_NE(Window_Sequences::existing(), nullptr);
    EXPECT_EQ(shown("EF_Name"), "second");
    EXPECT_EQ(shown("EF_Link"), "example.org");  // without its prefix
    EXPECT_EQ(editor().control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))->toPlainText(),
              "CCCC");

    // The first row is deleted while the editor is open: Save still finds its row.
    list.SetListIndex(0);
    click(lists(), "PB_delete_sequence");
    type("EF_Comment", "changed");
    click(editor(), "PB_Save");
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(rowCells(0), (std::vector<std::string>{"B2", "second", "changed", "CCCC",
                                                     "http://www.example.org"}));
    EXPECT_EQ(rowCells(1)[1], "third");

    // A short stored link without the prefix shows whole and is stored again.
    list.SetCell(1, 4, "www.a.b");
    lists().EditSequenceRow(1);
    EXPECT_EQ(shown("EF_Link"), "www.a.b");
    click(editor(), "PB_Save");
    EXPECT_EQ(list.Cell(1, 4), "www.a.b");
}

// A stored link opens as the field shows it (without the prefix where it begins
// with it, else whole), the label ending in what Save puts before the field's
// text; a Save with the field untouched writes the cell back byte for byte, and a
// typed link is stored by the rule the help line gives.
TEST_F(SequencesTest, LinksAreShownWholeOrAfterThePrefixAndStoredByOneRule)
{
    const struct {
        std::string stored;
        const char* shown;  // nullptr: the stored link whole
        const char* label;
    } stored[] = {
        {"http://www.example.org/x", "example.org/x", "Link:  http://www."},
        {"HTTP://WWW.Example.org", "Example.org", "Link:  HTTP://WWW."},
        {"https://example.org/x", nullptr, "Link:"},
        {"http://example.org", nullptr, "Link:"},
        {"www.a.b", nullptr, "Link:"},
        {"ftp://example.org/f", nullptr, "Link:"},
        {"http://www.", "", "Link:  http://www."},
        {"http://www.http://a.org", "http://a.org", "Link:  http://www."},
        {"", "", "Link:  http://www."},
        {"https://" + std::string(40000, 'x'), nullptr, "Link:"},  // longer than Qt's limit
    };
    for (const auto& row : stored) {
        SCOPED_TRACE(row.stored.substr(0, 40));
        destroyAllWindows();
        addSequence({"", "one", "", "ACGT", ""});
        sequenceList().SetCell(0, 4, row.stored);
        lists().EditSequenceRow(0);
        EXPECT_EQ(shown("EF_Link"), QString::fromStdString(row.shown ? row.shown : row.stored));
        EXPECT_EQ(editor().control<QLabel>(QStringLiteral("ST_Link"))->text(), row.label);
        click(editor(), "PB_Save");
        EXPECT_EQ(sequenceList().Cell(0, 4), row.stored);
    }

    const struct {
        const char* typed;
        const char* stored;
        const char* label;
    } typed[] = {
        {"example.org/x", "http://www.example.org/x", "Link:  http://www."},
        {"http://a.org", "http://a.org", "Link:"},
        {"HTTPS://a.org/x", "HTTPS://a.org/x", "Link:"},
        {"www.a.org", "http://www.a.org", "Link:  http://"},
        {"WWW.a.org", "http://WWW.a.org", "Link:  http://"},
        {"ftp://a.org", "http://www.ftp://a.org", "Link:  http://www."},
        {"", "", "Link:  http://www."},
    };
    for (const auto& row : typed) {
        SCOPED_TRACE(row.typed);
        destroyAllWindows();
        // Typed over a stored link in edit mode, and into a new sequence.
        addSequence({"", "one", "", "ACGT", "old.org"});
        lists().EditSequenceRow(0);
        auto* field = editor().control<QLineEdit>(QStringLiteral("EF_Link"));
        field->clear();
        QTest::keyClicks(field, row.typed);
        EXPECT_EQ(editor().control<QLabel>(QStringLiteral("ST_Link"))->text(), row.label);
        click(editor(), "PB_Save");
        EXPECT_EQ(sequenceList().Cell(0, 4), row.stored);
        addSequence({"", "two", "", "ACGT", row.typed});
        EXPECT_EQ(sequenceList().Cell(1, 4), row.stored);
    }
}

// From the keyboard: into the list by Tab, the first Down selects the first row,
// the next the second, and Return opens the editor on it as a double-click does.
TEST_F(SequencesTest, ReturnOnARowOpensItsEditorAsADoubleClickDoes)
{
    addSequence({"A1", "first", "", "AAAA", ""});
    addSequence({"B2", "second", "", "CCCC", ""});
    Listbox& list = sequenceList();
    list.SetListIndex(-1);
    lists().ShowListTab(8);
    lists().showWindow();
    QApplication::setActiveWindow(&lists());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lists(), 10000));
    // From the tab bar, Tab goes into the page: the list.
    lists().control<QTabWidget>(QStringLiteral("TabPanel1"))->tabBar()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &list);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 0);
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(list.ListIndex(), 1);
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_NE(Window_Sequences::existing(), nullptr);
    EXPECT_TRUE(editor().DoubleClicked);
    EXPECT_EQ(shown("EF_Name"), "second");
}

// The lists window is closed by Ok while the editor is open, and its list is read
// again from the settings: Save still rewrites the row it opened, and a row gone
// by then is kept as a new row, never written over another one.
TEST_F(SequencesTest, EditingARowSurvivesTheListsWindowClosing)
{
    addSequence({"A1", "first", "", "AAAA", ""});
    addSequence({"B2", "second", "note", "CCCC", ""});
    addSequence({"C3", "third", "", "GGGG", ""});
    click(lists(), "PB_Ok");
    lists().EditSequenceRow(1);
    sequenceList().SetListIndex(0);
    click(lists(), "PB_delete_sequence");
    click(lists(), "PB_Ok");  // the lists window closes; the store holds B2, C3
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Window_AdjustLists::existing(), nullptr);

    type("EF_Comment", "edited");
    click(editor(), "PB_Save");
    ASSERT_EQ(sequenceList().ListCount(), 2);
    EXPECT_EQ(rowCells(0), (std::vector<std::string>{"B2", "second", "edited", "CCCC", ""}));
    EXPECT_EQ(rowCells(1)[0], "C3");
    // No lists window was open to press Ok in: the edit is stored as it is saved.
    EXPECT_EQ(storedRows(), (std::vector<std::vector<std::string>>{
                                {"B2", "second", "edited", "CCCC", ""},
                                {"C3", "third", "", "GGGG", ""}}));

    // Opened, then deleted and the window closed: the edit becomes a new row.
    lists().EditSequenceRow(1);
    sequenceList().SetListIndex(1);
    click(lists(), "PB_delete_sequence");
    click(lists(), "PB_Ok");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click(editor(), "PB_Save");
    ASSERT_EQ(sequenceList().ListCount(), 2);
    EXPECT_EQ(rowCells(0)[2], "edited");
    EXPECT_EQ(rowCells(1)[0], "C3");
}

// A sequence stored with characters Save would leave out (by another tool) is
// written back whole and unasked by a Save that leaves its field as shown; typed
// over, it loses them after the question.
TEST_F(SequencesTest, ASequenceLeftAsShownIsStoredAgainWhole)
{
    addSequence({"", "one", "", "ACGT", ""});
    sequenceList().SetCell(0, 3, "ACGT-NNRY");
    lists().EditSequenceRow(0);
    type("EF_Comment", "note");
    click(editor(), "PB_Save");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(rowCells(0), (std::vector<std::string>{"", "one", "note", "ACGT-NNRY", ""}));

    lists().EditSequenceRow(0);
    type("EF_Sequence", "ACGT-NNRYA");
    click(editor(), "PB_Save");  // the question answered Save
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"The sequence holds characters among its bases that are "
                                       "no bases of a template (IUPAC codes): -"});
    dialogs.shown.clear();
    EXPECT_EQ(sequenceList().Cell(0, 3), "ACGTNNRYA");
}

TEST_F(SequencesTest, CancelWritesNothingAndNewBringsAnOpenEditorUpUnchanged)
{
    addSequence({"", "only", "", "ACGT", ""});
    lists().EditSequenceRow(0);
    type("EF_Name", "renamed");
    click(lists(), "PB_New_Sequence");  // the editor stays on its row
    EXPECT_EQ(shown("EF_Name"), "renamed");
    EXPECT_TRUE(editor().DoubleClicked);
    click(editor(), "PB_Cancel");
    EXPECT_EQ(Window_Sequences::existing(), nullptr);
    EXPECT_EQ(sequenceList().Cell(0, 1), "only");
    EXPECT_TRUE(root().Exists("Window_Sequences"));  // the geometry, at the close
    EXPECT_FALSE(editor().DoubleClicked);            // a new editor is in new mode
    EXPECT_EQ(shown("EF_Name"), "");
}

TEST_F(SequencesTest, DeleteRemovesTheSelectedRowAndOkDropsItFromStoreAndMenu)
{
    addSequence({"", "one", "", "A", "one.org"});
    addSequence({"", "two", "", "C", ""});
    click(lists(), "PB_Ok");
    ASSERT_EQ(menuTexts(), (std::vector<std::string>{"one", "two"}));

    Listbox& list = sequenceList();
    lists().showWindow();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(0, 1)).center());
    auto& link = *lists().control<QLabel>(QStringLiteral("ST_Link"));
    EXPECT_EQ(link.text(), "http://www.one.org");
    click(lists(), "PB_delete_sequence");
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(link.text(), "");
    click(lists(), "PB_delete_sequence");  // nothing selected: nothing goes
    EXPECT_EQ(list.ListCount(), 1);

    click(lists(), "PB_Ok");
    EXPECT_EQ(storedRows().size(), 1u);
    EXPECT_EQ(menuTexts(), std::vector<std::string>{"two"});
}

TEST_F(SequencesTest, ThePressedLinkLineOpensWebAddressesOnly)
{
    const struct {
        const char* link;
        const char* opened;  // nullptr: nothing is opened
    } rows[] = {
        {"http://www.example.org", "http://www.example.org"},
        {"HTTP://example.org", "HTTP://example.org"},
        {"https://example.org/x", "https://example.org/x"},
        {"www.example.org", "http://www.example.org"},
        {"ftp://example.org", nullptr},
        {"", nullptr},
    };
    Listbox& list = sequenceList();
    for (const auto& row : rows) list.AddRow({"", "name", "", "ACGT", row.link});
    auto& link = *lists().control<QLabel>(QStringLiteral("ST_Link"));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].link);
        opener.urls.clear();
        list.SetListIndex(i);
        QTest::mousePress(&link, Qt::LeftButton);
        EXPECT_EQ(opener.urls, rows[i].opened ? std::vector<std::string>{rows[i].opened}
                                              : std::vector<std::string>{});
    }
    // With no row highlighted the line is empty and opens nothing.
    opener.urls.clear();
    list.SetListIndex(-1);
    EXPECT_EQ(link.text(), "");
    QTest::mousePress(&link, Qt::LeftButton);
    EXPECT_TRUE(opener.urls.empty());
}

// The link line shows the highlighted row's link however the highlight moved (a
// click, the arrow keys) and when the row's link is saved anew; a press on it
// opens that row's link.
TEST_F(SequencesTest, TheLinkLineFollowsTheHighlightedRow)
{
    Listbox& list = sequenceList();
    list.AddRow({"", "one", "", "A", "http://one.org"});
    list.AddRow({"", "two", "", "C", "http://two.org"});
    list.AddRow({"", "three", "", "G", ""});
    auto& link = *lists().control<QLabel>(QStringLiteral("ST_Link"));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(0, 1)).center());
    EXPECT_EQ(link.text(), "http://one.org");
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(link.text(), "http://two.org");
    QTest::mousePress(&link, Qt::LeftButton);
    EXPECT_EQ(opener.urls, std::vector<std::string>{"http://two.org"});

    lists().EditSequenceRow(1);
    type("EF_Link", "two.net");
    click(editor(), "PB_Save");
    EXPECT_EQ(link.text(), "http://www.two.net");
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(link.text(), "");
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(link.text(), "http://www.two.net");
}

// At every text size a long link ends before the buttons beside it, cut at its
// end with "…", and its tip holds the whole address.
TEST_F(SequencesTest, ALongLinkEndsBeforeTheButtonsWithTheWholeAddressInItsTip)
{
    // The text sizes reach the lists window as the preferences' Ok sends them.
    SettingsWindows::registry().fontWindows = {
        {[]() -> fw::Window& { return Window_AdjustLists::instance(); },
         []() -> fw::Window* { return Window_AdjustLists::existing(); }}};
    struct Unregister {
        ~Unregister() { SettingsWindows::registry() = {}; }
    } unregister;
    const QString address =
        QStringLiteral("http://www.example.org/") + QString(200, QLatin1Char('x')) + "/end";
    sequenceList().AddRow({"", "long", "", "ACGT", address.toStdString()});
    lists().ShowListTab(8);
    sequenceList().SetListIndex(0);
    auto& link = *lists().control<QLabel>(QStringLiteral("ST_Link"));
    const auto inWindow = [](QWidget* control) {
        return QRect(control->mapTo(&lists(), QPoint(0, 0)), control->size());
    };
    for (const int size : {10, 14}) {
        SCOPED_TRACE(size);
        for (const Global_Methods::FontKind& k : Global_Methods::kFontKinds)
            Global_Methods::SetAllTextFontSize(k.kind, std::to_string(size));
        for (const char* button : {"PB_New_Sequence", "PB_delete_sequence"})
            EXPECT_LT(inWindow(&link).right(),
                      inWindow(lists().control(QString::fromLatin1(button))).left())
                << button;
        EXPECT_TRUE(link.text().endsWith(QChar(0x2026))) << link.text().toStdString();
        EXPECT_TRUE(address.startsWith(link.text().chopped(1)));
        EXPECT_LE(link.fontMetrics().horizontalAdvance(link.text()), link.contentsRect().width());
        EXPECT_EQ(link.toolTip(), address);
    }
}

// The field a Sequences menu item writes into: the window's own, or a stand-in
// where the window does not have its field yet.
QWidget* sequenceField(fw::Window& window)
{
    if (QWidget* field = window.findControl(QStringLiteral("EF_Sequence"))) return field;
    return window.addControl(new MW_EditField(MW_EditField::Kind::MultiLine),
                             QStringLiteral("EF_Sequence"), QRect(0, 0, 100, 40), fw::LockNone,
                             fw::ControlKind::EditField);
}

QString textOf(QWidget* field)
{
    if (auto* edit = qobject_cast<MW_EditField*>(field)) return edit->Text();
    return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
}

void setTextOf(QWidget* field, const QString& text)
{
    if (auto* edit = qobject_cast<MW_EditField*>(field)) edit->setText(text);
    else qobject_cast<QPlainTextEdit*>(field)->setPlainText(text);
}

TEST_F(SequencesTest, ChoosingAnItemFillsTheSequenceFieldOfARecognisedFrontWindow)
{
    SequenceMenuItem item(QStringLiteral("T7"), QStringLiteral("TAATACGACTCACTATAGGG"));
    EXPECT_TRUE(item.Event_Action());  // no window open: nothing to do

    auto& calculator = Window_CalculateOligoConcentration::instance();
    calculator.setWindowTitle(Localization::kWin_CalculateOligoConcentration());
    QWidget* field = sequenceField(calculator);
    setTextOf(field, QStringLiteral("old"));
    calculator.showWindow();
    item.trigger();
    EXPECT_EQ(textOf(field), "TAATACGACTCACTATAGGG");

    // Another window in front: the calculator behind it is not touched.
    setTextOf(field, QStringLiteral("old"));
    lists().showWindow();
    EXPECT_TRUE(item.Event_Action());
    EXPECT_EQ(textOf(field), "old");

    // The main window, recognised by the title it last recorded.
    auto& main = Window_Strandwright::instance();
    QWidget* templateField = sequenceField(main);
    main.setWindowTitle(QStringLiteral("Oligo database.text"));
    GP::Title_of_frontmost_Window = "oligo DATABASE.text";  // letter case aside
    main.showWindow();
    SequenceMenuItem empty(QStringLiteral("blank"), QString());
    empty.trigger();
    EXPECT_EQ(textOf(templateField), "");
    EXPECT_EQ(textOf(field), "old");
    GP::Title_of_frontmost_Window = "\"untitled\"";
}

// A genome-sized template as a FASTA file holds it: a header line, then 48,502
// bases in lines of 70.
QString lambdaSizedGenome()
{
    const std::string bases = testsupport::randomTemplate(48502);
    QString genome = QStringLiteral(">lambda phage, complete genome\n");
    for (std::size_t at = 0; at < bases.size(); at += 70) {
        genome += QString::fromStdString(bases.substr(at, 70));
        if (at + 70 <= bases.size()) genome += QLatin1Char('\n');  // after a full line
    }
    return genome;
}

// Choosing an item replaces the field's text as one edit, which Edit > Undo takes
// back, in each window whose field the menu writes into.
TEST_F(SequencesTest, UndoTakesBackTheSequenceAnItemPutIntoAField)
{
    const QString genome = lambdaSizedGenome();
    SequenceMenuItem item(QStringLiteral("T7"), QStringLiteral("TAATACGACTCACTATAGGG"));
    const auto undoEnabled = [] {
        MenuBar1()->update();
        return fw::menuItem(QStringLiteral("EditUndo"))->isEnabled();
    };

    auto& main = Window_Strandwright::instance();
    main.setWindowTitle(QStringLiteral("Oligo database.text"));
    GP::Title_of_frontmost_Window = "Oligo database.text";
    auto& mutations = Window_CalculateEffectOfSingleBaseMutations::instance();
    mutations.setWindowTitle(Localization::kWin_CalculateEffectOfSingleBaseMutations());
    auto& concentration = Window_CalculateOligoConcentration::instance();
    concentration.setWindowTitle(Localization::kWin_CalculateOligoConcentration());
    for (fw::Window* window : {static_cast<fw::Window*>(&main),
                               static_cast<fw::Window*>(&mutations),
                               static_cast<fw::Window*>(&concentration)}) {
        SCOPED_TRACE(window->className().toStdString());
        auto* field = window->control<MW_EditField>(QStringLiteral("EF_Sequence"));
        field->setText(genome);  // as read from a file: nothing to undo yet
        window->showWindow();
        QApplication::setActiveWindow(window);
        item.trigger();
        ASSERT_EQ(field->Text(), "TAATACGACTCACTATAGGG");
        EXPECT_TRUE(undoEnabled());
        fw::runMenuCommand(QStringLiteral("EditUndo"));
        EXPECT_EQ(field->Text(), genome);
    }
    GP::Title_of_frontmost_Window = "\"untitled\"";
}

// A template stored in the sequence editor and chosen from the Sequences menu
// reaches the template field as it was typed, under every alphabet: a FASTA
// header, an N gap, U, GenBank's ORIGIN, labels and //. Only characters inside
// sequence words that no template reads as bases are left out, after a question
// naming exactly them. The truth beside each form: the bases appended (by
// `bases`) are the sequence, so its length is their count and the cursor after
// the 90th of them reads 90.
TEST_F(SequencesTest, AStoredTemplateReachesTheTemplateFieldAsTyped)
{
    struct Form {
        QString text;
        std::vector<int> ends;  // the text's length after each base
        void raw(const QString& part) { text += part; }
        void bases(const QString& part)
        {
            for (const QChar c : part) {
                text += c;
                ends.push_back(static_cast<int>(text.size()));
            }
        }
    };
    const QString hundred = QString::fromStdString(testsupport::randomTemplate(100));
    Form fasta, gap, rna, genbank, strays;
    fasta.raw(QStringLiteral(">seq1 test\n"));
    fasta.bases(hundred.left(60));
    fasta.raw(QStringLiteral("\n"));
    fasta.bases(hundred.mid(60));
    gap.raw(QStringLiteral(">seq1 test\n"));
    gap.bases(hundred.left(50) + QString(20, QLatin1Char('N')) + hundred.mid(50));
    rna.raw(QStringLiteral(";RNA ACGU\n"));
    rna.bases(QString(hundred).replace(QLatin1Char('T'), QLatin1Char('U')));
    genbank.raw(QStringLiteral("ORIGIN      \n"));
    for (int at = 0; at < 100; at += 10) {
        if (at % 60 == 0)
            genbank.raw((at ? QStringLiteral("\n") : QString()) +
                        QStringLiteral("%1").arg(at + 1, 9) + QLatin1Char(' '));
        else
            genbank.raw(QStringLiteral(" "));
        genbank.bases(hundred.mid(at, 10).toLower());
    }
    genbank.raw(QStringLiteral("\n//\n"));
    // The -, * and x among the bases go; the header's - and x stay.
    strays.raw(QStringLiteral(">h a-b x\n"));
    strays.bases(hundred.left(40));
    strays.raw(QStringLiteral("-*"));
    strays.bases(hundred.mid(40, 50));
    strays.raw(QStringLiteral("x"));
    strays.bases(hundred.mid(90));
    QString strayless = strays.text;
    strayless.remove(QStringLiteral("-*")).remove(QRegularExpression(QStringLiteral("x(?=[ACGT])")));

    const struct {
        const char* name;
        const Form& form;
        QString stored;
    } rows[] = {{"FASTA", fasta, fasta.text},
                {"N gap", gap, gap.text},
                {"RNA", rna, rna.text},
                {"GenBank", genbank, genbank.text},
                {"strays", strays, strayless}};

    auto& main = Window_Strandwright::instance();
    main.setWindowTitle(QStringLiteral("Oligo database.text"));
    auto* field = main.control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"));
    const auto label = [&](const char* name) {
        return main.control<QLabel>(QString::fromLatin1(name))->text();
    };
    for (const char* alphabet : {"GATC", "IUPAC", "extendedIUPAC"}) {
        Bio_Module::AllowedDNAcharacters = alphabet;
        sequenceList().DeleteAllRows();
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " under " + alphabet);
            addSequence({"", row.name, "", row.form.text.toStdString(), ""});
            if (&row.form == &strays)
                EXPECT_EQ(dialogs.messages(),
                          std::vector<std::string>{
                              std::string("The sequence holds characters among its bases that "
                                          "are no bases of a template (") +
                              (alphabet == std::string_view("extendedIUPAC")
                                   ? "IUPAC codes, 4, 5 and 6"
                                   : "IUPAC codes") +
                              "): -, *, x"});
            else
                EXPECT_TRUE(dialogs.shown.empty());
            dialogs.shown.clear();
        }
        click(lists(), "PB_Ok");
        GP::Title_of_frontmost_Window = "Oligo database.text";
        main.showWindow();
        QApplication::setActiveWindow(&main);
        const QList<QAction*> items = MenuBar1()->items(QStringLiteral("SequencesMenu"));
        ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(rows)));
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(std::string(rows[i].name) + " under " + alphabet);
            items[static_cast<qsizetype>(i)]->trigger();
            EXPECT_EQ(field->Text(), rows[i].stored);
            const std::size_t count = rows[i].form.ends.size();
            EXPECT_EQ(label("ST_Length_of_Sequence_to_check"),
                      QString::number(count) + QStringLiteral(" bp"));
            if (&rows[i].form != &strays) {
                field->select(rows[i].form.ends[89], 0);
                EXPECT_EQ(label("ST_Selected_Range"), "Cursor at: 90");
            }
        }
    }
    GP::Title_of_frontmost_Window = "\"untitled\"";
}

TEST_F(SequencesTest, TheMenuItemsStayEnabled)
{
    addSequence({"", "M13", "", "GTAAAACG", ""});
    click(lists(), "PB_Ok");
    MenuBar1()->update();
    for (QAction* item : MenuBar1()->items(QStringLiteral("SequencesMenu")))
        EXPECT_TRUE(item->isEnabled());
}

}  // namespace
