// The oligo editor driven through its real widgets, on an oligo list of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/core/dialogs.h"
#include "oligo_editor_fixture.h"
#include "science/dna_text.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "support/invisible_characters.h"

namespace {

namespace GP = GlobalPreferences;
using editortest::OligoEditorTest;

TEST_F(OligoEditorTest, NewWindowShowsAnEmptyUnchangedForm)
{
    Window_Oligo& w = editor();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Oligo"));
    for (const char* name : {"ST_LengthOfOligo", "ST_Percent_GC", "ST_Extinction_Coefficient",
                             "ST_MW_of_NakedDNA", "ST_Percent_FullLenght_Oligos"})
        EXPECT_TRUE(label(name).isEmpty()) << name;
    EXPECT_FALSE(button("PB_SaveOligo")->isEnabled());
    EXPECT_TRUE(button("PB_SaveAsNew")->isEnabled());
    EXPECT_FALSE(w.control("EF_Percent_GC")->isVisible());
    EXPECT_EQ(w.control<QLabel>("ST_Coupling_Efficiency")->text(), "Coupling Efficiency:");

    QComboBox* delivered = popup("PopUp_Delivered_As");
    ASSERT_EQ(delivered->count(), 4);
    EXPECT_EQ(delivered->itemText(2), QStringLiteral("lyophilized "));
    EXPECT_EQ(delivered->currentIndex(), 0);
    // Pick lists give an empty first row; the catalogue starts with "none"; nothing selected.
    EXPECT_EQ(popup("PopUp_Purity")->count(), 3);
    EXPECT_EQ(popup("PopUp_Purity")->currentIndex(), -1);
    EXPECT_EQ(popup("Popup_5prime_modification")->itemText(0), QStringLiteral("none"));
    EXPECT_EQ(popup("Popup_5prime_modification")->count(), 57);

    // First run: unfolded, 800 x 550, and the fold's entry written as False.
    EXPECT_FALSE(w.control<QToolButton>("DT_Order_Info")->isChecked());
    EXPECT_EQ(w.bounds().size(), QSize(800, 550));
    ASSERT_TRUE(GP::prefs->root().Exists("DT_Order_Info"));
    EXPECT_FALSE(GP::prefs->root().GetBoolean("DT_Order_Info", true));
}

// What Save stores can be written to the database file and read back row for row,
// and the stored %GC is the one of the sequence saved, never the old one.
TEST_F(OligoEditorTest, SaveStoresCellsTheFileCanHoldAndTheSavedSequencesGC)
{
    addOligo("1", "", "alpha", "AAAAAAAAAAAAAAAAAAAT");
    setCell(0, OligoColumn::PercentGC, "45.0");
    openRow(0);
    setText("EF_Description", "first line\nsecond line");
    setText("EF_Comments", "x\ty");
    setText("EF_OligoSequence", "ACGTACGTACGTACGTACGT");
    EXPECT_EQ(label("ST_Percent_GC"), QStringLiteral("50.00"));
    click("PB_SaveOligo");
    ASSERT_EQ(oligos().ListCount(), 1);
    EXPECT_EQ(cell(0, OligoColumn::Description), "first line second line");
    EXPECT_EQ(cell(0, OligoColumn::Comments), "x y");
    EXPECT_EQ(cell(0, OligoColumn::PercentGC), "50.00");

    // An emptied sequence has no %GC: the cell is emptied with it.
    setText("EF_OligoSequence", "");
    click("PB_SaveOligo");
    EXPECT_EQ(cell(0, OligoColumn::PercentGC), "");
}

TEST_F(OligoEditorTest, SaveRefusesWhenTheEditedOligoIsGone)
{
    addOligo("1", "", "alpha", "ACGT");
    addOligo("2", "", "beta", "GGGG");
    openRow(0);
    setText("EF_OligoName", "changed");
    list().removeRow(list().rowId(0));  // deleted from the list meanwhile
    const std::vector<std::string> beta = row(0);
    click("PB_SaveOligo");
    EXPECT_EQ(oligos().ListCount(), 1);
    EXPECT_EQ(row(0), beta);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("Save as new"), std::string::npos);
    // The form keeps the edit, still marked unsaved; Save as new keeps it.
    EXPECT_TRUE(button("PB_SaveOligo")->isEnabled());
    click("PB_SaveAsNew");
    ASSERT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(cell(1, OligoColumn::Name), "changed");
}

