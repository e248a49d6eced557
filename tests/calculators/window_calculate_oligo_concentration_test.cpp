#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>

#include "calculator_window_fixture.h"
#include "calculators/oligo_concentration.h"
#include "calculators/window_calculate_oligo_concentration.h"
#include "controls/edit_field.h"
#include "framework/convert.h"
#include "menubar_resources/menu_item_accessors.h"
#include "menubar_resources/menubar1.h"
#include "support/window_fit.h"

namespace {

using calculatortest::CalculatorWindowTest;

struct ConcentrationWindow : CalculatorWindowTest {
    // The sequence field asks the Edit menu whether to speak typed keys.
    ConcentrationWindow() { MenuBar1(); }
    Window_CalculateOligoConcentration& window = Window_CalculateOligoConcentration::instance();

    MW_EditField* field(const char* name) { return window.control<MW_EditField>(name); }
    QString label(const char* name) { return CalculatorWindowTest::label(window, name); }
    QStringList results()
    {
        return {label("ST_DilutionFactor"), label("ST_Ext_Coeff"), label("ST_MolecularWeight"),
                label("ST_nmol_in_stock"), label("ST_Concentration_µM"),
                label("ST_Concentration_µg_per_ml")};
    }
    static QStringList expected(const OligoConcentration::Input& input)
    {
        const auto t = OligoConcentration::ResultTexts(OligoConcentration::Calculate(input));
        QStringList list;
        for (const std::string* s : {&t.dilutionFactor, &t.extinctionCoefficient,
                                     &t.molecularWeight, &t.nmolInStock, &t.micromolar,
                                     &t.microgramsPerMicrolitre})
            list << fw::toQt(*s);
        return list;
    }
};

const QStringList kCaptions = {"Dilution factor: ",
                               "Molar Extinction Coefficient ε [l / cm * mol]:",
                               "Molecular Weight [g/mol]:",
                               "nmol in stock:",
                               "Concentration of Stock [µM]:",
                               "Concentration of Stock [µg/µl]:"};

TEST_F(ConcentrationWindow, FreshWindowHoldsTheDefaultsAndComputesNothing)
{
    EXPECT_EQ(window.windowTitle(), "Calculate oligo concentration");
    EXPECT_EQ(field("EF_Total_Volume_of_Stock")->Text(), "100");
    EXPECT_EQ(field("EF_Vol_Stock")->Text(), "10");
    EXPECT_EQ(field("EF_TE")->Text(), "990");
    EXPECT_EQ(field("EF_OD")->Text(), "1");
    EXPECT_EQ(field("EF_Sequence")->Text(), "");
    EXPECT_TRUE(field("EF_Sequence")->MultiLine());
    EXPECT_EQ(label("ST_OligoName"), "Oligo Name");
    EXPECT_FALSE(window.control<QCheckBox>("CB_AutoUpdate")->isChecked());
    EXPECT_EQ(label("ST_HelpText"), "");
    EXPECT_EQ(results(), kCaptions);

    type(field("EF_Sequence")->editor(), "ACGT");  // typing does not calculate
    EXPECT_EQ(results(), kCaptions);
}

TEST_F(ConcentrationWindow, CalculateReadsTheTypedInputs)
{
    window.showWindow();
    type(field("EF_Sequence")->editor(), "acgt tgca");
    QTest::keyClick(field("EF_Sequence")->editor(), Qt::Key_Return);
    QTest::keyClicks(field("EF_Sequence")->editor(), "GGCC");
    type(field("EF_OD")->editor(), "0.5");
    type(field("EF_Vol_Stock")->editor(), "5");
    QTest::mouseClick(window.control<QPushButton>("PB_Calculate"), Qt::LeftButton);
    EXPECT_EQ(results(), expected({"acgttgcaGGCC", 100, 5, 990, 0.5}));
    EXPECT_EQ(label("ST_DilutionFactor"), "Dilution factor: 199x");
    EXPECT_EQ(field("EF_Sequence")->Text(), "acgt tgca\nGGCC");  // left as typed

    // Return in a value field presses "calculate"; in the sequence it starts a line.
    type(field("EF_OD")->editor(), "1");
    QTest::keyClick(field("EF_OD")->editor(), Qt::Key_Return);
    EXPECT_EQ(results(), expected({"acgttgcaGGCC", 100, 5, 990, 1}));
    type(field("EF_OD")->editor(), "2");
    QTest::keyClick(field("EF_Sequence")->editor(), Qt::Key_Return);
    EXPECT_EQ(results(), expected({"acgttgcaGGCC", 100, 5, 990, 1}));

    // A decimal comma is read as the decimal mark, not as the end of the number.
    type(field("EF_OD")->editor(), "0,5");
    QTest::mouseClick(window.control<QPushButton>("PB_Calculate"), Qt::LeftButton);
    EXPECT_EQ(results(), expected({"acgttgcaGGCC", 100, 5, 990, 0.5}));
}

TEST_F(ConcentrationWindow, StockVolumeOfZeroStaysUsable)
{
    type(field("EF_Sequence")->editor(), "ACGTACGT");
    type(field("EF_Vol_Stock")->editor(), "0");
    window.DoCalculation();
    EXPECT_EQ(label("ST_DilutionFactor"), "Dilution factor: infx");
    EXPECT_EQ(label("ST_Concentration_µM"), "Concentration of Stock [µM]:  inf");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

TEST_F(ConcentrationWindow, HelpLineShowsTheEnteredControlsTextAndEmptiesOnLeaving)
{
    QLabel* help = window.control<QLabel>("ST_HelpText");
    const auto enter = [this](const char* name) {
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(window.control(name), &e);
    };
    enter("ST_nmol_in_stock");
    EXPECT_EQ(help->text(), "OD260 = ε260 * Oligo Concentration");
    enter("EF_Vol_Stock");  // no help of its own: the line stays
    EXPECT_EQ(help->text(), "OD260 = ε260 * Oligo Concentration");
    enter("PB_Calculate");
    const QStringList lines = help->text().split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[1], "Calculate according to the Beer-Lambert law: ");
    EXPECT_EQ(lines[8], "     l = path length [cm], typically 1 cm");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.control("PB_Calculate"), &leave);
    EXPECT_EQ(help->text(), "");
    enter("ST_Ext_Coeff");
    EXPECT_EQ(help->text().split('\n').size(), 3);
    enter("ST_MolecularWeight");
    EXPECT_EQ(help->text(), "");
}

