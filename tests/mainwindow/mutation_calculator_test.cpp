#include <gtest/gtest.h>

#include <QPushButton>

#include "calculators/mutation_window_fixture.h"
#include "controls/edit_field.h"
#include "framework/core/styled_text.h"
#include "mainwindow/window_strandwright.h"

namespace {

using calculatortest::MutationWindow;

}  // namespace

TEST_F(MutationWindow, TakesTheMainWindowsTemplateOrProduct)
{
    Window_Strandwright& main = Window_Strandwright::instance();
    auto* mainTemplate = main.control<MW_EditField>("EF_Sequence");
    auto* product = main.control<MW_EditField>("EF_PCR_Product");
    mainTemplate->setText("ATGTGG");
    fw::StyledText marked;  // primers in colour
    fw::TextStyle blue, red;
    blue.color = 0x0000FF;
    red.color = 0xFF0000;
    marked.append("AAA", blue);
    marked.append("CCC");
    marked.append("A", red);
    product->setStyledText(marked);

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
    window.control<QPushButton>("PB_Calculate")->click();
    ASSERT_TRUE(fw::RunEventsUntil([this] { return !window.counting(); }, 60000));
    EXPECT_TRUE(result().startsWith(
        "Number of all possible single position changes in protein: 19\n\n"
        "Single nucleotide mutations leading to changes in protein: 9  (47%)"))
        << result().toStdString();
}