TEST_F(OligoEditorTest, EscapeNeverDropsTypedChangesUnasked)
{
    addOligo("1", "", "alpha", "ACGTACGTAC");
    const std::vector<std::string> before = row(0);
    const auto lineEdit = [](const char* name) {
        return editor().control<MW_EditField>(name)->findChild<QLineEdit*>();
    };
    const auto escape = [](QWidget* focus, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus, Qt::Key_Escape, modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto questions = [this] {
        int count = 0;
        for (const auto& shown : dialogs.shown) {
            if (shown.dialog.message != "Do you want to save the changes to this oligo before "
                                        "closing?")
                continue;
            EXPECT_EQ(shown.dialog.actionCaption, "Save");
            EXPECT_EQ(shown.dialog.alternateCaption, "Don't save");
            EXPECT_EQ(shown.dialog.cancelCaption, "Cancel");
            ++count;
        }
        return count;
    };

    // Nothing typed: Escape closes at once.
    openRow(0);
    escape(lineEdit("EF_OligoName"));
    EXPECT_EQ(Window_Oligo::existing(), nullptr);
    EXPECT_EQ(questions(), 0);

    // "_X" typed into the name, then Escape answered Cancel, from two places of
    // the form: the edit stays in the open form.
    openRow(0);
    QTest::keyClicks(lineEdit("EF_OligoName"), "_X");
    escape(lineEdit("EF_OligoName"), Qt::ShiftModifier);  // not the cancel key
    EXPECT_EQ(questions(), 0);
    for (QWidget* focus : {static_cast<QWidget*>(lineEdit("EF_OligoName")),
                           static_cast<QWidget*>(popup("PopUp_Purity"))}) {
        dialogs.answers = {fw::DialogAnswer::Cancel};
        escape(focus);
        ASSERT_NE(Window_Oligo::existing(), nullptr);
        EXPECT_EQ(editor().control<MW_EditField>("EF_OligoName")->Text(), "alpha_X");
        EXPECT_FALSE(unchangedMark());
    }
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(row(0), before);

    // Don't save: closed, the row as it was.
    dialogs.answers = {fw::DialogAnswer::Alternate};
    escape(lineEdit("EF_OligoName"));
    EXPECT_EQ(Window_Oligo::existing(), nullptr);
    EXPECT_EQ(row(0), before);
    EXPECT_FALSE(list().editLocked());

    // Save: written, then closed; the supplier's extinction coefficient typed
    // alone counts as a change too.
    openRow(0);
    QTest::keyClicks(editor().control<QLineEdit>("EF_Extinction_Coefficient"), "9");
    dialogs.answers = {fw::DialogAnswer::Action};
    escape(editor().control<QLineEdit>("EF_Extinction_Coefficient"));
    EXPECT_EQ(Window_Oligo::existing(), nullptr);
    EXPECT_EQ(cell(0, OligoColumn::ExtinctionCoefficient), "c209");
    EXPECT_EQ(questions(), 4);

    // A Save that does not happen (its own question cancelled) keeps the form open.
    openRow(0);
    setText("EF_OligoSequence", "ACGTN");
    dialogs.answers = {fw::DialogAnswer::Action, fw::DialogAnswer::Cancel};
    escape(lineEdit("EF_OligoName"));
    ASSERT_NE(Window_Oligo::existing(), nullptr);
    EXPECT_FALSE(unchangedMark());
    EXPECT_EQ(cell(0, OligoColumn::Sequence), "ACGTACGTAC");
}

// The window manager's close box asks about unsaved changes as Escape does; the
// Close button ("Don't save") alone closes without a question.
TEST_F(OligoEditorTest, TheCloseBoxAsksAboutUnsavedChangesAsEscapeDoes)
{
    using A = fw::DialogAnswer;
    using K = fw::DialogKey;
    struct Typing {
        const char* what;
        const char* typed;  // into the name
        std::variant<A, K> answer;
        bool closed;
        const char* stored;
    };
    const Typing typings[] = {
        {"nothing typed: no question", "", A::Cancel, true, "alpha"},
        {"Cancel", "_X", A::Cancel, false, "alpha"},
        {"Escape", "_X", K::Escape, false, "alpha"},
        {"Don't save", "_X", A::Alternate, true, "alpha"},
        {"Save", "_X", A::Action, true, "alpha_X"},
        {"Return", "_X", K::Return, true, "alpha_X"},
    };
    for (const Typing& t : typings) {
        SCOPED_TRACE(t.what);
        startAfresh();
        addOligo("1", "", "alpha", "ACGTACGTAC");
        openRow(0);
        auto* name = editor().control<MW_EditField>("EF_OligoName");
        QTest::keyClicks(name->findChild<QLineEdit*>(), t.typed);
        dialogs.shown.clear();
        dialogs.answers = {t.answer};
        ASSERT_NE(editor().windowHandle(), nullptr);
        editor().windowHandle()->close();  // as the window manager closes it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const bool asked = *t.typed != '\0';
        ASSERT_EQ(dialogs.shown.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(dialogs.shown[0].dialog.message,
                      "Do you want to save the changes to this oligo before closing?");
        }
        EXPECT_EQ(Window_Oligo::existing() == nullptr, t.closed);
        EXPECT_EQ(cell(0, OligoColumn::Name), t.stored);
        if (!t.closed) {
            EXPECT_EQ(name->Text(), "alpha_X");  // the edit kept in the form
        }
    }
}

// Opening another oligo while the form holds unsaved changes asks about them first,
// as closing does; the form changes only once they are saved or given up.
TEST_F(OligoEditorTest, OpeningAnotherOligoAsksAboutUnsavedChangesFirst)
{
    using A = fw::DialogAnswer;
    struct Answer {
        const char* what;
        const char* sequence;  // typed into the sequence field besides the name
        std::deque<std::variant<A, fw::DialogKey>> answers;
        bool moved;            // the form shows the second oligo afterwards
        const char* stored;    // the first oligo's name in the list
    };
    const Answer rows[] = {
        {"Cancel", nullptr, {A::Cancel}, false, "alpha"},
        {"Escape", nullptr, {fw::DialogKey::Escape}, false, "alpha"},
        {"Don't save", nullptr, {A::Alternate}, true, "alpha"},
        {"Save", nullptr, {A::Action}, true, "alpha_X"},
        // Save asks about the letters it would leave out, and that is cancelled.
        {"Save not done", "ACGTN", {A::Action, A::Cancel}, false, "alpha"},
    };
    for (const Answer& a : rows) {
        SCOPED_TRACE(a.what);
        startAfresh();
        addOligo("1", "", "alpha", "ACGTACGTAC");
        addOligo("2", "", "beta", "GGGGCCCC");
        openRow(0);
        auto* name = editor().control<MW_EditField>("EF_OligoName");
        QTest::keyClicks(name->findChild<QLineEdit*>(), "_X");
        if (a.sequence) setText("EF_OligoSequence", QString::fromUtf8(a.sequence));
        dialogs.shown.clear();
        dialogs.answers = a.answers;
        openRow(1);

        // Worded for what happens: the editor stays open on the other oligo.
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown[0].dialog.message,
                  "Do you want to save the changes to this oligo before the editor shows "
                  "another one?");
        EXPECT_EQ(oligos().Cell(0, 2), a.stored);
        EXPECT_EQ(oligos().Cell(1, 2), "beta");
        EXPECT_EQ(name->Text(), a.moved ? "beta" : "alpha_X");
        EXPECT_EQ(unchangedMark(), a.moved);
        EXPECT_EQ(Window_Oligo::EditedRowID(), list().rowId(a.moved ? 1 : 0));
        // The form stays with the oligo it shows: a Save now writes that one.
        setText("EF_Comments", "saved");
        click("PB_SaveOligo");
        EXPECT_EQ(oligos().Cell(a.moved ? 1 : 0, 15), "saved");
        EXPECT_EQ(oligos().Cell(a.moved ? 0 : 1, 15), "c15");
    }

    // Nothing typed: the next oligo opens without a question; the oligo being
    // edited, opened again, keeps the form as it is.
    startAfresh();
    addOligo("1", "", "alpha", "ACGTACGTAC");
    addOligo("2", "", "beta", "GGGGCCCC");
    openRow(0);
    dialogs.shown.clear();
    openRow(1);
    EXPECT_EQ(editor().control<MW_EditField>("EF_OligoName")->Text(), "beta");
    setText("EF_OligoName", "beta_X");
    openRow(1);
    EXPECT_EQ(editor().control<MW_EditField>("EF_OligoName")->Text(), "beta_X");
    EXPECT_FALSE(unchangedMark());
    EXPECT_TRUE(dialogs.shown.empty());
}

