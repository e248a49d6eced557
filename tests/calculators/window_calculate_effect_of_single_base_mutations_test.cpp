#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "calculators/mutation_window_fixture.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "controls/dna_sequence_field.h"
#include "framework/convert.h"
#include "science/dna_text.h"
#include "settings/alphabet_changes.h"
#include "support/window_fit.h"

namespace {

using calculatortest::CodonGate;
using calculatortest::MutationWindow;
using W = Window_CalculateEffectOfSingleBaseMutations;

// The nine lines: all possible, changes (share), to stop (share), lost stops, and
// single amino-acid changes (share).
QString resultText(int all, int changes, const char* changesShare, int stop,
                   const char* stopShare, int lost, int single, const char* singleShare)
{
    return QStringLiteral(
               "Number of all possible single position changes in protein: %1\n\n"
               "Single nucleotide mutations leading to changes in protein: %2  (%3)\n\n"
               "Single nucleotide mutations leading to STOP codon: %4  (%5)\n\n"
               "Single nucleotide mutations leading to loss of a STOP codon: %6\n\n"
               "Single nucleotide mutations leading to single amino acid change in protein: "
               "%7  (%8)")
        .arg(all)
        .arg(changes)
        .arg(QString::fromLatin1(changesShare))
        .arg(stop)
        .arg(QString::fromLatin1(stopShare))
        .arg(lost)
        .arg(single)
        .arg(QString::fromLatin1(singleShare));
}

TEST_F(MutationWindow, CountsTheSubstitutionsCodonByCodon)
{
    const QString tgg = resultText(19, 9, "47%", 2, "11%", 0, 7, "37%");
    const QString kNoCodon = "needs a DNA sequence of one codon (3 letters) or more";
    const struct {
        const char* alphabet;
        const char* sequence;
        QString expected;
    } rows[] = {
        {"GATC", "TGG", tgg},
        {"GATC", "TGGT", tgg},  // a trailing letter is no codon
        {"GATC", "tgg", tgg},
        {"extendedIUPAC", "TGG5", tgg},
        {"GATC", "TGG TGG", resultText(38, 18, "47%", 4, "11%", 0, 14, "37%")},
        {"GATC", "TGG\nTGG", resultText(38, 18, "47%", 4, "11%", 0, 14, "37%")},
        // A stop codon's substitutions to another stop change nothing: the single
        // amino-acid figure keeps out of the negative.
        {"GATC", "TGGTAA", resultText(38, 16, "42%", 4, "11%", 7, 7, "18%")},
        {"GATC", "TAA", resultText(19, 7, "37%", 2, "11%", 7, 0, "0%")},
        {"GATC", "TGA", resultText(19, 8, "42%", 1, "5%", 8, 0, "0%")},
        // NNN counts among the codons but adds nothing.
        {"IUPAC", "TGGNNN", resultText(38, 9, "24%", 2, "5%", 0, 7, "18%")},
        {"GATC", "TGGNNN", tgg},
        // No codon: no count means anything, and the result says what it needs.
        {"GATC", "TG", kNoCodon},
        {"GATC", "", kNoCodon},
        {"GATC", "xyz 123", kNoCodon},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sequence);
        Bio_Module::AllowedDNAcharacters = row.alphabet;
        calculate(QString::fromLatin1(row.sequence));
        EXPECT_EQ(result(), row.expected);
    }
    Bio_Module::AllowedDNAcharacters = "GATC";
    calculate("ATGAAATGG\nTAG");
    EXPECT_EQ(window.Length_of_DNA_Sequence, 12);
    EXPECT_EQ(window.NumberOfAllPossibleMutations, 76);
    EXPECT_EQ(window.NumberOfChanges, 9 + 8 + 9 + 8);
    EXPECT_EQ(window.NumberOfMutations_LeadingTo_STOP, 0 + 1 + 2 + 1);
    EXPECT_EQ(window.NumberOfMutations_LeadingTo_LostSTOP, 8);
    EXPECT_EQ(window.NumberOfMutations_LeadingTo_SingleAminoAcidChanges, 9 + 7 + 7);
}

