#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <memory>
#include <string>

#include "calculators/mutation_window_fixture.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "controls/edit_field.h"
#include "controls/sequence_view.h"
#include "framework/core/styled_text.h"
#include "mainwindow/window_strandwright.h"
#include "menubar_resources/menubar1.h"
#include "preferences/sequence_menu_item.h"
#include "support/text_work_of.h"

namespace {

using calculatortest::MutationWindow;

// The first two lines of the result for TGG: 19 possible changes, 9 of them changes.
const QString kTggCounted =
    QStringLiteral("Number of all possible single position changes in protein: 19\n\n"
                   "Single nucleotide mutations leading to changes in protein: 9  (47%)");

// The result for TGG read `codons` times: each has 19 possible changes, 9 of them
// changes, 2 of those to STOP and 7 to another amino acid.
QString tggCounted(qint64 codons)
{
    return QStringLiteral(
               "Number of all possible single position changes in protein: %1\n\n"
               "Single nucleotide mutations leading to changes in protein: %2  (47%)\n\n"
               "Single nucleotide mutations leading to STOP codon: %3  (11%)\n\n"
               "Single nucleotide mutations leading to loss of a STOP codon: 0\n\n"
               "Single nucleotide mutations leading to single amino acid change in protein: "
               "%4  (37%)")
        .arg(19 * codons)
        .arg(9 * codons)
        .arg(2 * codons)
        .arg(7 * codons);
}

using testsupport::kWorkInSight;
using testsupport::textWorkOf;

}  // namespace

// A genome of 200 Mb handed to the calculator: "use Template" shares the
// template's text, Calculate counts it off the window's thread from its first
// moment, and a key typed into the template meanwhile changes the template alone:
// none of them copies or reads the genome on the window's thread
// (bench_genome_hand_over times them).
// The count reads TGG 66,666,666 times (and two letters more).
TEST_F(MutationWindow, AGenomeHandedToTheCalculatorHoldsNeitherWindow)
{
    constexpr qsizetype kGenome = 200'000'000;
    Window_Strandwright& main = Window_Strandwright::instance();
    auto* mainTemplate = main.control<EF_DNA_Sequence>("EF_Sequence");
    {
        QString genome(kGenome, Qt::Uninitialized);
        QChar* at = genome.data();
        for (qsizetype i = 0; i < kGenome; ++i) *at++ = QLatin1Char("TGG"[i % 3]);
        mainTemplate->setText(genome);
    }
    window.showWindow();

    qsizetype work = textWorkOf([&] { window.control<QPushButton>("PB_UseTemplate")->click(); });
    EXPECT_LT(work, kWorkInSight) << "use Template handled " << work << " characters";
    const SequenceDocument& handed = sequence()->sequenceView()->document();
    ASSERT_EQ(handed.size(), kGenome);
    EXPECT_EQ(handed.mid(kGenome - 5, 5), QStringLiteral("TGGTG"));

    work = textWorkOf([&] { window.control<QPushButton>("PB_Calculate")->click(); });
    EXPECT_LT(work, kWorkInSight) << "Calculate handled " << work << " characters";
    EXPECT_TRUE(window.counting());

    mainTemplate->sequenceView()->setSelection(0, 0);
    work = textWorkOf([&] { QTest::keyClick(mainTemplate->sequenceView(), Qt::Key_A); });
    EXPECT_LT(work, kWorkInSight) << "a key handled " << work << " characters";
    EXPECT_EQ(mainTemplate->sequenceView()->document().mid(0, 4), QStringLiteral("aTGG"));
    EXPECT_EQ(handed.mid(0, 4), QStringLiteral("TGGT"));

    ASSERT_TRUE(fw::RunEventsUntil([this] { return !window.counting(); }, 120000));
    EXPECT_EQ(result(), tggCounted(66'666'666));
}

