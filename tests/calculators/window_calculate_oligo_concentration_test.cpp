/*
 * Tests for the oligo concentration calculator window, driven through typed keys, Return and
 * clicks on PB_Calculate. The six result labels are compared with texts built by calling
 * OligoConcentration::Calculate and ResultTexts directly on the same inputs, so most checks follow
 * the calculation instead of fixed figures. The ConcentrationWindow fixture takes the window
 * singleton and calls MenuBar1(), and every control is looked up by its object name. The tests
 * cover the defaults, how the sequence text is read, the reasons shown in place of figures for
 * impossible or unreadable inputs, the help line, layout fit, Edit menu enabling and what survives
 * closing.
 */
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
#include "science/dna_text.h"
#include "support/window_fit.h"

namespace {

using calculatortest::CalculatorWindowTest;

// Fixture giving each test the window singleton plus lookups of its fields, labels and the six
// result lines.
struct ConcentrationWindow : CalculatorWindowTest {
    // The sequence field asks the Edit menu whether to speak typed keys.
    ConcentrationWindow() { MenuBar1(); }
    // Bound once per test. After the window is closed and deleted, a test must call instance()
    // again, as ClosingKeepsTheGeometryAndForgetsTheInputs does, instead of reusing this
    // reference.
    Window_CalculateOligoConcentration& window = Window_CalculateOligoConcentration::instance();

    // Looks up an edit field by object name; the name must exist in the window for the pointer to
    // be usable.
    MW_EditField* field(const char* name) { return window.control<MW_EditField>(name); }
    QString label(const char* name) { return CalculatorWindowTest::label(window, name); }
    // The result labels in display order. This order must match kCaptions and the list built by
    // expected().
    QStringList results()
    {
        return {label("ST_DilutionFactor"), label("ST_Ext_Coeff"), label("ST_MolecularWeight"),
                label("ST_nmol_in_stock"), label("ST_Concentration_µM"),
                label("ST_Concentration_µg_per_ml")};
    }
    // The six lines for these inputs, each field holding a number.
    static QStringList expected(const std::string& sequence, double total, double stock, double te,
                                double od)
    {
        // Marks each value as a field that held a readable number, which is what a typed plain
        // number becomes.
        const auto number = [](double value) {
            return fw::TypedNumber{fw::TypedNumber::Kind::Number, value};
        };
        const OligoConcentration::Input input{sequence, number(total), number(stock), number(te),
                                              number(od)};
        // Formats the calculation's result into the same texts the window writes into its labels.
        const auto t = OligoConcentration::ResultTexts(OligoConcentration::Calculate(input));
        QStringList list;
        // Same order as results(): dilution, coefficient, weight, nmol, µM, µg per µl.
        for (const std::string* s : {&t.dilutionFactor, &t.extinctionCoefficient,
                                     &t.molecularWeight, &t.nmolInStock, &t.micromolar,
                                     &t.microgramsPerMicrolitre})
            list << fw::toQt(*s);
        return list;
    }
};

// The bare captions that the result labels show before any calculation. Only the dilution caption
// ends in a space, which is why reasons after it follow a single space.
const QStringList kCaptions = {"Dilution factor: ",
                               "Molar Extinction Coefficient ε [l / cm * mol]:",
                               "Molecular Weight [g/mol]:",
                               "nmol in stock:",
                               "Concentration of Stock [µM]:",
                               "Concentration of Stock [µg/µl]:"};

// A new window shows the default volumes and OD with an empty multi-line sequence, and the result
// lines hold only their captions.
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

    // CB_AutoUpdate is unchecked, so typing a sequence alone leaves the captions bare.
    type(field("EF_Sequence")->editor(), "ACGT");  // typing does not calculate
    EXPECT_EQ(results(), kCaptions);
}