// An edit beside the sequence writes neither the sequence cell nor the %GC cell:
// both stay exactly as stored, whatever the alphabet in use would make of them.
TEST_F(OligoEditorTest, AnEditBesideTheSequenceKeepsSequenceAndGCAsStored)
{
    const char* const stored[] = {"acgtNNRYacgt", "ACGT ACGT", "AC-GT 5'"};
    for (const char* sequence : stored) {
        SCOPED_TRACE(sequence);
        startAfresh();
        addOligo("1", "", "primer", sequence);
        setCell(0, OligoColumn::PercentGC, "47.3");  // the supplier's figure
        openRow(0);
        setText("EF_OligoName", "primer renamed");
        click("PB_SaveOligo");
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_EQ(cell(0, OligoColumn::Name), "primer renamed");
        EXPECT_EQ(cell(0, OligoColumn::Sequence), sequence);
        EXPECT_EQ(cell(0, OligoColumn::PercentGC), "47.3");

        // A copy made with Save as new keeps them as well.
        click("PB_SaveAsNew");
        EXPECT_EQ(cell(list().rowCount() - 1, OligoColumn::Sequence), sequence);
        EXPECT_EQ(cell(list().rowCount() - 1, OligoColumn::PercentGC), "47.3");
    }
}

// A changed sequence is stored in the alphabet in use with its own %GC; characters
// the alphabet leaves out are named and removed only after the user agrees.
TEST_F(OligoEditorTest, LettersOutsideTheAlphabetAreRemovedOnlyAfterAsking)
{
    addOligo("1", "", "primer", "GGGG");
    setCell(0, OligoColumn::PercentGC, "99.9");
    openRow(0);
    auto* sequence = editor().control<MW_EditField>("EF_OligoSequence");
    sequence->setText(QString());
    QTest::keyClicks(sequence->editor(), "ACGTRYN acgt");

    dialogs.answers = {fw::DialogAnswer::Cancel};
    click("PB_SaveOligo");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].dialog.message,
              "The sequence holds characters that the allowed DNA characters (GATC) do not "
              "include: R, Y, N");
    EXPECT_EQ(dialogs.shown[0].dialog.actionCaption, "Save");
    EXPECT_EQ(dialogs.shown[0].dialog.cancelCaption, "Cancel");
    EXPECT_EQ(cell(0, OligoColumn::Sequence), "GGGG");  // nothing written
    EXPECT_EQ(cell(0, OligoColumn::PercentGC), "99.9");
    EXPECT_FALSE(unchangedMark());

    click("PB_SaveAsNew");  // asks as well; agreed this time
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(cell(1, OligoColumn::Sequence), "ACGTacgt");
    EXPECT_EQ(cell(1, OligoColumn::PercentGC), "50.00");
    EXPECT_EQ(cell(0, OligoColumn::Sequence), "GGGG");
    // The form shows what was stored: a later Save finds the sequence untouched.
    EXPECT_EQ(sequence->Text(), "ACGTacgt");
    EXPECT_TRUE(unchangedMark());
    setText("EF_OligoName", "primer 2");
    click("PB_SaveOligo");
    EXPECT_EQ(dialogs.shown.size(), 2u);

    // Under IUPAC the same letters are bases: kept, only the blank goes, no question.
    Bio_Module::AllowedDNAcharacters = "IUPAC";
    setText("EF_OligoSequence", "ACGTRYN acgt ");
    click("PB_SaveOligo");
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(cell(1, OligoColumn::Sequence), "ACGTRYNacgt");
}