// A PCR product of 50 Mb handed to the calculator: "use PCR Product" shares the
// product as the main window shows it (its bases read where they lie), and
// neither the click nor Calculate reads more of it on the window's thread than
// the rows in sight; the count reads it all on its worker. TGG 16,666,667 times.
TEST_F(MutationWindow, ALongPcrProductHandedToTheCalculatorIsReadOnlyByTheCount)
{
    constexpr qsizetype kCodons = 16'666'667;
    constexpr qsizetype kInSight = qsizetype{1} << 20;  // far more than a window's rows
    const auto bases = std::make_shared<const std::string>([] {
        std::string s(static_cast<std::size_t>(3 * kCodons), 'T');
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = "TGG"[i % 3];
        return s;
    }());
    qsizetype readHere = 0;  // characters of the product read on the window's thread
    SequenceDocument::Run middle{3 * kCodons - 3, {}, {}, true, bases->data(), 0};
    middle.write = [bases, &readHere](qsizetype from, qsizetype count, QChar* out) {
        if (QThread::currentThread() == qApp->thread()) readHere += count;
        for (qsizetype i = 0; i < count; ++i)
            out[i] = QLatin1Char((*bases)[static_cast<std::size_t>(from + 3 + i)]);
    };
    fw::TextStyle blue;
    blue.color = 0x0000FF;
    auto* product = Window_Strandwright::instance().control<MW_EditField>("EF_PCR_Product");
    product->sequenceView()->setRuns({SequenceDocument::textRun("TGG", blue), middle});
    window.showWindow();
    readHere = 0;

    qsizetype work =
        textWorkOf([&] { window.control<QPushButton>("PB_UsePCRproduct")->click(); });
    EXPECT_LT(work, kWorkInSight) << "use PCR Product handled " << work << " characters";
    const SequenceDocument& handed = sequence()->sequenceView()->document();
    ASSERT_EQ(handed.size(), 3 * kCodons);
    EXPECT_EQ(handed.mid(3 * kCodons - 5, 5), QStringLiteral("GGTGG"));

    work = textWorkOf([&] { window.control<QPushButton>("PB_Calculate")->click(); });
    EXPECT_LT(work, kWorkInSight) << "Calculate handled " << work << " characters";
    EXPECT_TRUE(window.counting());
    EXPECT_LT(readHere, kInSight) << "read on the window's thread";

    ASSERT_TRUE(fw::RunEventsUntil([this] { return !window.counting(); }, 120000));
    EXPECT_EQ(result(), tggCounted(kCodons));
}

TEST_F(MutationWindow, TakesTheMainWindowsTemplateOrProduct)
{
    Window_Strandwright& main = Window_Strandwright::instance();
    auto* mainTemplate = main.control<MW_EditField>("EF_Sequence");
    auto* product = main.control<MW_EditField>("EF_PCR_Product");
    mainTemplate->setText("ATGTGG");
    fw::TextStyle blue, red;  // primers in colour
    blue.color = 0x0000FF;
    red.color = 0xFF0000;
    product->sequenceView()->setRuns({SequenceDocument::textRun("AAA", blue),
                                      SequenceDocument::textRun("CCC"),
                                      SequenceDocument::textRun("A", red)});

    calculate("TGG");
    const QString before = result();
    window.control<QPushButton>("PB_UseTemplate")->click();
    EXPECT_EQ(sequence()->Text(), "ATGTGG");
    window.control<QPushButton>("PB_UsePCRproduct")->click();
    EXPECT_EQ(sequence()->Text(), "AAACCCA");
    mainTemplate->setText(QString());
    window.control<QPushButton>("PB_UseTemplate")->click();
    EXPECT_EQ(sequence()->Text(), "");  // the whole field, also with an empty template
    EXPECT_EQ(result(), before);        // nothing recalculated
}

// The template as the user put it in, a FASTA header included: the count reads
// its sequence, TGG alone (19 possible changes, 9 of them changes).
TEST_F(MutationWindow, CountsTheTemplatesSequenceWithoutItsHeader)
{
    Window_Strandwright& main = Window_Strandwright::instance();
    main.control<MW_EditField>("EF_Sequence")->setText(">CAT gene\nTGG");
    window.control<QPushButton>("PB_UseTemplate")->click();
    EXPECT_EQ(sequence()->Text(), ">CAT gene\nTGG");
    pressCalculate();
    EXPECT_TRUE(result().startsWith(kTggCounted)) << result().toStdString();
}

// A stored template chosen from the Sequences menu goes into each calculator as
// typed, header and all; each counts the bases alone: TGG (19 possible changes,
// 9 of them changes) and ACGT five times (ε 198,700, MW 6,117.02).
TEST_F(MutationWindow, AStoredTemplateFromTheSequencesMenuCountsWithoutItsHeader)
{
    MenuBar1();  // the concentration calculator's field asks the Edit menu
    SequenceMenuItem codon(QStringLiteral("codon"), QStringLiteral(">CAT gene\nTGG"));
    window.showWindow();
    codon.trigger();
    ASSERT_EQ(sequence()->Text(), ">CAT gene\nTGG");
    pressCalculate();
    EXPECT_TRUE(result().startsWith(kTggCounted)) << result().toStdString();

    auto& concentration = Window_CalculateOligoConcentration::instance();
    SequenceMenuItem oligo(QStringLiteral("oligo"),
                           QStringLiteral(">oligo AT\nACGTACGTACGTACGTACGT"));
    concentration.showWindow();
    oligo.trigger();
    ASSERT_EQ(concentration.control<MW_EditField>("EF_Sequence")->Text(),
              ">oligo AT\nACGTACGTACGTACGTACGT");
    concentration.control<QPushButton>("PB_Calculate")->click();
    EXPECT_EQ(label(concentration, "ST_Ext_Coeff").toStdString(),
              "Molar Extinction Coefficient ε [l / cm * mol]:  198,700");
    EXPECT_EQ(label(concentration, "ST_MolecularWeight").toStdString(),
              "Molecular Weight [g/mol]:  6,117.02");
}