// The sequence typed here spans two lines and contains a space. The calculation must see only the
// letters, with their case kept, while the field keeps the text as typed.
TEST_F(ConcentrationWindow, CalculateReadsTheTypedInputs)
{
    window.showWindow();
    // type() replaces the field's text; the Return and keyClicks below then add a new line and
    // more bases to it.
    type(field("EF_Sequence")->editor(), "acgt tgca");
    QTest::keyClick(field("EF_Sequence")->editor(), Qt::Key_Return);
    QTest::keyClicks(field("EF_Sequence")->editor(), "GGCC");
    type(field("EF_OD")->editor(), "0.5");
    type(field("EF_Vol_Stock")->editor(), "5");
    QTest::mouseClick(window.control<QPushButton>("PB_Calculate"), Qt::LeftButton);
    // Space and line break are dropped before calculating: "acgt tgca\nGGCC" is read as
    // "acgttgcaGGCC".
    EXPECT_EQ(results(), expected("acgttgcaGGCC", 100, 5, 990, 0.5));
    // 199 matches (5 µl stock + 990 µl TE) / 5 µl stock.
    EXPECT_EQ(label("ST_DilutionFactor"), "Dilution factor: 199x");
    EXPECT_EQ(field("EF_Sequence")->Text(), "acgt tgca\nGGCC");  // left as typed

    // Return in a value field presses "calculate"; in the sequence it starts a line.
    type(field("EF_OD")->editor(), "1");
    // Return in the OD field recalculates, so the results now use OD 1.
    QTest::keyClick(field("EF_OD")->editor(), Qt::Key_Return);
    EXPECT_EQ(results(), expected("acgttgcaGGCC", 100, 5, 990, 1));
    type(field("EF_OD")->editor(), "2");
    // OD now holds 2, but Return goes to the sequence field, so the results keep the OD 1 figures.
    QTest::keyClick(field("EF_Sequence")->editor(), Qt::Key_Return);
    EXPECT_EQ(results(), expected("acgttgcaGGCC", 100, 5, 990, 1));

    // A decimal comma is read as the decimal mark, not as the end of the number.
    type(field("EF_OD")->editor(), "0,5");
    // "0,5" must give the same results as OD 0.5, not OD 0 and not OD 5.
    QTest::mouseClick(window.control<QPushButton>("PB_Calculate"), Qt::LeftButton);
    EXPECT_EQ(results(), expected("acgttgcaGGCC", 100, 5, 990, 0.5));
}

// The sequence is read as the template reader reads a text (header lines and
// position labels are no bases), then by the alphabet in use: the figures are
// those of the bases alone, ACGT five times (ε 198,700 l/(mol·cm), MW 6,117.02).
TEST_F(ConcentrationWindow, ReadsTheSequenceWithoutHeadersOrLabels)
{
    // Each row gives the same twenty bases wrapped in another text layout. The letters A and T in
    // headers and comments, and the position numbers, must not count.
    window.showWindow();
    // The expected lines for ACGT five times. They are the same for every row.
    const QString coefficient = "Molar Extinction Coefficient ε [l / cm * mol]:  198,700";
    const QString weight = "Molecular Weight [g/mol]:  6,117.02";
    // Rows pair an alphabet with a text: a bare sequence, a ">" header line, a numbered block
    // between "ORIGIN" and "//", an "SQ" block with a trailing count, and a ";" comment line.
    const struct {
        const char* alphabet;
        const char* text;
    } rows[] = {
        {"GATC", "ACGTACGTACGTACGTACGT"},
        {"GATC", ">oligo AT\nACGTACGTACGTACGTACGT"},
        {"IUPAC", ">oligo AT\nACGTACGTACGTACGTACGT"},
        {"GATC", "ORIGIN\n        1 acgtacgtac gtacgtacgt\n//"},
        {"extendedIUPAC", "SQ   Sequence 20 BP;\n     ACGTACGTAC GTACGTACGT        20\n//"},
        {"GATC", ";note CAT\nACGTACGTAC\nGTACGTACGT"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.alphabet) + " " + row.text);
        // A program-wide setting. It is set back to "GATC" after the loop so that later tests see
        // the usual alphabet.
        Bio_Module::AllowedDNAcharacters = row.alphabet;
        // setText fills the field directly, without keystrokes.
        field("EF_Sequence")->setText(QString::fromLatin1(row.text));
        window.control<QPushButton>("PB_Calculate")->click();
        EXPECT_EQ(label("ST_Ext_Coeff"), coefficient);
        EXPECT_EQ(label("ST_MolecularWeight"), weight);
        EXPECT_EQ(field("EF_Sequence")->Text(), QString::fromLatin1(row.text));  // as typed
    }
    Bio_Module::AllowedDNAcharacters = "GATC";
}

