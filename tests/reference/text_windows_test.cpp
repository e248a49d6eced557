// The information windows of fixed texts and tables: what each shows, what Copy
// puts on the clipboard, the help lines, and the geometry every one of them keeps.
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

#include "controls/listbox.h"
#include "info_window_fixture.h"
#include "plist/plist_dict.h"
#include "reference/window_info_amino_acid_code.h"
#include "reference/window_info_dye_migration.h"
#include "reference/window_info_genetic_code.h"
#include "reference/window_info_iupac.h"
#include "reference/window_info_modifications.h"
#include "reference/window_info_nucleic_acid_data.h"
#include "reference/window_info_nucleotides.h"
#include "reference/window_info_polymerases.h"
#include "science/modifications.h"
#include "support/window_fit.h"

namespace {

using infotest::linesOf;

// Fixture for the windows tested one per test. Each window comes from its own instance() call, and
// InfoWindowTest's TearDown destroys whatever is left open.
struct TextWindows : infotest::InfoWindowTest {
    // Looks up a push button by its object name and clicks it. Its handlers run before click()
    // returns.
    static void press(const fw::Window& window, const char* button)
    {
        window.control<QPushButton>(QString::fromUtf8(button))->click();
    }
};

// Counts the tabs in a line. A line of n cells has n - 1 tabs, empty cells included.
std::size_t tabs(const std::string& line) { return std::count(line.begin(), line.end(), '\t'); }

TEST_F(TextWindows, PolymeraseTableCopiesAsThirtyRowsOfFiveCells)
{
    auto& window = Window_Info_Polymerases::instance();
    auto* list = window.control<Listbox>("LB_Polymerases");
    // No row is chosen at first, and the list has no heading row.
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_FALSE(list->HasHeading());
    // The column titles are ordinary rows. Row 1 holds "Polymerase", and one cell's text may be
    // split over two rows, as in rows 15 and 16.
    EXPECT_EQ(list->Cell(1, 0), "Polymerase");
    EXPECT_EQ(list->Cell(15, 4), "70% blunt");
    EXPECT_EQ(list->Cell(16, 4), "30% single base overhang");
    EXPECT_EQ(list->Cell(26, 0), "UlTma");
    EXPECT_EQ(list->ColumnAlignment(1), Listbox::Alignment::Center);
    EXPECT_EQ(list->ColumnAlignment(0), Listbox::Alignment::Default);

    // In this window the copy button goes by the name IUPACCopyButton.
    press(window, "IUPACCopyButton");
    const auto lines = linesOf(clipboard.text());
    ASSERT_EQ(lines.size(), 33u);  // 32 lines, each ended
    EXPECT_EQ(lines[0], "Comparison of Thermostable Polymerases");
    EXPECT_EQ(lines[1], "");
    for (std::size_t i = 2; i < 32; ++i) EXPECT_EQ(tabs(lines[i]), 4u) << i;
    EXPECT_EQ(lines[2], "\t\t\t\t");
    EXPECT_EQ(lines[3], "Polymerase\t5'->3' Exo\t3'->5' Exo\tReverse\tDNA ends");
    EXPECT_EQ(lines[4], "\t\t\ttranscriptase\t");
    EXPECT_EQ(lines[7], "Taq\tYes\tNo\tWeak\t3'A");
    EXPECT_EQ(lines[20], "Vent / Tli\tNo\tYes\tNo\t>95% blunt");
    EXPECT_EQ(lines[31], "na = not available\t\t\t\t");
}

TEST_F(TextWindows, DyeMigrationCopiesTheTableLastInFocus)
{
    auto& window = Window_Info_DyeMigration::instance();
    press(window, "DyeMigrationCopyButton");  // straight after opening: the denaturing table
    // Straight after opening, the copy is the denaturing table: its title, an empty line, the
    // heading row and one line per gel percentage, each ended.
    EXPECT_EQ(clipboard.text(),
              "Polyacrylamide Denaturing Gels\n\nGel %\tBromophenol Blue\tXylene Xyanol\n"
              "5\t35 bp\t140 bp\n6\t26 bp\t106 bp\n8\t19 bp\t75 bp\n10\t12 bp\t55 bp\n"
              "20\t8 bp\t28 bp\n");

    auto* agarose = window.control<Listbox>("LB_AgaroseGels");
    // A FocusIn event with a mouse reason, sent directly, makes this list the one last in focus
    // without the window being shown.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(agarose, &focus);
    emit agarose->horizontalHeader()->sectionClicked(0);  // never sorts
    press(window, "DyeMigrationCopyButton");
    EXPECT_EQ(clipboard.text(),
              "Dye Migration in 0.5-1.4% Agarose Gels\n\nGoTaq® blue dye\t4 kb\n"
              "Xylene cyanol FF\t4 kb\nBromophenol Blue\t300 bp\nOrange G\t50 bp\n"
              "GoTaq® yellow dye\t10 bp\n");

    auto* nondenaturing = window.control<Listbox>("LB_PolyacrylamidNondenaturingGels");
    QCoreApplication::sendEvent(nondenaturing, &focus);
    nondenaturing->SetListIndex(2);
    emit nondenaturing->horizontalHeader()->sectionClicked(2);
    press(window, "DyeMigrationCopyButton");
    const auto lines = linesOf(clipboard.text());
    // Ten elements: title, empty line, heading, six rows and the empty element after the final
    // end-of-line.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Polyacrylamide Nondenaturing Gels");
    EXPECT_EQ(lines[3], "3.5\t100 bp\t460 bp");
    EXPECT_EQ(lines[8], "20\t12 bp\t45 bp");
    // The help tag for the agarose list is read from the window itself.
    EXPECT_EQ(window.helpTag(agarose),
              "Dyes will migrate to the same point as double-stranded DNA of the indicated "
              "size in an agarose gel. Sizes are approximate.");
}

TEST_F(TextWindows, GeneticCodeShowsAndCopiesTheCodonGrid)
{
    auto& window = Window_Info_GeneticCode::instance();
    // StaticText6 holds the third codon column as one text, with an empty line between the four
    // blocks.
    EXPECT_EQ(infotest::label(window, "StaticText6"),
              "Tyr\nTyr\nochre\namber\n\nHis\nHis\nGln\nGln\n\nAsn\nAsn\nLys\nLys\n\n"
              "Asp\nAsp\nGlu\nGlu");
    EXPECT_EQ(infotest::label(window, "StaticText1"), "\nU\n\nC\n\nA\n\nG");
    EXPECT_EQ(infotest::label(window, "StaticText2"), "U     C     A     G");

    // The window title is changed before Copy, so the first line shows where the copied title
    // comes from.
    window.setWindowTitle("restored title");
    press(window, "InfoGeneticCodeCopyButton");
    const std::string text = clipboard.text();
    const auto lines = linesOf(text);
    ASSERT_EQ(lines.size(), 22u);
    // The tab count works out as 4 in the heading plus 5 in each of the 16 codon rows: 4 + 80 =
    // 84.
    EXPECT_EQ(tabs(text), 84u);
    EXPECT_EQ(lines[0], "The Genetic Code");  // the localized title, not the window's
    EXPECT_EQ(lines[2], "\tU\tC\tA\tG");
    EXPECT_EQ(lines[3], "U\tPhe\tSer\tTyr\tCys\tU");
    EXPECT_EQ(lines[5], "\tLeu\tSer\tochre\topal\tA");
    EXPECT_EQ(lines[6], "\tLeu\tSer\tamber\tTrp\tG");
    EXPECT_EQ(lines[8], "C\tLeu\tPro\tHis\tArg\tU");
    EXPECT_EQ(lines[16], "\tMet\tThr\tLys\tArg\tG");
    EXPECT_EQ(lines[21], "\tVal\tAla\tGlu\tGly\tG");
    for (std::size_t empty : {1u, 7u, 12u, 17u}) EXPECT_EQ(lines[empty], "") << empty;
    // A second Copy gives the same text, so copying changes nothing it reads.
    press(window, "InfoGeneticCodeCopyButton");
    EXPECT_EQ(clipboard.text(), text);
}

TEST_F(TextWindows, IUPACCopyJoinsBothTextsWithAnEmptyLine)
{
    auto& window = Window_Info_IUPAC::instance();
    press(window, "IUPACCopyButton");
    const auto lines = linesOf(clipboard.text());
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "IUPAC codes for DNA");
    EXPECT_EQ(lines[2], "A or C = M");
    EXPECT_EQ(lines[12], "Any = N");
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], "extended (non-standard)");
    EXPECT_EQ(lines[18], "6 = 6-Methyl-Adenine");
}