// The codons are read from the text's sequence as the template reader takes it:
// header lines, ORIGIN, SQ and // lines and position labels are no bases, under
// every alphabet; an mRNA keeps its frame (U is read as T). Each expected text is
// that of the plain coding sequence beside it.
TEST_F(MutationWindow, ReadsTheSequenceAsTheTemplateReaderDoes)
{
    const QString tgg = resultText(19, 9, "47%", 2, "11%", 0, 7, "37%");       // TGG
    const QString tggTgg = resultText(38, 18, "47%", 4, "11%", 0, 14, "37%");  // TGG TGG
    // ATG TGG TAA: changes 9 + 9 + 7, to stop 0 + 2 + 2, the stop lost 7 times,
    // single changes 25 - 4 - 7 + TAA's 2 stop-to-stop substitutions.
    const QString atgTggTaa = resultText(57, 25, "44%", 4, "7%", 7, 16, "28%");
    const char* const genbank = "ORIGIN\n        1 tggtgg\n//";
    const char* const embl = "SQ   Sequence 6 BP;\n     tggtgg         6\n//";
    const struct {
        const char* alphabet;
        const char* text;
        QString expected;
        int length;
    } rows[] = {
        {"GATC", ">CAT gene\nTGG", tgg, 3},
        {"IUPAC", ">CAT gene\nTGG", tgg, 3},
        {"GATC", ";ACG note\n>a\nTG\n>b gene\nG", tgg, 3},  // two records, one sequence
        {"GATC", genbank, tggTgg, 6},
        {"extendedIUPAC", genbank, tggTgg, 6},
        {"GATC", embl, tggTgg, 6},
        {"extendedIUPAC", embl, tggTgg, 6},
        {"GATC", "AUGUGGUAA", atgTggTaa, 9},
        {"IUPAC", "auguggUAA", atgTggTaa, 9},
        {"extendedIUPAC", "AUG UGG UAA", atgTggTaa, 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.alphabet) + " " + row.text);
        Bio_Module::AllowedDNAcharacters = row.alphabet;
        calculate(QString::fromLatin1(row.text));
        EXPECT_EQ(result(), row.expected);
        EXPECT_EQ(window.Length_of_DNA_Sequence, row.length);
    }
}

// Every line of the result shows whole, between the buttons above and below it,
// and those buttons below the sequence, at the smallest, the first and the largest
// size of the window.
TEST_F(MutationWindow, EveryResultLineShowsAtEverySize)
{
    window.showWindow();
    calculate(QString("TGGTAA").repeated(20000));
    const QSize sizes[] = {window.minimumSize(), window.size(), window.maximumSize()};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
        const QWidget* content = window.contentArea();
        const auto box = [&](const char* name) {
            const QWidget* w = window.control(name);
            return QRect(w->mapTo(content, QPoint(0, 0)), w->size());
        };
        const QRect result = box("ST_Result");
        EXPECT_TRUE(content->rect().contains(result));
        EXPECT_GE(box("PB_UseTemplate").top(), box("EF_Sequence").bottom());
        EXPECT_GE(result.top(), box("PB_UseTemplate").bottom());
        EXPECT_LE(result.bottom(), box("PB_Calculate").top());
    }
}

TEST_F(MutationWindow, CopyPutsTheResultAsShown)
{
    window.control<QPushButton>("PB_Copy")->click();
    EXPECT_EQ(clipboard.text(), "");
    calculate("TGG");
    window.control<QPushButton>("PB_Copy")->click();
    EXPECT_EQ(clipboard.text(), fw::fromQt(result()));
    const std::string copied = clipboard.text();
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 8);
    // Editing the sequence leaves the result standing until the next Calculate.
    sequence()->setText("ATG");
    EXPECT_EQ(clipboard.text(), fw::fromQt(result()));
}

// The gate outlives every window of a test (they go in TearDown).
struct GatedMutationWindow : MutationWindow {
    CodonGate gate;
    void start(W& w, const QString& text)
    {
        w.setBeforeCodon(gate.step());
        w.control<EF_DNA_Sequence>("EF_Sequence")->setText(text);
        w.control<QPushButton>("PB_Calculate")->click();
    }
};

