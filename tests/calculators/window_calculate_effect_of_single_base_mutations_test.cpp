#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <functional>

#include "calculators/mutation_window_fixture.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "controls/dna_sequence_field.h"
#include "framework/convert.h"
#include "framework/core/yield.h"
#include "science/dna_text.h"
#include "support/window_fit.h"

namespace {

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

// The count yields after every codon; meanwhile Calculate is off and a second
// press starts nothing.
TEST_F(MutationWindow, CountYieldsPerCodonAndRefusesASecondStart)
{
    auto* button = window.control<QPushButton>("PB_Calculate");
    int yields = 0;
    onEveryYield([&] {
        ++yields;
        EXPECT_TRUE(window.counting());
        EXPECT_FALSE(button->isEnabled());
        button->click();  // disabled: nothing happens
        QMetaObject::invokeMethod(button, "clicked");  // as if it were not
    });
    calculate("TGGTGGTGGTG");  // three codons and a trailing piece
    EXPECT_EQ(yields, 4);
    EXPECT_FALSE(window.counting());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(result(), resultText(57, 27, "47%", 6, "11%", 0, 21, "37%"));
}

TEST_F(MutationWindow, ClosingTheWindowStopsTheCount)
{
    int yields = 0;
    QPointer<W> alive(&window);
    onEveryYield([&] {
        if (++yields == 2) alive->close();
    });
    calculate("TGGTGGTGGTGG");
    EXPECT_EQ(yields, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    const char* key = "Window_CalculateEffectOfSingleBaseMutations";
    EXPECT_NE(GlobalPreferences::prefs->root().child(key), nullptr);  // placement stored

    // A window deleted outright in the middle of a count is left alone as well.
    W& second = W::instance();
    QPointer<W> gone(&second);
    yields = 0;
    onEveryYield([&] {
        if (++yields == 1) delete gone.data();
    });
    second.control<EF_DNA_Sequence>("EF_Sequence")->setText("TGGTGGTGG");
    second.control<QPushButton>("PB_Calculate")->click();
    EXPECT_EQ(yields, 1);
    EXPECT_TRUE(gone.isNull());
}

// Return calculates; it never closes the window on the sequence just typed.
TEST_F(MutationWindow, ReturnCalculatesAndKeepsTheSequence)
{
    window.showWindow();
    QApplication::setActiveWindow(&window);
    sequence()->setText("TGG");
    QPointer<W> alive(&window);
    for (const char* focus : {"PB_Copy", "PB_UseTemplate"}) {
        window.control(focus)->setFocus();
        QTest::keyClick(window.control(focus), Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(alive.isNull()) << focus;
        EXPECT_TRUE(result().startsWith(
            "Number of all possible single position changes in protein: 19"));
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
