#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "calculators/mutation_window_fixture.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "controls/edit_field.h"
#include "controls/sequence_view.h"
#include "framework/core/styled_text.h"
#include "mainwindow/window_strandwright.h"
#include "menubar_resources/menubar1.h"
#include "preferences/sequence_menu_item.h"

namespace {

using calculatortest::MutationWindow;

// The first two lines of the result for TGG: 19 possible changes, 9 of them changes.
const QString kTggCounted =
    QStringLiteral("Number of all possible single position changes in protein: 19\n\n"
                   "Single nucleotide mutations leading to changes in protein: 9  (47%)");

}  // namespace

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