// The question names every character that shows nothing by its number, so each
// one it names is seen.
TEST_F(OligoEditorTest, TheQuestionNamesACharacterThatShowsNothingByItsNumber)
{
    addOligo("1", "", "primer", "GGGG");
    openRow(0);
    // Beside those, the oligo editor leaves out a no-break space, a line separator
    // and a noncharacter.
    std::vector<testsupport::NamedCharacter> rows = testsupport::charactersThatShowNothing();
    rows.insert(rows.end(), {{"\u00A0", "U+00A0"}, {"\u2028", "U+2028"}, {"\uFDD0", "U+FDD0"}});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.named);
        setText("EF_OligoSequence", QString::fromUtf8("ACG") + QString::fromUtf8(row.character) +
                                        QStringLiteral("T"));
        dialogs.answers = {fw::DialogAnswer::Cancel};
        click("PB_SaveOligo");
        EXPECT_EQ(dialogs.messages(),
                  std::vector<std::string>{
                      std::string("The sequence holds characters that the allowed DNA characters "
                                  "(GATC) do not include: ") + row.named});
        dialogs.shown.clear();
    }
}

// Return in the question about leaving letters out keeps them; only Save clicked
// removes them. Typed after each way to a Save: the button, and Escape's question.
TEST_F(OligoEditorTest, ReturnNeverRemovesTheLettersOfADegeneratePrimer)
{
    using A = fw::DialogAnswer;
    using K = fw::DialogKey;
    struct Typing {
        const char* what;
        bool escape;  // else Save clicked
        std::deque<std::variant<A, K>> answers;
        const char* stored;
        bool stillOpen;
    };
    const Typing typings[] = {
        {"Save, Return", false, {K::Return}, "GGGG", true},
        {"Save, Escape", false, {K::Escape}, "GGGG", true},
        {"Save, Save clicked", false, {A::Action}, "ACGTacgt", true},
        {"Escape, Return, Return", true, {K::Return, K::Return}, "GGGG", true},
        {"Escape, Return, Save clicked", true, {K::Return, A::Action}, "ACGTacgt", false},
    };
    for (const Typing& t : typings) {
        SCOPED_TRACE(t.what);
        startAfresh();
        addOligo("1", "", "primer", "GGGG");
        openRow(0);
        auto* sequence = editor().control<MW_EditField>("EF_OligoSequence");
        sequence->setText(QString());
        QTest::keyClicks(sequence->editor(), "ACGTRYN acgt");
        dialogs.answers = t.answers;
        if (t.escape) {
            QTest::keyClick(sequence->editor(), Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            click("PB_SaveOligo");
        }
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_EQ(cell(list().rowCount() - 1, OligoColumn::Sequence), t.stored);
        EXPECT_EQ(Window_Oligo::existing() != nullptr, t.stillOpen);
        if (t.stillOpen && std::string(t.stored) == "GGGG") {
            EXPECT_EQ(sequence->Text(), "ACGTRYN acgt");  // the form as typed
            EXPECT_FALSE(unchangedMark());
        }
    }
}

TEST_F(OligoEditorTest, DerivedValuesFollowSequenceAndCoupling)
{
    newOligo();
    setText("EF_OligoSequence", "ACGTACGTAC GTACGTACGT");  // 20 bases
    EXPECT_EQ(label("ST_LengthOfOligo"), QStringLiteral("20 bases"));
    EXPECT_EQ(label("ST_Percent_GC"), QStringLiteral("50.00"));
    EXPECT_EQ(label("ST_Percent_FullLenght_Oligos"), QStringLiteral("Can't calculate"));
    auto* length = editor().control<QLabel>("ST_LengthOfOligo");
    EXPECT_EQ(length->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(editor().helpTag(length).isEmpty());

    setText("EF_Coupling_Efficiency", "99");
    EXPECT_EQ(label("ST_Percent_FullLenght_Oligos"), QStringLiteral("81.79 %"));
    setText("EF_Coupling_Efficiency", "x");
    EXPECT_EQ(label("ST_Percent_FullLenght_Oligos"), QStringLiteral("Can't calculate"));
    setText("EF_Coupling_Efficiency", "99");
    popup("Popup_5prime_modification")->setCurrentIndex(3);  // modifications change nothing
    EXPECT_EQ(label("ST_Percent_FullLenght_Oligos"), QStringLiteral("81.79 %"));

    setText("EF_OligoSequence", "A1");
    EXPECT_EQ(label("ST_LengthOfOligo"), QStringLiteral("1 base"));
    EXPECT_EQ(length->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(editor().helpTag(length),
              QStringLiteral("Non-allowed chars detected in sequence and ignored for "
                             "calculation."));
    EXPECT_EQ(editor().OligoSequenceCleanedUp, "A");

    // The supplier's extinction coefficient typed alone is a change to save.
    click("PB_SaveOligo");
    ASSERT_TRUE(unchangedMark());
    setText("EF_Extinction_Coefficient", "123");
    EXPECT_FALSE(unchangedMark());
}

TEST_F(OligoEditorTest, ACouplingTextIsReadStrictlyAndARefusalIsNamedBesideIt)
{
    struct Case {
        const char* coupling;
        const char* full;  // the full-length share of one base: the coupling itself
        const char* hint;  // empty: none shown
    };
    const Case cases[] = {
        {"1,000", "Can't calculate", "could be 1 or 1000"},
        // A share cannot pass 100 %: a coupling above 100 is refused.
        {"1,000.00", "Can't calculate", "above 100"},
        {"1,234,567", "Can't calculate", "above 100"},
        {"100.01", "Can't calculate", "above 100"},
        {"100", "100.00 %", ""},
        {"12abc", "Can't calculate", "not a number"},
        {"0,5", ".50 %", ""},
        {"99.5", "99.50 %", ""},
        {"", "Can't calculate", ""},
    };
    newOligo();
    setText("EF_OligoSequence", "A");
    auto* hint = editor().control<QLabel>("EF_Coupling_Efficiency_Hint");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coupling);
        setText("EF_Coupling_Efficiency", QString::fromUtf8(c.coupling));
        EXPECT_EQ(label("ST_Percent_FullLenght_Oligos"), QString::fromUtf8(c.full));
        EXPECT_EQ(hint->isVisible(), *c.hint != 0);
        if (*c.hint) {
            EXPECT_EQ(hint->text(), QString::fromUtf8(c.hint));
        }
    }
}

TEST_F(OligoEditorTest, FoldAndGeometryAreStoredAndRestored)
{
    // A stored 500 x 600 keeps its place but opens at the fold's width: 800 x 550.
    plistDict& root = GP::prefs->root();
    plistDict& entry = *root.child("Window_Oligo");
    entry.SetString("windowName", "Oligo");
    plistDict& pos = *entry.child("WindowPos");
    for (const auto& [key, value] :
         {std::pair{"left", 50}, {"top", 60}, {"width", 500}, {"height", 600}})
        pos.SetInteger(key, value);
    Window_Oligo& w = editor();
    EXPECT_EQ(w.bounds().size(), QSize(800, 550));

    w.showWindow();
    auto* fold = w.control<QToolButton>("DT_Order_Info");
    EXPECT_FALSE(fold->isChecked());  // no stored state: unfolded
    QTest::mouseClick(fold, Qt::LeftButton);  // fold
    EXPECT_TRUE(fold->isChecked());
    EXPECT_EQ(w.bounds().size(), QSize(615, 550));
    QTest::mouseClick(fold, Qt::LeftButton);  // unfold
    EXPECT_EQ(w.bounds().size(), QSize(800, 550));
    QTest::mouseClick(fold, Qt::LeftButton);  // fold; its visible edge is still there
    EXPECT_EQ(w.bounds().size(), QSize(615, 550));
    EXPECT_TRUE(fold->isVisible());
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(root.GetBoolean("DT_Order_Info", false));

    // Folded, a stored full width (as from other text sizes) opens folded all the same.
    root.child("Window_Oligo")->child("WindowPos")->SetInteger("width", 800);
    Window_Oligo& again = editor();
    EXPECT_TRUE(again.control<QToolButton>("DT_Order_Info")->isChecked());
    EXPECT_EQ(again.bounds().size(), QSize(615, 550));
}

// The fold is reached by Tab and Space folds and unfolds it; folded or not, the
// window shows the whole of it.
TEST_F(OligoEditorTest, TheFoldTakesTabAndSpaceAndShowsWholeEitherWay)
{
    Window_Oligo& w = editor();
    w.showWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    auto* fold = w.control<QToolButton>("DT_Order_Info");
    // Round the window from the first field until Tab rests on the fold.
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    for (int press = 0; press < 100 && QApplication::focusWidget() != fold; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), fold) << "Tab never reached the fold";
    for (bool folded : {true, false}) {
        QTest::keyClick(fold, Qt::Key_Space);
        EXPECT_EQ(fold->isChecked(), folded);
        EXPECT_EQ(w.bounds().width(), folded ? 615 : 800);
        const QRect shown(fold->mapTo(w.contentArea(), QPoint(0, 0)), fold->size());
        EXPECT_TRUE(w.contentArea()->rect().contains(shown)) << (folded ? "folded" : "open");
        EXPECT_EQ(QApplication::focusWidget(), fold);
    }
}