TEST_F(TextWindows, NucleicAcidDataCopiesExactlyWhatItShows)
{
    auto& window = Window_Info_NucleicAcidData::instance();
    press(window, "IUPACCopyButton");
    const std::string text = clipboard.text();
    // The copy is the label's text exactly, line endings included.
    EXPECT_EQ(text, infotest::label(window, "ST_NucleicAcidData"));
    const auto lines = linesOf(text);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "1.0 A260 unit ds DNA  = 50 µg/ml  = 0.15 mM (in nucleotides) ");
    EXPECT_EQ(lines[7], "   a) circular DNA molecule: 2 x (moles of DNA) x (number of sites) ");
    EXPECT_EQ(lines[10], "1 µg of 1000 bp DNA = 1.52 pmol = 9.1 x 10¹¹ molecules ");
    EXPECT_EQ(lines[14], "1 µg of λ DNA (48502 bp) = 0.03 pmol = 1.8 x 10¹⁰ molecules");
    EXPECT_EQ(lines[22],
              "1.0 kb DNA = coding capacity for 333 amino acids ≅ 37,000 dalton protein ");
    EXPECT_EQ(lines[23], "10,000 dalton protein ≅ 270 bp DNA ");
    EXPECT_EQ(lines[24], "50,000 dalton protein ≅ 1.35 kb DNA");
    // Nothing is added before the text, not even the window's title.
    EXPECT_EQ(text.find("Nucleic Acid Data"), std::string::npos);
}

