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