// Each help text shows whole, the longest (Calculate's nine lines) included, and
// so do results of many digits.
TEST_F(ConcentrationWindow, HelpTextsAndResultsFitTheWindow)
{
    window.showWindow();
    field("EF_Sequence")->setText(QString("ACGTTGCA").repeated(40));
    field("EF_OD")->setText("12345.678");
    window.control<QPushButton>("PB_Calculate")->click();
    for (const char* name : {"ST_nmol_in_stock", "ST_Ext_Coeff", "ST_OD", "PB_Calculate",
                             "CB_AutoUpdate", "EF_Sequence"}) {
        SCOPED_TRACE(name);
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(window.control(name), &e);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
    }
}

TEST_F(ConcentrationWindow, EnablesTheEditItemsItsFieldsAnswer)
{
    QAction* items[] = {Edit_AllLowerCase(), Edit_AllUpperCase(), Edit_SelectAll(),
                        Edit_ReadBack()};
    for (QAction* item : items) {
        ASSERT_NE(item, nullptr);
        item->setEnabled(false);
    }
    window.Event_EnableMenuItems();
    for (QAction* item : items) EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(ConcentrationWindow, ClosingKeepsTheGeometryAndForgetsTheInputs)
{
    window.showWindow();
    type(field("EF_OD")->editor(), "3");
    window.setWindowTitle("moved by the user");
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Window_CalculateOligoConcentration::existing(), nullptr);
    auto& again = Window_CalculateOligoConcentration::instance();
    EXPECT_EQ(again.windowTitle(), "moved by the user");
    EXPECT_EQ(again.control<MW_EditField>("EF_OD")->Text(), "1");
}

}  // namespace