TEST_F(TextWindows, ReturnPressesTheCloseButton)
{
    // A QPointer becomes null when the window is deleted, which is how the closing is seen.
    QPointer<fw::Window> window = &Window_Info_IUPAC::instance();
    window->showWindow();
    // The window is made active so that the key event is handled as the user's Return would be.
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key_Return);
    // Runs the deferred deletion queued by closing, so the QPointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Closing this way still stores the window's entry under its class name.
    EXPECT_NE(GlobalPreferences::prefs->root().child("Window_Info_IUPAC"), nullptr);
}

// Windows that hold no input close on Escape, as through their close box.
TEST_F(TextWindows, EscapeClosesEveryInformationWindow)
{
    // One opener for each information window. The windows are opened one after another, each
    // through its own instance().
    const std::function<fw::Window&()> windows[] = {
        [] () -> fw::Window& { return Window_Info_AminoAcidCode::instance(); },
        [] () -> fw::Window& { return Window_Info_GeneticCode::instance(); },
        [] () -> fw::Window& { return Window_Info_Nucleotides::instance(); },
        [] () -> fw::Window& { return Window_Info_Polymerases::instance(); },
        [] () -> fw::Window& { return Window_Info_Modifications::instance(); },
        [] () -> fw::Window& { return Window_Info_DyeMigration::instance(); },
        [] () -> fw::Window& { return Window_Info_IUPAC::instance(); },
        [] () -> fw::Window& { return Window_Info_NucleicAcidData::instance(); },
    };
    for (const auto& open : windows) {
        fw::Window& window = open();
        // The class name is the key under which the window's preferences entry is stored.
        const std::string name = window.className().toStdString();
        // The helper closesOnEscape reports whether this window closes on the Escape key.
        EXPECT_TRUE(testsupport::closesOnEscape(window)) << name;
        // Closed as by its close box: where it was is stored.
        EXPECT_NE(GlobalPreferences::prefs->root().child(name), nullptr) << name;
    }
}

