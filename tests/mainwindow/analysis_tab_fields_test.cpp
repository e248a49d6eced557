// The analysis panel's stepped fields typed into as a user does: every character
// stays, a text that is no valid value is named by its hint until it is mended
// (focus leaving changes nothing), and the arrows step only a valid number.
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/little_arrows.h"
#include "controls/number_field.h"
#include "framework/menus.h"
#include "main_window_fixture.h"

namespace mainwindowtest {
namespace {

using ArrowField = NumericField_with_Min_Max_associated_with_LittleArrows;

TEST_F(MainWindowTest, SteppedFieldsKeepWhatIsTypedAndNameWhatIsWrong)
{
    Window_Strandwright& w = window();
    w.show();
    struct Case {
        int page;  // of TabPanel_PCR
        const char* field;
        const char* arrows;
        const char* typed;            // over the whole text
        const char* problem;          // the hint shown after Tab; "" none
        std::optional<double> value;  // what a reader of the field gets
    };
    const std::nullopt_t none = std::nullopt;
    const Case cases[] = {
        {4, "EF_gel_length", "LA_gel_length", "1e9", "above 100", none},
        {4, "EF_gel_length", "LA_gel_length", "10,5", "not a whole number", none},
        {4, "EF_gel_length", "LA_gel_length", "10.5", "not a whole number", none},
        {4, "EF_gel_length", "LA_gel_length", "25", "", 25},
        {4, "EF_Gel_runtime", "LA_gel_runtime", "1e309", "out of range", none},
        {4, "EF_Gel_runtime", "LA_gel_runtime", "abc", "not a number", none},
        {4, "EF_Gel_runtime", "LA_gel_runtime", "5", "below 10", none},
        {4, "EF_Gel_runtime", "LA_gel_runtime", "1,000", "could be 1 or 1000", none},
        {4, "EF_Gel_runtime", "LA_gel_runtime", "1,000.0", "", 1000},
        {4, "EF_Voltage", "LA_Voltage", "1e2", "", 100},
        {4, "EF_Voltage", "LA_Voltage", "-80", "below 1", none},
        {4, "EF_UV", "LA_UV", "1O", "not a number", none},  // a letter O for the zero
        {4, "EF_percent_agarose", "LA_percent_agarose", "1,5", "not a whole number", none},
        {0, "EF_PCR_Temperature", "LA_PCR_temperature", "55", "above 0", none},
        {3, "EF_Minimum_ORF_Length", "LA_Minimum_ORF_Length", "1e", "not a number", none},
    };
    auto* tabs = w.control<QTabWidget>("TabPanel_PCR");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        tabs->setCurrentIndex(c.page);
        auto* field = w.control<ArrowField>(c.field);
        auto* hint = w.control<QLabel>(QString::fromLatin1(c.field) + "_Hint");
        auto* arrows = w.control<MW_LittleArrows_Associated_with_EditField>(c.arrows);
        const QString start = field->Text();
        field->editor()->setFocus();
        field->select(0, field->Length());
        QTest::keyClicks(field->editor(), QString::fromUtf8(c.typed));
        QTest::keyClick(field->editor(), Qt::Key_Tab);
        EXPECT_EQ(field->Text(), c.typed);
        EXPECT_EQ(field->Value(), c.value);
        EXPECT_EQ(w.controlVisible(hint), *c.problem != 0);
        if (*c.problem) {
            EXPECT_EQ(hint->text(), c.problem);
            EXPECT_TRUE(hint->isVisible());
            // The whole hint fits its place, wrapped where it must.
            EXPECT_LE(hint->heightForWidth(hint->width()), hint->height());
            // The arrows leave a text with a problem as typed.
            QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
            EXPECT_EQ(field->Text(), c.typed);
        }
        field->setText(start);  // mended: the hint goes
        EXPECT_FALSE(w.controlVisible(hint));
    }
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

// The annealing temperature takes a paste as every field does: another program's
// offer of text that hands none leaves it as it was and says so, whichever way the
// paste comes.
TEST_F(MainWindowTest, APasteThatBringsNoTextLeavesTheAnnealingTemperatureAndSaysSo)
{
    Window_Strandwright& w = window();
    w.show();
    QApplication::setActiveWindow(&w);
    w.control<QTabWidget>("TabPanel_PCR")->setCurrentIndex(0);
    auto* field = w.control<ArrowField>("EF_PCR_Temperature");
    testsupport::OfferingClipboard clipboard;
    const struct {
        const char* name;
        std::function<void()> paste;
    } routes[] = {
        {"Ctrl+V",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit menu", [] { EXPECT_TRUE(fw::runMenuCommand("EditPaste")); }},
    };
    for (const std::optional<QString>& given : {std::optional<QString>(), std::optional(QString())}) {
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(route.name) + (given ? ", an empty text" : ", no data"));
            clipboard.offered.given = given;
            dialogs.shown.clear();
            field->setText(QStringLiteral("55"));
            field->editor()->setFocus();
            route.paste();
            EXPECT_EQ(field->Text(), "55");
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{testsupport::kNoTextArrived});
        }
    }
}

}  // namespace
}  // namespace mainwindowtest