// The count runs on a thread of its own while the window's thread goes on;
// meanwhile Calculate is off and a second press starts nothing; its result shows
// when it ends.
TEST_F(GatedMutationWindow, CountRunsOffTheWindowsThreadAndRefusesASecondStart)
{
    auto* button = window.control<QPushButton>("PB_Calculate");
    gate.holdAt = 2;
    start(window, "TGGTGGTGGTG");  // three codons and a trailing piece
    ASSERT_TRUE(fw::RunEventsUntil([this] { return gate.held(); }, 60000));
    {
        const std::lock_guard<std::mutex> hold(gate.lock);
        EXPECT_NE(gate.thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(window.counting());
    EXPECT_FALSE(button->isEnabled());
    button->click();                               // disabled: nothing happens
    QMetaObject::invokeMethod(button, "clicked");  // as if it were not
    EXPECT_EQ(result(), "");                       // nothing shown before the end
    gate.release();
    ASSERT_TRUE(fw::RunEventsUntil([this] { return !window.counting(); }, 60000));
    EXPECT_EQ(gate.counts(), std::make_pair(4, 4));  // one count, every piece once
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(result(), resultText(57, 27, "47%", 6, "11%", 0, 21, "37%"));
    EXPECT_EQ(window.NumberOfChanges, 27);
}

// Closing the window in the middle of a long count stops it before its next codon
// and waits for its thread; so does deleting the window outright. Nothing of the
// stopped count shows afterwards.
TEST_F(GatedMutationWindow, ClosingTheWindowStopsTheCountAndWaitsForIt)
{
    const QString longText = QString("TGG").repeated(1000000);
    gate.holdAt = 2;
    QPointer<W> alive(&window);
    start(window, longText);
    ASSERT_TRUE(fw::RunEventsUntil([this] { return gate.held(); }, 60000));
    alive->close();
    EXPECT_EQ(gate.counts(), std::make_pair(2, 2));  // let go by the stop, and no further
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    const char* key = "Window_CalculateEffectOfSingleBaseMutations";
    EXPECT_NE(GlobalPreferences::prefs->root().child(key), nullptr);  // placement stored

    W& second = W::instance();
    QPointer<W> gone(&second);
    gate.reset(3);
    start(second, longText);
    ASSERT_TRUE(fw::RunEventsUntil([this] { return gate.held(); }, 60000));
    delete gone.data();
    EXPECT_EQ(gate.counts(), std::make_pair(3, 3));
    EXPECT_TRUE(gone.isNull());

    // A new window counts afresh, and the stopped counts' ends reach nothing.
    W& third = W::instance();
    third.control<EF_DNA_Sequence>("EF_Sequence")->setText("TGG");
    third.control<QPushButton>("PB_Calculate")->click();
    ASSERT_TRUE(fw::RunEventsUntil([&third] { return !third.counting(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(label(third, "ST_Result"), resultText(19, 9, "47%", 2, "11%", 0, 7, "37%"));
}

// Another alphabet in use, by whatever road it comes (here the preferences read
// again), ends a running count at once, as it ends a template check: Calculate
// is on again, the result line stands empty (the last result was of another
// count) and nothing of the ended count shows later. The next count runs.
TEST_F(GatedMutationWindow, AnAlphabetChangeEndsTheRunningCount)
{
    calculate("TGG");
    ASSERT_FALSE(result().isEmpty());
    gate.holdAt = 2;
    start(window, QString("TGG").repeated(1000));
    ASSERT_TRUE(fw::RunEventsUntil([this] { return gate.held(); }, 60000));
    GlobalPreferences::ChangeAlphabet([] { Bio_Module::AllowedDNAcharacters = "IUPAC"; });
    EXPECT_FALSE(window.counting());
    EXPECT_TRUE(window.control<QPushButton>("PB_Calculate")->isEnabled());
    EXPECT_EQ(result(), "");
    // The held codon is let go by the cancel; whatever the count still gives is dropped.
    ASSERT_TRUE(fw::RunEventsUntil([this] { return gate.counts().second == 2; }, 60000));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(result(), "");
    EXPECT_EQ(window.NumberOfChanges, 0);

    window.setBeforeCodon(nullptr);
    calculate("TGG");
    EXPECT_EQ(result(), resultText(19, 9, "47%", 2, "11%", 0, 7, "37%"));
}

// An error on the counting thread (memory running out) is reported on the
// window's thread as a message; the window stays and counts again.
TEST_F(GatedMutationWindow, AnErrorOfTheCountIsReportedAndTheWindowGoesOn)
{
    window.setBeforeCodon([](const fw::CancelToken&) { throw std::bad_alloc(); });
    calculate("TGGTGG");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("PB_Calculate"), std::string::npos)
        << dialogs.messages()[0];
    EXPECT_EQ(result(), "");
    EXPECT_TRUE(window.control<QPushButton>("PB_Calculate")->isEnabled());
    window.setBeforeCodon(nullptr);
    calculate("TGG");
    EXPECT_EQ(result(), resultText(19, 9, "47%", 2, "11%", 0, 7, "37%"));
}

// A key on the focused Calculate counts as a click does, and Calculate keeps the
// keyboard while it is off: no field takes it meanwhile, nor Copy beside it (which
// would replace the clipboard), and once the count has ended a second press counts
// again.
TEST_F(MutationWindow, CalculateCountsAndKeepsTheKeyboardForASecondPress)
{
    window.showWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    QWidget* field = sequence()->editor();
    auto* calculate = window.control<QPushButton>("PB_Calculate");
    QPointer<W> alive(&window);
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Space, "Space"}, {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"}};
    for (const auto& [key, name] : keys) {
        SCOPED_TRACE(name);
        const auto press = [this, key = key] {
            QTest::keyClick(window.windowHandle(), key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        };
        sequence()->setText(QString());
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, "TGG");
        for (int tab = 0; tab < 20 && QApplication::focusWidget() != calculate; ++tab)
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), calculate);
        QSignalSpy pressed(calculate, &QPushButton::clicked);
        press();
        EXPECT_EQ(pressed.count(), 1);
        // The window itself while it counts, Calculate again once it has.
        EXPECT_EQ(QApplication::focusWidget(),
                  window.counting() ? static_cast<QWidget*>(&window) : calculate);
        ASSERT_TRUE(fw::RunEventsUntil([this] { return !window.counting(); }, 60000));
        EXPECT_TRUE(result().startsWith(
            "Number of all possible single position changes in protein: 19"));
        EXPECT_EQ(QApplication::focusWidget(), calculate);
        press();
        EXPECT_EQ(pressed.count(), 2);
        ASSERT_TRUE(fw::RunEventsUntil([this] { return !window.counting(); }, 60000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(alive.isNull());
        EXPECT_EQ(clipboard.text(), "");
        EXPECT_EQ(sequence()->Text(), "TGG");
    }
}

TEST_F(MutationWindow, ReopensEmptyWhereItWasLeft)
{
    EXPECT_EQ(window.windowTitle(), "Calculate effect of single base mutations");
    calculate("TGG");
    window.showWindow();
    window.setBounds(QRect(90, 110, 600, 470));
    ASSERT_EQ(window.bounds(), QRect(90, 110, 600, 470));
    window.control<QPushButton>("PB_Close")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    W& again = W::instance();
    again.showWindow();  // as the menu command does
    EXPECT_EQ(again.bounds(), QRect(90, 110, 600, 470));
    EXPECT_EQ(again.control<EF_DNA_Sequence>("EF_Sequence")->Text(), "");
    EXPECT_EQ(label(again, "ST_Result"), "");
    EXPECT_EQ(again.NumberOfChanges, 0);
}

// The window's form of the mutant list: the caller's array, replaced whole.
TEST(MutationWindowCodons, MutantListComesBackWithNineEntries)
{
    std::vector<std::string> mutants = {"left", "over"};
    W::PossibleSingleBaseMutations(mutants, "AUG");
    EXPECT_EQ(mutants, std::vector<std::string>(9));
    mutants.assign(12, "x");
    W::PossibleSingleBaseMutations(mutants, "ATG");
    EXPECT_EQ(mutants.size(), 9u);
    EXPECT_EQ(mutants[0], "ATA");
}

TEST_F(MutationWindow, ButtonsExplainThemselvesOnTheHelpLine)
{
    auto* help = window.control<QLabel>("NoSBM_HelpText");
    const std::pair<const char*, const char*> rows[] = {
        {"PB_Calculate", "Click to calculate"},
        {"PB_Close", "Click to close this window"},
        {"PB_Copy", "Click here to copy the result to the clipboard"},
    };
    for (const auto& [name, text] : rows) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(window.control(name), &enter);
        EXPECT_EQ(help->text(), text);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window.control(name), &leave);
        EXPECT_EQ(help->text(), "");
    }
}

}  // namespace