// The help lines of the genetic-code and IUPAC windows: a button's text while the
// pointer is on it, empty otherwise.
TEST_F(TextWindows, ButtonHelpLinesShowWhileThePointerIsOnAButton)
{
    // Each row names a window's help label, its copy and close buttons, and the text each button
    // shows while the pointer is on it.
    const struct {
        std::function<fw::Window&()> open;
        const char* helpLine;
        const char* copy;
        const char* copyText;
        const char* close;
        const char* closeText;
    } rows[] = {
        {[]() -> fw::Window& { return Window_Info_GeneticCode::instance(); },
         "InfoGeneticCodeHelpText", "InfoGeneticCodeCopyButton",
         "Click here to copy the table to the clipboard", "InfoGeneticCodeCloseButton",
         "Click here to close this window"},
        {[]() -> fw::Window& { return Window_Info_IUPAC::instance(); }, "IUPACHelpText",
         "IUPACCopyButton", "Click to copy this list to the clipboard", "IUPACCloseButton",
         "Click to close this window"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.helpLine);
        fw::Window& window = r.open();
        QWidget* copy = window.control(r.copy);
        QWidget* close = window.control(r.close);
        // Unlike the nucleotide window, these help labels start empty because they have no idle
        // text.
        EXPECT_EQ(infotest::label(window, r.helpLine), "");
        infotest::sendMouse(copy, QEvent::Enter);
        EXPECT_EQ(infotest::label(window, r.helpLine), r.copyText);
        infotest::sendMouse(close, QEvent::Enter);
        infotest::sendMouse(copy, QEvent::Leave);  // Qt may report the leave second
        infotest::sendMouse(close, QEvent::Leave);
        // Once the pointer has left both buttons the label is empty, whatever order the two leaves
        // came in.
        EXPECT_EQ(infotest::label(window, r.helpLine), "");
        infotest::sendMouse(close, QEvent::Enter);
        // Entering the close button afterwards shows that button's own text.
        EXPECT_EQ(infotest::label(window, r.helpLine), r.closeText);
    }
}

// Fixture for the modifications window, with the 5' and 3' pop-ups looked up by name.
struct ModificationWindow : infotest::OpenWindowTest<Window_Info_Modifications> {
    QComboBox* popup5 = nullptr;
    QComboBox* popup3 = nullptr;

    void SetUp() override
    {
        OpenWindowTest::SetUp();
        popup5 = window->control<QComboBox>("Popup_5prime_modification");
        popup3 = window->control<QComboBox>("Popup_3prime_modification");
    }
    // The description currently shown in the window's plain-text field.
    std::string info() const
    {
        return window->control<QPlainTextEdit>("EF_ModificationsInfo")->toPlainText()
            .toStdString();
    }
    // Chooses the entry and moves the pointer off the pop-up.
    static void chooseAndLeave(QComboBox* popup, const char* entry)
    {
        // findText gives -1 for an unknown entry. The ASSERT then returns from this helper only,
        // after marking the test as failed.
        const int row = popup->findText(QString::fromUtf8(entry));
        ASSERT_GE(row, 0) << entry;
        popup->setCurrentIndex(row);
        // The description is updated when the pointer leaves, so the Leave event is sent here as
        // the pointer would send it.
        infotest::sendMouse(popup, QEvent::Leave);
    }
};