// An input that makes a result meaningless gives no figure there: the line says
// why, and the lines that do not depend on it keep their figures.
TEST_F(ConcentrationWindow, ImpossibleInputsSayWhyInPlaceOfAFigure)
{
    // Each row types all five inputs and gives, per group of result lines, the reason expected in
    // place of a figure, or "" where a figure must appear.
    window.showWindow();
    const QString seq = "needs a DNA sequence";
    const QString stock = "needs a stock volume above 0";
    // The what column only names the row in the trace. The last four columns are the expected
    // reasons: dilution, sequence-based values, concentrations, and nmol in stock.
    const struct {
        const char* what;
        const char* sequence;
        const char* stockVolume;
        const char* te;
        const char* od;
        const char* total;
        // dilution, coefficient and weight, concentrations, amount; "" a figure
        QString dilution, sequenceValues, concentrations, amount;
    } rows[] = {
        {"all given", "ACGTACGT", "10", "990", "1", "100", "", "", "", ""},
        {"negative OD", "ACGTACGT", "10", "990", "-3", "100", "", "", "needs an OD of 0 or more",
         "needs an OD of 0 or more"},
        {"no sequence", "", "10", "990", "1", "100", "", seq, seq, seq},
        {"no DNA letter", "xyz 123", "10", "990", "1", "100", "", seq, seq, seq},
        {"mix volume 0", "ACGTACGT", "0", "990", "1", "100", stock, "", stock, stock},
        {"negative stock", "ACGTACGT", "-1", "990", "1", "100", stock, "", stock, stock},
        {"negative TE", "ACGTACGT", "10", "-5", "1", "100", "needs a TE volume of 0 or more", "",
         "needs a TE volume of 0 or more", "needs a TE volume of 0 or more"},
        {"negative total", "ACGTACGT", "10", "990", "1", "-1", "", "", "",
         "needs a total volume of 0 or more"},
        {"OD out of range", "ACGTACGT", "10", "990", "1e309", "100", "", "", "out of range",
         "out of range"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        type(field("EF_Sequence")->editor(), row.sequence);
        type(field("EF_Vol_Stock")->editor(), row.stockVolume);
        type(field("EF_TE")->editor(), row.te);
        type(field("EF_OD")->editor(), row.od);
        type(field("EF_Total_Volume_of_Stock")->editor(), row.total);
        QTest::mouseClick(window.control<QPushButton>("PB_Calculate"), Qt::LeftButton);
        const QStringList shown = results();
        // Spreads the four reason columns over the six lines: coefficient and weight both depend
        // on the sequence, nmol in stock on the amount, and both concentration lines share one
        // reason.
        const QString why[] = {row.dilution,       row.sequenceValues, row.sequenceValues,
                               row.amount,         row.concentrations, row.concentrations};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(shown[i].toStdString());
            // A figure ends in a digit, or in 'x' for the dilution factor such as "199x".
            if (why[i].isEmpty()) EXPECT_TRUE(shown[i].back().isDigit() || shown[i].back() == 'x');
            else EXPECT_TRUE(shown[i].endsWith(":  " + why[i]) || shown[i].endsWith(": " + why[i]));
            // No overflow or zero division may leak through as an infinite or NaN text.
            EXPECT_FALSE(shown[i].contains("inf") || shown[i].contains("nan"));
        }
        // Lets the layout settle before fitProblems checks the window, which is expected to report
        // nothing.
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
    }
    // No row may open a message dialog; every problem is shown in the result lines.
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

// A text that is no number says so under its field, and the results that need it
// say what they need; a number a double cannot hold, or a result too large to
// show, says "out of range". No result comes from the number at a text's start.
TEST_F(ConcentrationWindow, TextsThatAreNoNumbersSaySoAndGiveNoFigure)
{
    // Each row starts from the default inputs and changes one field. The hint label beside that
    // field and one result line are checked.
    window.showWindow();
    const std::string sequence = "ACGTACGTAC";
    const struct {
        const char* field;
        const char* text;
        // The hint counts only while its label is visible in the window.
        QString hint;  // empty: none shown
        // Index into results(): 0 dilution, 3 nmol in stock, 4 µM.
        int line;      // of results()
        QString shown;
    } rows[] = {
        {"EF_OD", "abc", "not a number", 3, "nmol in stock:  needs an OD"},
        {"EF_OD", "12/03/2024", "not a number", 4, "Concentration of Stock [µM]:  needs an OD"},
        {"EF_OD", "inf", "not a number", 3, "nmol in stock:  needs an OD"},
        {"EF_OD", "nan", "not a number", 3, "nmol in stock:  needs an OD"},
        {"EF_OD", "1e309", "out of range", 3, "nmol in stock:  out of range"},
        {"EF_OD", "-1", "below 0", 3, "nmol in stock:  needs an OD of 0 or more"},
        {"EF_OD", " 0,5 ", "", 4, expected(sequence, 100, 10, 990, 0.5)[4]},
        {"EF_Vol_Stock", "inf", "not a number", 0, "Dilution factor: needs a stock volume"},
        {"EF_Vol_Stock", "", "", 0, "Dilution factor: needs a stock volume"},
        {"EF_TE", "990 µl", "not a number", 0, "Dilution factor: needs a TE volume"},
        {"EF_TE", "1e20", "", 0, "Dilution factor: out of range"},
        {"EF_Total_Volume_of_Stock", "abc", "not a number", 3,
         "nmol in stock:  needs a total volume"},
        {"EF_Total_Volume_of_Stock", "1e309", "out of range", 3, "nmol in stock:  out of range"},
        {"EF_Total_Volume_of_Stock", "1e300", "", 3, "nmol in stock:  out of range"},
        // A text that reads as two numbers is refused, naming both; a figure the
        // window writes reads back as that figure.
        {"EF_Total_Volume_of_Stock", "1,000", "could be 1 or 1000", 3,
         "nmol in stock:  needs a total volume"},
        {"EF_Total_Volume_of_Stock", "1,000.00", "", 3, expected(sequence, 1000, 10, 990, 1)[3]},
        {"EF_OD", "2,500", "could be 2.5 or 2500", 4, "Concentration of Stock [µM]:  needs an OD"},
        {"EF_TE", "198,700", "could be 198.7 or 198700", 0, "Dilution factor: needs a TE volume"},
    };
    // All five fields are retyped to their defaults first, so only the row's field differs from a
    // valid set of inputs.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " " + row.text);
        type(field("EF_Sequence")->editor(), fw::toQt(sequence));
        type(field("EF_Vol_Stock")->editor(), "10");
        type(field("EF_TE")->editor(), "990");
        type(field("EF_OD")->editor(), "1");
        type(field("EF_Total_Volume_of_Stock")->editor(), "100");
        type(field(row.field)->editor(), row.text);
        QTest::mouseClick(window.control<QPushButton>("PB_Calculate"), Qt::LeftButton);
        // Each field's hint label is named after the field with "_Hint" added.
        const QLabel* hint = window.control<QLabel>(QString(row.field) + "_Hint");
        EXPECT_EQ(hint->isVisibleTo(&window) ? hint->text() : QString(), row.hint);
        EXPECT_EQ(results()[row.line], row.shown);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
    }
}