// The fold's entry is read as every stored flag is: <true/>, <false/> or a text
// "true" or "false". Anything else reads unfolded, and closing stores the fold's
// state in its own type over it.
TEST_F(OligoEditorTest, TheFoldEntryIsReadAsEveryStoredFlagAndStoredInItsOwnType)
{
    const struct {
        const char* name;
        void (*store)(plistDict& root);
        bool folded;
    } rows[] = {
        {"a text true", [](plistDict& r) { r.SetString("DT_Order_Info", "true"); }, true},
        {"a text FALSE", [](plistDict& r) { r.SetString("DT_Order_Info", "FALSE"); }, false},
        {"a text folded", [](plistDict& r) { r.SetString("DT_Order_Info", "folded"); }, false},
        {"an integer", [](plistDict& r) { r.SetInteger("DT_Order_Info", 1); }, false},
        {"a dict", [](plistDict& r) { r.AddChild("DT_Order_Info"); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        plistDict& root = GP::prefs->root();
        root.Remove("DT_Order_Info");
        row.store(root);
        Window_Oligo& w = editor();
        EXPECT_EQ(w.control<QToolButton>("DT_Order_Info")->isChecked(), row.folded);
        EXPECT_EQ(w.bounds().width(), row.folded ? 615 : 800);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(root.GetType("DT_Order_Info"), "boolean");
        EXPECT_EQ(root.BooleanIfHeld("DT_Order_Info"), row.folded);
    }
}

TEST_F(OligoEditorTest, StoredValuesOutsideThePopupsSurviveASave)
{
    addOligo("1", "", "alpha", "ACGT");
    setCell(0, OligoColumn::Scale, "");           // empty stays empty
    setCell(0, OligoColumn::Purity, "hplc");      // case differs from the pick list's "HPLC"
    setCell(0, OligoColumn::Modification5, "Biotin-X");  // not in the catalogue
    editor();                             // made with the pick lists as they are now
    GP::PurityList = "\nPAGE\nHPLC";      // and changed afterwards
    openRow(0);
    setText("EF_OligoName", "alpha 2");
    click("PB_SaveOligo");
    EXPECT_EQ(cell(0, OligoColumn::Scale), "");
    EXPECT_EQ(cell(0, OligoColumn::Purity), "hplc");
    EXPECT_EQ(cell(0, OligoColumn::Modification5), "Biotin-X");
    EXPECT_EQ(cell(0, OligoColumn::Supplier), "MWG");
}

// Each pop-up offers its pick list and the shown oligo's own value when no list
// holds it: a value of an oligo shown before (or picked in the form before) is no
// choice, so a value deleted from the pick list cannot be picked and stored again.
TEST_F(OligoEditorTest, PopUpsOfferTheirListAndTheShownOligosOwnValueOnly)
{
    const auto rows = [](const char* name) {
        std::vector<std::string> texts;
        for (int r = 0; r < popup(name)->count(); ++r)
            texts.push_back(popup(name)->itemText(r).toStdString());
        return texts;
    };
    using Rows = std::vector<std::string>;
    addOligo("1", "", "foo", "ACGT");
    setCell(0, OligoColumn::Supplier, "Foo");
    setCell(0, OligoColumn::Purity, "gel");
    addOligo("2", "", "mwg", "ACGT");  // supplier MWG, purity HPLC
    addOligo("3", "", "sigma", "ACGT");
    setCell(2, OligoColumn::Supplier, "mwg");  // a list entry but for letter case
    setCell(2, OligoColumn::Purity, "hplc");
    newOligo();
    popup("PopUp_Supplier")->setCurrentIndex(popup("PopUp_Supplier")->findText("Sigma"));
    // The lists window's Ok took Sigma out of the supplier list meanwhile.
    GP::SupplierList = "\nMWG";
    dialogs.answers = {fw::DialogAnswer::Alternate};  // the picked Sigma is not saved
    openRow(0);
    EXPECT_EQ(rows("PopUp_Supplier"), (Rows{"", "MWG", "Foo"}));
    EXPECT_EQ(popup("PopUp_Supplier")->currentText(), "Foo");
    EXPECT_EQ(rows("PopUp_Purity"), (Rows{"", "HPLC", "desalted", "gel"}));
    openRow(1);
    EXPECT_EQ(rows("PopUp_Supplier"), (Rows{"", "MWG"}));
    EXPECT_EQ(rows("PopUp_Purity"), (Rows{"", "HPLC", "desalted"}));
    EXPECT_EQ(popup("PopUp_Purity")->currentText(), "HPLC");
    // Back on the first oligo, its own values are offered (and saved) again.
    openRow(0);
    setText("EF_OligoName", "foo 2");
    click("PB_SaveOligo");
    EXPECT_EQ(cell(0, OligoColumn::Supplier), "Foo");
    EXPECT_EQ(cell(0, OligoColumn::Purity), "gel");
    // A value that differs from an entry only in letter case is shown by that entry,
    // no row of its own, and saved back as stored.
    openRow(2);
    EXPECT_EQ(rows("PopUp_Supplier"), (Rows{"", "MWG"}));
    EXPECT_EQ(popup("PopUp_Supplier")->currentText(), "MWG");
    EXPECT_EQ(rows("PopUp_Purity"), (Rows{"", "HPLC", "desalted"}));
    EXPECT_EQ(popup("PopUp_Purity")->currentText(), "HPLC");
    setText("EF_OligoName", "sigma 2");
    click("PB_SaveOligo");
    EXPECT_EQ(cell(2, OligoColumn::Supplier), "mwg");
    EXPECT_EQ(cell(2, OligoColumn::Purity), "hplc");
}

}  // namespace