TEST_F(ModificationWindow, OpensOnNoneWithNothingToCopy)
{
    // Both pop-ups list the same 57 entries.
    EXPECT_EQ(popup5->count(), 57);
    EXPECT_EQ(popup3->count(), 57);
    EXPECT_EQ(popup5->currentText(), "none");
    EXPECT_EQ(popup3->currentText(), "none");
    EXPECT_EQ(info(), "");
    // The clipboard is set to "old" first. An empty clipboard afterwards then shows that Copy with
    // no description wrote an empty text rather than leaving the clipboard alone.
    clipboard.setText("old");
    window->control<QPushButton>("ModificationsCopyButton")->click();
    EXPECT_EQ(clipboard.text(), "");
}

// Every entry shows whole in its pop-up, and the captions beside them.
TEST_F(ModificationWindow, EveryEntryFitsItsPopUp)
{
    window->showWindow();
    for (int row = 0; row < popup5->count(); ++row) {
        popup5->setCurrentIndex(row);
        popup3->setCurrentIndex(row);
        // An empty list from fitProblems means every control shows its text whole. The check runs
        // after each pair of entries.
        EXPECT_EQ(testsupport::fitProblems(window), std::vector<std::string>{});
    }
}

TEST_F(ModificationWindow, LeavingAPopUpShowsItsDescriptionAndResetsTheOther)
{
    chooseAndLeave(popup5, "Biotin");
    const std::string biotin = Bio_Module::Explanation_Modification("Biotin");
    // Only a real description lets the later comparisons tell the entries apart.
    ASSERT_FALSE(biotin.empty());
    EXPECT_EQ(info(), biotin);

    chooseAndLeave(popup3, "Cy5™");
    EXPECT_EQ(info(), Bio_Module::Explanation_Modification("Cy5™"));
    // A choice in the 3' pop-up puts the 5' pop-up back on "none".
    EXPECT_EQ(popup5->currentText(), "none");

    // Entries with nothing to show change nothing, not even the other pop-up.
    chooseAndLeave(popup5, "Biotin");
    // Each of these entries has nothing to show. The text keeps the Biotin description, and the 5'
    // pop-up keeps Biotin.
    for (const char* marker : {"Dual Biotin", "PC Biotin", "PC Spacer", "none"}) {
        SCOPED_TRACE(marker);
        chooseAndLeave(popup3, marker);
        EXPECT_EQ(info(), biotin);
        EXPECT_EQ(popup5->currentText(), "Biotin");
    }

    window->control<QPushButton>("ModificationsCopyButton")->click();
    // Copy gives the description shown, even though the 3' pop-up's entry was the last one chosen.
    EXPECT_EQ(clipboard.text(), biotin);

    chooseAndLeave(popup3, "Spacer 9");  // an empty description empties the text
    EXPECT_EQ(info(), "");
    EXPECT_EQ(popup5->currentText(), "none");
}

// The description follows the entry chosen by the keyboard in either pop-up, as
// it follows the one the pointer leaves: each step of the arrows shows its entry's
// description (an entry with none to show keeps the last one) and puts the other
// pop-up back on "none".
TEST_F(ModificationWindow, AnEntryChosenByKeyboardShowsItsDescription)
{
    // The window is shown because focus and key events need a visible widget.
    window->showWindow();
    const auto& explain = Bio_Module::Explanation_Modification;
    const struct {
        QComboBox* popup;
        QComboBox* other;
        Qt::Key key;
        int presses;
        const char* entry;
        const char* shown;  // whose description the text shows
    } steps[] = {
        {popup5, popup3, Qt::Key_Down, 18, "Biotin", "Biotin"},
        {popup3, popup5, Qt::Key_Down, 26, "Cy5™", "Cy5™"},
        {popup3, popup5, Qt::Key_Up, 1, "Cy5.5™", "Cy5.5™"},
        // From the entry before "PC Biotin", which has nothing to show.
        {popup5, popup3, Qt::Key_Down, 44, "PC Biotin", "Oyster 645® NHS Ester"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.entry);
        // The other pop-up is moved off "none" first, so the reset to "none" after the keys can be
        // seen.
        s.other->setCurrentIndex(3);
        s.popup->setFocus();
        // The number of presses counts from the entry the pop-up holds. In the first and last
        // steps that is "none", because each earlier step puts the other pop-up back on it.
        for (int i = 0; i < s.presses; ++i) QTest::keyClick(s.popup, s.key);
        // Tab moves the focus off the pop-up before the checks run.
        QTest::keyClick(s.popup, Qt::Key_Tab);
        EXPECT_EQ(s.popup->currentText().toStdString(), s.entry);
        EXPECT_EQ(info(), explain(s.shown));
        EXPECT_EQ(s.other->currentText().toStdString(), "none");
    }
}