// Hovering is simulated by sending Enter and Leave events to controls. The help label must show,
// keep or clear its text according to the control entered.
TEST_F(ConcentrationWindow, HelpLineShowsTheEnteredControlsTextAndEmptiesOnLeaving)
{
    QLabel* help = window.control<QLabel>("ST_HelpText");
    // Sends the same Enter event that the pointer moving onto the named control would send.
    const auto enter = [this](const char* name) {
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(window.control(name), &e);
    };
    enter("ST_nmol_in_stock");
    EXPECT_EQ(help->text(), "OD260 = ε260 * Oligo Concentration");
    enter("EF_Vol_Stock");  // no help of its own: the line stays
    EXPECT_EQ(help->text(), "OD260 = ε260 * Oligo Concentration");
    enter("PB_Calculate");
    // Calculate's help is the longest, nine lines, with the Beer-Lambert explanation.
    const QStringList lines = help->text().split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[1], "Calculate according to the Beer-Lambert law: ");
    EXPECT_EQ(lines[8], "     l = path length [cm], typically 1 cm");
    // Leaving a control clears the help line.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.control("PB_Calculate"), &leave);
    EXPECT_EQ(help->text(), "");
    enter("ST_Ext_Coeff");
    EXPECT_EQ(help->text().split('\n').size(), 3);
    // Unlike EF_Vol_Stock, entering this label replaces the help line with empty text.
    enter("ST_MolecularWeight");
    EXPECT_EQ(help->text(), "");
}

// Each help text shows whole, the longest (Calculate's nine lines) included, and
// so do results of many digits.
TEST_F(ConcentrationWindow, HelpTextsAndResultsFitTheWindow)
{
    // A 320-base sequence and an OD of 12345.678 give results of many digits. Each control's help
    // is then shown in turn while the fit is checked.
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

// The four Edit items are disabled first, so only the window's own enabling can turn them on
// again.
TEST_F(ConcentrationWindow, EnablesTheEditItemsItsFieldsAnswer)
{
    QAction* items[] = {Edit_AllLowerCase(), Edit_AllUpperCase(), Edit_SelectAll(),
                        Edit_ReadBack()};
    for (QAction* item : items) {
        // The accessors must find the items created by MenuBar1().
        ASSERT_NE(item, nullptr);
        item->setEnabled(false);
    }
    window.Event_EnableMenuItems();
    for (QAction* item : items) EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

// Closing must keep the title, as it keeps the window's placement, while the inputs return to
// their defaults on reopening.
TEST_F(ConcentrationWindow, ClosingKeepsTheGeometryAndForgetsTheInputs)
{
    window.showWindow();
    type(field("EF_OD")->editor(), "3");
    window.setWindowTitle("moved by the user");
    window.close();
    // Runs the pending deleteLater, so that existing() can report that the closed window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Window_CalculateOligoConcentration::existing(), nullptr);
    auto& again = Window_CalculateOligoConcentration::instance();
    EXPECT_EQ(again.windowTitle(), "moved by the user");
    // OD was typed as 3 before closing; the new window shows the default 1.
    EXPECT_EQ(again.control<MW_EditField>("EF_OD")->Text(), "1");
}

}  // namespace
