/*
 * Drives the two-solution mixing window through its line edits, buttons and tab pages, then
 * compares the result labels, input hints, clipboard reports and saved preferences with expected
 * texts. The MixWindow fixture binds to the window returned by instance(). Its helpers fill one
 * page's four inputs and read back that page's five result labels in report order. Most tests also
 * check that the fixture's dialog record stays empty, so problems must show inside the window and
 * never in a message box. Layout tests call fitProblems after processing events, so any clipped
 * text shows up as a non-empty list.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "calculator_window_fixture.h"
#include "calculators/window_calculate_mix.h"
#include "guistate/window_entries.h"
#include "plist/plist_document.h"
#include "settings/localization.h"
#include "support/window_fit.h"

namespace {

using calculatortest::CalculatorWindowTest;

struct MixWindow : CalculatorWindowTest {
    // Bound once per fixture. Tests that close the window call instance() again for a new window
    // instead of using this reference, because the old window is deleted.
    Window_CalculateMix& window = Window_CalculateMix::instance();

    // Looks up a child line edit by its object name. The lookup goes through the window, so it
    // finds fields on either tab page.
    QLineEdit* field(const char* name) { return window.control<QLineEdit>(name); }
    QString label(const char* name) { return CalculatorWindowTest::label(window, name); }
    void typeIn(const char* name, const QString& text) { type(field(name), text); }
    // The five result labels of a page, in the order of the page's report.
    QStringList tab1()
    {
        // Same order as kTab1Captions, so an idle page compares equal to that list.
        return {label("ST_Tab1_PartsOfSolution1"), label("ST_Tab1_PartsOfSolution2"),
                label("ST_Tab1_TotalParts"), label("ST_Tab1_UsePartsOfSolution1"),
                label("ST_Tab1_UsePartsOfSolution2")};
    }
    // Page two reports solution 2's volume and the resulting final volume instead of the volumes
    // to use for both solutions.
    QStringList tab2()
    {
        return {label("ST_Tab2_PartsOfSolution1"), label("ST_Tab2_PartsOfSolution2"),
                label("ST_Tab2_TotalParts"), label("ST_Tab2_UsePartsOfSolution2"),
                label("ST_Tab2_FinalVolume")};
    }
    // Types the page's four inputs: three concentrations and its volume.
    void fill(int tab, const char* c1, const char* c2, const char* cf, const char* volume)
    {
        // Builds prefixes such as "EF_Tab1_", so the four fields below resolve to one page only.
        const QString page = QStringLiteral("EF_Tab%1_").arg(tab);
        type(window.control<QLineEdit>(page + "ConcSolution1"), c1);
        type(window.control<QLineEdit>(page + "ConcSolution2"), c2);
        type(window.control<QLineEdit>(page + "FinalConc"), cf);
        // The fourth input is the final volume on page 1 and the volume of solution 1 on any other
        // tab number.
        type(window.control<QLineEdit>(page + (tab == 1 ? "FinalVolume" : "VolumeOfSolution1")),
             volume);
    }
};

// Captions the result labels show while there is no mix to report.
const QStringList kTab1Captions = {"Parts 1", "Parts 2", "Total Parts", "Use Vol Solution 1",
                                   "Use Vol Solution 2"};
const QStringList kTab2Captions = {"Parts 1", "Parts 2", "Total Parts", "Use Vol Solution 2",
                                   "Final Volume"};

TEST_F(MixWindow, NewWindowShowsItsCaptionsOnTheFirstPage)
{
    EXPECT_EQ(window.windowTitle(), "Mixing of two solutions");
    auto* tabs = window.control<QTabWidget>("TabPanel1");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Final Volume given");
    EXPECT_EQ(tabs->tabText(1), "Volume of one solution given");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tab1(), kTab1Captions);
    EXPECT_EQ(tab2(), kTab2Captions);
    EXPECT_EQ(label("ST_Tab1_ConcSolution1"), "concentration\nsolution 1:");
    EXPECT_EQ(label("ST_Mixing_HelpText"), "");
    // Fixed size: the window cannot be resized.
    window.showWindow();
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.contentArea()->size(), QSize(642, 387));
}

TEST_F(MixWindow, PageOneFollowsEveryChange)
{
    window.showWindow();
    // The other inputs are still empty, so no label may show a result.
    typeIn("EF_Tab1_ConcSolution1", "10");  // cf and c2 read 0: no mix yet
    EXPECT_EQ(tab1(), kTab1Captions);

    // The parts follow from the differences: solution 1 gets cf minus c2 = 5-1 = 4 parts, solution
    // 2 gets c1 minus cf = 10-5 = 5 parts, 9 in all.
    fill(1, "10", "1", "5", "");  // the parts need no volume, the volumes do
    EXPECT_EQ(tab1(), (QStringList{"4 parts", "5 parts", "9 parts", "needs a volume",
                                   "needs a volume"}));
    // The volume splits by parts: 90*4/9 = 40 and 90*5/9 = 50.
    typeIn("EF_Tab1_FinalVolume", "90");
    EXPECT_EQ(tab1(), (QStringList{"4 parts", "5 parts", "9 parts", "Volume to use: 40",
                                   "Volume to use: 50"}));
    // With 90.9 the split is 90.9*4/9 = 40.4 and 90.9*5/9 = 50.5, which shows the comma was read
    // as a decimal point.
    typeIn("EF_Tab1_FinalVolume", "90,9");  // a decimal comma: 90.9, never 90
    EXPECT_EQ(tab1(), (QStringList{"4 parts", "5 parts", "9 parts", "Volume to use: 40.4",
                                   "Volume to use: 50.5"}));
    // Restores 90 so the checks below start from a known volume.
    typeIn("EF_Tab1_FinalVolume", "90");

    // Parts become 10-1 = 9 and 10-10 = 0, so solution 1 alone makes up the whole 90.
    typeIn("EF_Tab1_FinalConc", "10");  // cf equal to c1
    EXPECT_EQ(tab1(), (QStringList{"9 parts", "0 parts", "9 parts", "Volume to use: 90",
                                   "Volume to use: 0"}));
    typeIn("EF_Tab1_FinalConc", "20");  // outside the range: the volumes say why
    const QString outside = "needs a final conc. between the two";
    EXPECT_EQ(tab1(), (QStringList{"Parts 1", "Parts 2", "Total Parts", outside, outside}));
    EXPECT_EQ(tab2(), kTab2Captions);  // the other page is untouched
    // No dialog either: the out-of-range case is reported only in the labels.
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(MixWindow, PageTwoAddsSolutionTwoToAGivenVolume)
{
    // On page 2, 40 is solution 1's 4 parts, so one part is 10: solution 2 needs 5*10 = 50, and
    // the mix totals 90.
    fill(2, "10", "1", "5", "40");
    EXPECT_EQ(tab2(), (QStringList{"4 parts", "5 parts", "9 parts", "Volume to use: 50",
                                   "Final Volume: 90"}));
    // No part of solution 1: no finite volume of solution 2 reaches cf.
    typeIn("EF_Tab2_FinalConc", "1");
    // cf equals c2 here, so the parts are 1-1 = 0 and 10-1 = 9.
    EXPECT_EQ(tab2(), (QStringList{"0 parts", "9 parts", "9 parts", "use solution 2 alone",
                                   "use solution 2 alone"}));
    // Entries on page 2 leave page 1's inputs and labels unchanged.
    EXPECT_EQ(tab1(), kTab1Captions);
    EXPECT_EQ(field("EF_Tab1_ConcSolution1")->text(), "");
}

// Table-driven test: each row sets up one kind of bad or unusual input and gives the labels and
// field hints it must produce.
TEST_F(MixWindow, InputsThatMakeNoMixShowNoStaleVolumes)
{
    struct Row {
        const char* what;
        const char* c1;
        const char* c2;
        const char* cf;
        const char* volume;
        QStringList labels;
        QStringList hints;  // under the four fields; empty: none shown
    };
    // Without a mix the parts show their captions and the volumes say why.
    const auto why = [](const char* reason) {
        return QStringList{"Parts 1", "Parts 2", "Total Parts", reason, reason};
    };
    // Four empty hints, one for each field in the order of fields below.
    const QStringList none = {"", "", "", ""};
    const QString nan = "not a number", range = "out of range";
    // In "thousands as the window writes them", 1,000.00 reads as 1000; with c2 0 and cf 500 each
    // solution gets 500 parts, so 90 splits into 45 and 45.
    const Row rows[] = {
        {"three equal concentrations", "5", "5", "5", "90",
         {"0 parts", "0 parts", "0 parts", "any ratio will do", "any ratio will do"}, none},
        {"negative concentration inside the range", "-3", "10", "5", "90",
         why("needs concentrations of 0 or more"), {"below 0", "", "", ""}},
        {"negative concentration, cf outside", "-3", "10", "20", "90",
         why("needs concentrations of 0 or more"), {"below 0", "", "", ""}},
        {"final concentration 0", "10", "0", "0", "90",
         why("needs a final concentration above 0"), none},
        {"negative volume", "10", "1", "5", "-90", why("needs a volume of 0 or more"),
         {"", "", "", "below 0"}},
        {"a concentration that is no number", "abc", "10", "5", "90",
         why("needs both concentrations"), {nan, "", "", ""}},
        {"infinity is no number", "10", "1", "inf", "90", why("needs a final concentration"),
         {"", "", nan, ""}},
        {"a number beyond a double", "10", "1e309", "5", "90", why("out of range"),
         {"", range, "", ""}},
        {"a volume that is no number", "10", "1", "5", "abc",
         {"4 parts", "5 parts", "9 parts", "needs a volume", "needs a volume"}, {"", "", "", nan}},
        {"a volume of infinity", "10", "1", "5", "inf",
         {"4 parts", "5 parts", "9 parts", "needs a volume", "needs a volume"}, {"", "", "", nan}},
        {"a volume beyond a double", "10", "1", "5", "1e309",
         {"4 parts", "5 parts", "9 parts", range, range}, {"", "", "", range}},
        {"a text that reads as two numbers", "1,000", "1", "5", "90",
         why("needs both concentrations"), {"could be 1 or 1000", "", "", ""}},
        {"a final concentration that reads as two numbers", "10", "1", "2,500", "90",
         why("needs a final concentration"), {"", "", "could be 2.5 or 2500", ""}},
        {"a long text that reads as two numbers", "10", "1", "198,700", "90",
         why("needs a final concentration"), {"", "", "could be 198.7 or 198700", ""}},
        {"thousands as the window writes them", "1,000.00", "0", "500", "90",
         {"500 parts", "500 parts", "1000 parts", "Volume to use: 45", "Volume to use: 45"},
         none},
        {"decimal commas and blanks", " 10,0", "1", "5 ", "90,0",
         {"4 parts", "5 parts", "9 parts", "Volume to use: 40", "Volume to use: 50"}, none},
    };
    // Same order as the hint columns of each row.
    const char* const fields[] = {"EF_Tab1_ConcSolution1", "EF_Tab1_ConcSolution2",
                                  "EF_Tab1_FinalConc", "EF_Tab1_FinalVolume"};
    window.showWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a valid mix, so a volume left over from it would show up as a stale
        // result.
        fill(1, "10", "1", "5", "90");  // a mix on show first
        fill(1, row.c1, row.c2, row.cf, row.volume);
        EXPECT_EQ(tab1(), row.labels);
        QStringList hints;
        for (const char* name : fields) {
            // Each field has a companion label named after it with "_Hint". A hidden hint counts
            // as an empty string.
            const QWidget* hint = window.control(QString(name) + "_Hint");
            hints << (hint->isVisibleTo(&window) ? label((QString(name) + "_Hint").toUtf8())
                                                 : QString());
        }
        EXPECT_EQ(hints, row.hints);
        // Lets pending layout updates run so the fit check sees the final geometry.
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
    }
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

// Typing never opens a box that takes the keyboard away: every key of "-100"
// reaches the field, and the field says in place what is wrong with it.
TEST_F(MixWindow, TypingANegativeValueKeepsEveryKey)
{
    window.showWindow();
    fill(1, "10", "1", "5", "");
    // Covers a volume field and a concentration field, since both hints read "below 0".
    for (const char* name : {"EF_Tab1_FinalVolume", "EF_Tab1_ConcSolution2"}) {
        SCOPED_TRACE(name);
        field(name)->setFocus();
        field(name)->clear();
        // Sends one key at a time. If a box opened at the '-' and took the focus, the later keys
        // would not reach the field and the text check below would fail.
        QTest::keyClicks(field(name), "-100");
        EXPECT_EQ(field(name)->text(), "-100");
        EXPECT_TRUE(window.control(QString(name) + "_Hint")->isVisibleTo(&window));
        EXPECT_EQ(label((QString(name) + "_Hint").toUtf8()), "below 0");
    }
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
    // The negative c2 typed last also clears the volume results and shows the reason instead.
    EXPECT_EQ(label("ST_Tab1_UsePartsOfSolution1"), "needs concentrations of 0 or more");
}

TEST_F(MixWindow, ReportsTakeTheTextsAsShown)
{
    dialogs.shown.clear();
    // With all fields empty the report has blank values. The volume lines repeat the captions,
    // because the report copies the label texts as they are shown.
    QTest::mouseClick(window.control<QPushButton>("CalculateMixCopyButton"), Qt::LeftButton);
    EXPECT_EQ(clipboard.text(),
              "concentration solution 1:  \n"
              "concentration solution 2:  \n"
              "final concentration:  \n"
              "\n"
              "Use vol of solution 1: Use Vol Solution 1\n"
              "Use vol of solution 2: Use Vol Solution 2\n"
              "Final Volume:  \n");

    fill(1, "10", "1", "5", "90");
    fill(2, "10", "1", "5", "40");
    // Recalculates page 1 directly before copying. The volume lines below carry the labels'
    // "Volume to use:" prefix because they are taken from the labels.
    window.CalculateMixWhenFinalVolumeGiven();
    window.control<QPushButton>("CalculateMixCopyButton")->click();
    EXPECT_EQ(clipboard.text(),
              "concentration solution 1:  10\n"
              "concentration solution 2:  1\n"
              "final concentration:  5\n"
              "\n"
              "Use vol of solution 1: Volume to use: 40\n"
              "Use vol of solution 2: Volume to use: 50\n"
              "Final Volume:  90\n");
    // The second copy button reports page 2. Solution 1's line is the raw input 40; the other two
    // lines repeat the label texts.
    window.control<QPushButton>("CalculateMixCopyButton1")->click();
    EXPECT_EQ(clipboard.text(),
              "concentration solution 1:  10\n"
              "concentration solution 2:  1\n"
              "final concentration:  5\n"
              "\n"
              "Use vol of solution 1: 40\n"
              "Use vol of solution 2: Volume to use: 50\n"
              "Final Volume:  Final Volume: 90\n");
    EXPECT_EQ(label("ST_Mixing_HelpText"), "");
}

TEST_F(MixWindow, HelpLineOnlyOverTheConcentrationFields)
{
    // Text the help line must show after the mouse leaves a field.
    GlobalPreferences::HelptextMouseExit = "idle";
    QLabel* help = window.control<QLabel>("ST_Mixing_HelpText");
    // Drops the alpha byte so only red, green and blue are compared with the preference colours.
    const auto colour = [help] { return help->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; };
    // Entering a volume field or a button must leave the help line empty.
    for (const char* name : {"EF_Tab1_FinalVolume", "EF_Tab2_VolumeOfSolution1",
                             "CalculateMixCopyButton", "CalculateMixCloseButton"}) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(window.control(name), &enter);
        EXPECT_EQ(help->text(), "") << name;
    }
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(field("EF_Tab2_FinalConc"), &enter);
    // Entering a concentration field, here on page 2, shows the hint that all concentrations share
    // one unit, in the enter colour.
    EXPECT_EQ(help->text(), Localization::kST_InfoText_AllConcentrationsInSameUnits());
    EXPECT_EQ(colour(), GlobalPreferences::HelpTextColorMouseEnter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(field("EF_Tab2_FinalConc"), &leave);
    EXPECT_EQ(help->text(), "idle");
    EXPECT_EQ(colour(), GlobalPreferences::HelpTextColorMouseExit);
}

// Results of many digits show whole on both pages.
TEST_F(MixWindow, LongResultsFitOnBothPages)
{
    window.showWindow();
    fill(1, "123456.789", "0.000123", "98765.4321", "123456789.123");
    fill(2, "123456.789", "0.000123", "98765.4321", "123456789.123");
    auto* tabs = window.control<QTabWidget>("TabPanel1");
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
    }
    // So do the reasons that stand in for volumes.
    for (const auto& [c2, cf] : {std::pair{"1", "20"}, {"-1", "5"}, {"1", "1"}}) {
        SCOPED_TRACE(cf);
        fill(1, "10", c2, cf, "90");
        fill(2, "10", c2, cf, "90");
        for (int page : {0, 1}) {
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{}) << page;
        }
    }
}

// Return in any field of either page recalculates and keeps the window and its
// inputs; Close closes it, keeping its geometry.
TEST_F(MixWindow, ReturnKeepsTheInputsAndCloseKeepsTheGeometry)
{
    // A QPointer becomes null when its object is deleted, so the test can tell whether the window
    // survived without touching a deleted object.
    QPointer<Window_CalculateMix> first = &window;
    window.showWindow();
    fill(1, "10", "1", "5", "90");
    fill(2, "10", "1", "5", "40");
    auto* tabs = window.control<QTabWidget>("TabPanel1");
    for (int page : {1, 2}) {
        tabs->setCurrentIndex(page - 1);
        for (const char* name : {"ConcSolution1", "ConcSolution2", "FinalConc",
                                 page == 1 ? "FinalVolume" : "VolumeOfSolution1"}) {
            QLineEdit* input = field(("EF_Tab" + std::to_string(page) + "_" + name).c_str());
            SCOPED_TRACE(input->objectName().toStdString());
            input->setFocus();
            // Both Return and keypad Enter are sent, and each must recalculate without closing the
            // window.
            QTest::keyClick(input, Qt::Key_Return);
            QTest::keyClick(input, Qt::Key_Enter, Qt::KeypadModifier);
            // Runs pending deleteLater requests, so a window closed by the key would already be
            // gone when first is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_FALSE(first.isNull());
            EXPECT_EQ(field("EF_Tab1_ConcSolution1")->text(), "10");
            EXPECT_EQ(tab1(), (QStringList{"4 parts", "5 parts", "9 parts", "Volume to use: 40",
                                           "Volume to use: 50"}));
            EXPECT_EQ(tab2(), (QStringList{"4 parts", "5 parts", "9 parts", "Volume to use: 50",
                                           "Final Volume: 90"}));
        }
    }

    // Close must delete the window and clear the instance that existing() returns.
    window.control<QPushButton>("CalculateMixCloseButton")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(Window_CalculateMix::existing(), nullptr);
    // Closing stores an entry under the class name in the preference root, holding at least the
    // window name.
    plistDict* entry = GlobalPreferences::prefs->root().child("Window_CalculateMix");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetString("windowName"), "Mixing of two solutions");

    // A new window starts empty.
    Window_CalculateMix& second = Window_CalculateMix::instance();
    // The new window does not restore the old window's inputs.
    EXPECT_EQ(second.control<QLineEdit>("EF_Tab1_ConcSolution1")->text(), "");
}

TEST_F(MixWindow, OpensWithoutLoadedPreferences)
{
    // The old window is closed and its deletion is run before the preferences are dropped, so
    // instance() has to build a new window with no preferences object.
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GlobalPreferences::prefs.reset();
    Window_CalculateMix& again = Window_CalculateMix::instance();
    EXPECT_EQ(again.windowTitle(), "Mixing of two solutions");
    again.close();
}

}  // namespace