// Every window keeps its title, position and size under its class name: the first
// opening stores its design state, closing stores where the user left it, and the
// next opening takes that back.
TEST_F(TextWindows, EveryWindowReopensWhereItWasClosed)
{
    const struct {
        const char* key;
        std::function<fw::Window&()> open;
        const char* close;
        QSize size;  // where the user leaves it (fixed windows keep theirs; none: as opened)
    } rows[] = {
        {"Window_Info_AminoAcidCode",
         []() -> fw::Window& { return Window_Info_AminoAcidCode::instance(); }, "PB_Close",
         {729, 360}},
        {"Window_Info_GeneticCode",
         []() -> fw::Window& { return Window_Info_GeneticCode::instance(); },
         "InfoGeneticCodeCloseButton", {340, 360}},
        {"Window_Info_Nucleotides",
         []() -> fw::Window& { return Window_Info_Nucleotides::instance(); },
         "InfoNucleotidesCloseButton", {600, 500}},
        {"Window_Info_Polymerases",
         []() -> fw::Window& { return Window_Info_Polymerases::instance(); },
         "IUPACCloseButton", {610, 560}},
        {"Window_Info_Modifications",
         []() -> fw::Window& { return Window_Info_Modifications::instance(); },
         "InfoGeneticCodeCloseButton", {400, 450}},
        {"Window_Info_DyeMigration",
         []() -> fw::Window& { return Window_Info_DyeMigration::instance(); },
         "DyeMigrationCloseButton", {}},  // fixed at the height its tables need
        {"Window_Info_IUPAC", []() -> fw::Window& { return Window_Info_IUPAC::instance(); },
         "IUPACCloseButton", {250, 400}},
        {"Window_Info_NucleicAcidData",
         []() -> fw::Window& { return Window_Info_NucleicAcidData::instance(); },
         "IUPACCloseButton", {610, 560}},
    };
    // The root of the in-memory preferences document that InfoWindowTest::SetUp created.
    plistDict& root = GlobalPreferences::prefs->root();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        fw::Window& window = r.open();
        EXPECT_NE(root.child(r.key), nullptr);  // stored on first opening
        window.showWindow();
        // A default QSize is not valid. Such a row keeps the size the window opened with.
        const QSize size = r.size.isValid() ? r.size : window.bounds().size();
        // The window is moved to (60, 70) with the row's size, as a user would leave it.
        window.setBounds(QRect(QPoint(60, 70), size));
        press(window, r.close);
        // Runs the deferred deletion, so the window is gone before its stored entry is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The position and size are kept in a WindowPos entry under the window's key.
        plistDict* pos = root.child(r.key)->child("WindowPos");
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(pos->GetInteger("width"), size.width());
        EXPECT_EQ(pos->GetInteger("height"), size.height());

        // instance() builds a new window here, which must take back the stored position and size.
        fw::Window& again = r.open();
        again.showWindow();  // as the menu command does; the content takes its size then
        EXPECT_EQ(again.bounds().size(), size);
        EXPECT_EQ(again.bounds().topLeft(), QPoint(60, 70));
        // Closes and deletes the reopened window, so the next row opens its own window afresh.
        closeWindow(again);
    }
}

}  // namespace
