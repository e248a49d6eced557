/*
 * Tests for the radioactive decay window, which recalculates on every edit. Its inputs are an
 * isotope, a reference date, today's date, a reference activity in µCi and a volume in µl. It
 * fills four result lines: residual activity in percent, in µCi, in µCi per µl, and the µl that
 * hold 1 µCi. The window writes and reads dates in W::DateFormat(), so the date helper builds
 * expected texts from the current day in that format. The tests cover defaults, worked decay
 * cases, unreadable dates and numbers, overflow, locale independence, number formatting that fits,
 * Return handling, clipboard copy, the help line and the placement kept after closing.
 */
#include <QComboBox>
#include <QDate>
#include <QLocale>
#include <QPushButton>

#include "calculator_window_fixture.h"
#include "calculators/window_calculate_radioactive_decay.h"
#include "framework/convert.h"
#include "guistate/window_entries.h"
#include "settings/global_preferences.h"
#include "support/window_fit.h"

namespace {

using W = Window_CalculateRadioactiveDecay;

struct DecayWindow : calculatortest::CalculatorWindowTest {
    // Bound when the fixture is built. A test that closes the window uses a fresh instance()
    // afterwards.
    W& window = W::instance();

    QLineEdit* field(const char* name) const { return window.control<QLineEdit>(name); }
    QString label(const char* name) const { return CalculatorWindowTest::label(window, name); }
    // Today's date moved by the given number of days, written as the window writes it. A negative
    // count gives a past date.
    static QString date(int daysFromToday)
    {
        return QDate::currentDate().addDays(daysFromToday).toString(W::DateFormat());
    }
    // Selects the isotope row whose text matches exactly.
    void choose(const char* isotope) const
    {
        auto* popup = window.control<QComboBox>("Pop_Isotope");
        popup->setCurrentIndex(popup->findText(isotope));
    }
    // The four result lines in display order, the same order used by every expected vector below.
    std::vector<QString> results() const
    {
        return {label("ST_ResidualActivityInPercent"), label("ST_ResidualActivityInMicroCurie"),
                label("ST_ResidualActivityInMicroCuriePerMicroLiter"),
                label("ST_ForOneMicroCurieUse")};
    }
};

TEST_F(DecayWindow, OpensOnPhosphorus32WithTodaysDate)
{
    EXPECT_EQ(window.windowTitle(), "Radioactive Decay");
    EXPECT_EQ(window.control<QComboBox>("Pop_Isotope")->currentText(), "32 P");
    EXPECT_EQ(window.control<QComboBox>("Pop_Isotope")->count(), 16);
    EXPECT_EQ(label("ST_HalfLife"), "half-life: 14.282 days");
    // The half-life is kept in days.
    EXPECT_EQ(window.half_life, 14.282);
    EXPECT_EQ(label("ST_DaysPassed"), "Number of days");
    // No reference date yet: no figure, neither 100 % nor 0.
    EXPECT_EQ(results(), std::vector<QString>(4, "needs a date"));
    EXPECT_EQ(field("EF_TodaysDate")->text(), date(0));
    EXPECT_FALSE(window.control("ST_ReferenceDate_Hint")->isVisibleTo(&window));
    EXPECT_FALSE(window.control("ST_TodaysDate_Hint")->isVisibleTo(&window));
    EXPECT_EQ(label("ST_RadioactiveDecay_HelpText"), "Activity = Ao * e^-kt");
}

// A reference date one half-life ago must halve the activity. 10 µCi leaves 5 µCi, 5 µCi in 10 µl
// is 0.5 µCi per µl, and 1 µCi is therefore in 1 / 0.5 = 2 µl.
TEST_F(DecayWindow, CalciumAfterOneHalfLife)
{
    choose("45 Ca");
    EXPECT_EQ(label("ST_HalfLife"), "half-life: 165 days");
    type(field("EF_ReferenceDate"), date(-165));
    EXPECT_EQ(label("ST_DaysPassed"), "165 days");
    EXPECT_EQ(label("ST_ResidualActivityInPercent"), "50");
    type(field("EF_ReferenceActivity"), "10");
    EXPECT_EQ(label("ST_ResidualActivityInMicroCurie"), "5");
    type(field("EF_Volume"), "10");
    EXPECT_EQ(results(), (std::vector<QString>{"50", "5", "0.5", "2"}));
    // Another isotope recalculates at once with the same inputs.
    choose("32 P");
    EXPECT_EQ(label("ST_ResidualActivityInPercent"), "0.03328");
}

// Days passed are today minus the reference date. A reference date of tomorrow gives -1 days and
// an activity above 100 %.
TEST_F(DecayWindow, TodayAndTomorrow)
{
    type(field("EF_ReferenceDate"), date(0));
    EXPECT_EQ(label("ST_DaysPassed"), "0 days");
    EXPECT_EQ(label("ST_ResidualActivityInPercent"), "100");
    type(field("EF_ReferenceDate"), date(1));
    EXPECT_EQ(label("ST_DaysPassed"), "-1 days");
    EXPECT_GT(label("ST_ResidualActivityInPercent").toDouble(), 100);
}

// A text that is no date is said so under its field, in the system's order, and
// no result comes from it; dates in that order or in ISO form are read.
TEST_F(DecayWindow, ADateThatCannotBeReadIsSaidSoAndGivesNoResult)
{
    choose("45 Ca");
    const QDate past = QDate::currentDate().addDays(-165);
    // The hint names the date order of the window's own format.
    const bool dayFirst = W::DateFormat().startsWith('d');
    const QString hint = "not a date: " + QString(dayFirst ? "DD/MM/YYYY" : "MM/DD/YYYY");
    // 28 November in the other order: no month 28.
    const QString wrongOrder = dayFirst ? "11/28/2026" : "28/11/2026";
    const QString noDate = "needs a date";
    const struct {
        QString reference;
        QString today;
        QString days;
        QString percent;
        bool referenceHint, todayHint;
    } rows[] = {
        {date(-165), date(0), "165 days", "50", false, false},
        {past.toString("yyyy-MM-dd"), date(0), "165 days", "50", false, false},
        {past.toString(dayFirst ? "d.M.yyyy" : "M.d.yyyy"), date(0), "165 days", "50", false,
         false},
        {wrongOrder, date(0), "Number of days", noDate, true, false},
        {date(-165).left(8), date(0), "Number of days", noDate, true, false},  // year cut short
        {"2026-13-01", date(0), "Number of days", noDate, true, false},
        {"165 days ago", date(0), "Number of days", noDate, true, false},
        {"", date(0), "Number of days", noDate, false, false},  // none given yet
        {date(-165), "today", "Number of days", noDate, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reference.toStdString() + " to " + row.today.toStdString());
        // Today's date is typed before the reference date in each row.
        type(field("EF_TodaysDate"), row.today);
        type(field("EF_ReferenceDate"), row.reference);
        EXPECT_EQ(label("ST_DaysPassed"), row.days);
        EXPECT_EQ(label("ST_ResidualActivityInPercent"), row.percent);
        EXPECT_EQ(window.control("ST_ReferenceDate_Hint")->isVisibleTo(&window), row.referenceHint);
        EXPECT_EQ(window.control("ST_TodaysDate_Hint")->isVisibleTo(&window), row.todayHint);
        // The reference hint's text is the same in every row; only its visibility changes.
        EXPECT_EQ(label("ST_ReferenceDate_Hint"), hint);
        if (row.percent == noDate) {
            EXPECT_EQ(results(), std::vector<QString>(4, noDate));
        }
    }
}

// From 165 days ago to 165 days ahead is 330 days, two half-lives of 45 Ca, leaving 25 %.
TEST_F(DecayWindow, EditingTodaysDateCountsFromIt)
{
    choose("45 Ca");
    type(field("EF_ReferenceDate"), date(-165));
    type(field("EF_TodaysDate"), date(165));
    EXPECT_EQ(label("ST_DaysPassed"), "330 days");
    EXPECT_EQ(label("ST_ResidualActivityInPercent"), "25");
}

TEST_F(DecayWindow, PerMicroLiterRowsNeedAPositiveVolume)
{
    choose("45 Ca");
    type(field("EF_ReferenceDate"), date(-165));
    type(field("EF_ReferenceActivity"), "10");
    // No volume yet: the rows that divide by it say so.
    EXPECT_EQ(results(), (std::vector<QString>{"50", "5", "needs a volume", "needs a volume"}));
    // 5 µCi in 50 µl is 0.1 µCi per µl, so 1 µCi is in 10 µl.
    type(field("EF_Volume"), "50");
    EXPECT_EQ(results(), (std::vector<QString>{"50", "5", "0.1", "10"}));
    // Emptied or not positive, the field holds no volume: the rows do not go on
    // showing figures of a volume that is no longer there.
    for (const char* volume : {"", "0", "-5", "abc"}) {
        type(field("EF_Volume"), volume);
        // Empty, zero, negative or unreadable text all leave the stored Volume at 0.
        EXPECT_EQ(window.Volume, 0) << volume;
        EXPECT_EQ(results(), (std::vector<QString>{"50", "5", "needs a volume", "needs a volume"}))
            << volume;
    }
    type(field("EF_Volume"), "10");
    // An activity of 0 gives 0 per µl, but no volume holds 1 µCi, so the last line gives its
    // reason instead of a figure.
    type(field("EF_ReferenceActivity"), "0");
    EXPECT_EQ(results(), (std::vector<QString>{"50", "0", "0", "activity is 0"}));
    type(field("EF_ReferenceActivity"), "-4");  // no activity is below 0
    EXPECT_EQ(results(), (std::vector<QString>{"50", "activity < 0", "activity < 0",
                                               "activity < 0"}));
}

// A text that is no number says so under its field, and the rows that need it
// say what they need; a number a double cannot hold is out of range, never
// another number.
TEST_F(DecayWindow, TextsThatAreNoNumbersSaySoAndGiveNoFigure)
{
    // A reference date one half-life ago, so the percent line stays 50 in every case while
    // activity and volume texts vary.
    window.showWindow();
    choose("45 Ca");
    type(field("EF_ReferenceDate"), date(-165));
    const QString activity = "needs an activity", volume = "needs a volume";
    const QString range = "out of range";
    const struct {
        const char* activity;
        const char* volume;
        QString activityHint, volumeHint;  // empty: none shown
        std::vector<QString> rows;
    } cases[] = {
        {"10", "10", "", "", {"50", "5", "0.5", "2"}},
        {"abc", "10", "not a number", "", {"50", activity, activity, activity}},
        {"inf", "10", "not a number", "", {"50", activity, activity, activity}},
        {"nan", "10", "not a number", "", {"50", activity, activity, activity}},
        {"10 µCi", "10", "not a number", "", {"50", activity, activity, activity}},
        {"", "10", "", "", {"50", activity, activity, activity}},
        {"1e309", "10", range, "", {"50", range, range, range}},
        {"-4", "10", "below 0", "", {"50", "activity < 0", "activity < 0", "activity < 0"}},
        {"10,5", "10", "", "", {"50", "5.25", "0.525", "1.905"}},
        {"10", "abc", "", "not a number", {"50", "5", volume, volume}},
        {"10", "inf", "", "not a number", {"50", "5", volume, volume}},
        {"10", "1e309", "", range, {"50", "5", range, range}},
        {"10", "-5", "", "below 0", {"50", "5", volume, volume}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.activity) + " µCi in " + c.volume + " µl");
        type(field("EF_ReferenceActivity"), c.activity);
        type(field("EF_Volume"), c.volume);
        EXPECT_EQ(results(), c.rows);
        // The hint's text counts only while the hint is visible in the window.
        const auto hint = [this](const char* name) {
            const QWidget* line = window.control(name);
            return line->isVisibleTo(&window) ? label(name) : QString();
        };
        EXPECT_EQ(hint("ST_ReferenceActivity_Hint"), c.activityHint);
        EXPECT_EQ(hint("ST_Volume_Hint"), c.volumeHint);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
    }
}

// A figure out of range (a residual activity near the largest number, still
// growing toward a reference date ahead; an activity per µl past the largest
// number) gives no figure in the rows taken from it, the volume for 1 µCi among them.
TEST_F(DecayWindow, RowsTakenFromAFigureOutOfRangeSaySo)
{
    // One case per overflow path. 1e308 µCi with the reference 100 days ahead grows about 2^(100 /
    // 14.282), roughly 128 times, beyond a double. 1e300 µCi 30 days ago is about 2.3e299, and
    // dividing it by 1e-300 µl overflows from the per-µl line on.
    struct Case {
        int referenceDays;
        const char* activity;
        const char* volume;
        int firstOutOfRange;  // the rows from here on say "out of range"
    };
    const Case cases[] = {
        {100, "1e308", "10", 1},
        {-30, "1e300", "1e-300", 2},
    };
    choose("32 P");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.activity) + " in " + c.volume);
        type(field("EF_ReferenceDate"), date(c.referenceDays));
        type(field("EF_ReferenceActivity"), c.activity);
        type(field("EF_Volume"), c.volume);
        const std::vector<QString> rows = results();
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            SCOPED_TRACE(row);
            if (row < c.firstOutOfRange) {
                EXPECT_NE(rows[row], "out of range");
            } else {
                EXPECT_EQ(rows[row], "out of range");
            }
        }
    }
}

// The date the window writes into today's field is one it reads, whatever the
// system's date format, and no hint shows on opening, also once the window has
// laid out its controls on screen.
TEST_F(DecayWindow, TodaysDateAsWrittenIsReadInEveryLocale)
{
    // Keeps the default locale so that it can be restored after the loop.
    const QLocale before;
    for (const char* name : {"C", "en_US", "en_GB", "de_DE", "ja_JP", "sv_SE", "hu_HU"}) {
        SCOPED_TRACE(name);
        // Destroys every window, so that instance() builds the window anew under the locale just
        // set.
        testsupport::destroyAllWindows();
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        W& opened = W::instance();
        opened.showWindow();
        QApplication::processEvents();
        EXPECT_FALSE(opened.control("ST_TodaysDate_Hint")->isVisible());
        EXPECT_FALSE(opened.control("ST_ReferenceDate_Hint")->isVisible());
        EXPECT_EQ(CalculatorWindowTest::label(opened, "ST_ResidualActivityInPercent"),
                  "needs a date");
        // Copies today's text into the reference field. If the written date reads back as the same
        // day, the window shows 0 days and 100 %.
        type(opened.control<QLineEdit>("EF_ReferenceDate"),
             opened.control<QLineEdit>("EF_TodaysDate")->text());
        EXPECT_EQ(CalculatorWindowTest::label(opened, "ST_DaysPassed"), "0 days");
        EXPECT_EQ(CalculatorWindowTest::label(opened, "ST_ResidualActivityInPercent"), "100");
    }
    QLocale::setDefault(before);
}

// Results of many digits show as four significant ones that fit their boxes, with
// every caption and unit whole beside them.
TEST_F(DecayWindow, ResultsFitTheirBoxes)
{
    // 32 P, 20 days: 2^(-20 / 14.282), about 0.3788, shown as 37.88 %. 3.7 µCi leaves 1.402, 1.402
    // / 7 is 0.2002 per µl, and 1 µCi is in 4.994 µl.
    window.showWindow();
    choose("32 P");
    type(field("EF_ReferenceDate"), date(-20));
    type(field("EF_ReferenceActivity"), "3.7");
    type(field("EF_Volume"), "7");
    EXPECT_EQ(results(), (std::vector<QString>{"37.88", "1.402", "0.2002", "4.994"}));
    type(field("EF_ReferenceDate"), date(-400));
    type(field("EF_ReferenceActivity"), "123456789");
    // After 400 days, about 3.707e-9 remains. Results stay at four significant digits, switch to
    // exponent form, and drop trailing zeros as in "15.3".
    EXPECT_EQ(results(), (std::vector<QString>{"3.707e-07", "0.4576", "0.06537", "15.3"}));
    type(field("EF_ReferenceDate"), date(3650));
    // A reference date 3650 days ahead gives about 2^255.6 times the activity, shown as 8.574e+78
    // %.
    EXPECT_EQ(label("ST_ResidualActivityInPercent"), "8.574e+78");
    QApplication::processEvents();
    EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
    // So do the reasons that stand in for figures, and the date hints.
    for (const auto& [activity, volume] : {std::pair{"-1", "7"}, {"0", "7"}, {"1", ""}}) {
        type(field("EF_ReferenceActivity"), activity);
        type(field("EF_Volume"), volume);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{}) << activity;
    }
    // Both dates unreadable: both hints show, and the fit must still hold.
    type(field("EF_ReferenceDate"), "no date");
    type(field("EF_TodaysDate"), "no date");
    QApplication::processEvents();
    EXPECT_EQ(label("ST_ResidualActivityInPercent"), "needs a date");
    EXPECT_EQ(testsupport::fitProblems(&window), std::vector<std::string>{});
}

// Return calculates and leaves the window open with its inputs, in every field.
TEST_F(DecayWindow, ReturnCalculatesAndKeepsTheInput)
{
    // Return and keypad Enter must only recalculate. The window must stay open and alive with its
    // inputs.
    window.showWindow();
    choose("45 Ca");
    for (const char* name :
         {"EF_ReferenceDate", "EF_TodaysDate", "EF_ReferenceActivity", "EF_Volume"}) {
        SCOPED_TRACE(name);
        type(field("EF_ReferenceDate"), date(-165));
        type(field("EF_ReferenceActivity"), "10");
        type(field("EF_Volume"), "10");
        // Becomes null if the window is deleted. The deferred deletes are flushed before the
        // check, so a close would show.
        QPointer<W> alive(&window);
        field(name)->setFocus();
        QTest::keyClick(field(name), Qt::Key_Return);
        QTest::keyClick(field(name), Qt::Key_Enter, Qt::KeypadModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(field("EF_ReferenceActivity")->text(), "10");
        EXPECT_EQ(label("ST_DaysPassed"), "165 days");
        EXPECT_EQ(results(), (std::vector<QString>{"50", "5", "0.5", "2"}));
    }
}

TEST_F(DecayWindow, UnknownIsotope)
{
    // An empty isotope name leaves no known half-life. half_life falls back to 1, and k equals ln
    // 2, the value for a half-life of 1 day.
    window.SetIsotope(QString());
    EXPECT_EQ(label("ST_HalfLife"), "half-life: unknown");
    EXPECT_EQ(window.half_life, 1);
    EXPECT_DOUBLE_EQ(window.k, std::log(2.0));
}

TEST_F(DecayWindow, CopyBeforeAnyInput)
{
    // Copying before any input writes every line with empty inputs and "needs a date" in place of
    // each result. The spacing is expected exactly as the window writes it.
    window.control<QPushButton>("CalculateMixCopyButton1")->click();
    const std::string expected = "Isotope: 32 P\n"
                                 "Reference date: \n"
                                 "Todays date: " + fw::fromQt(date(0)) + "\n"
                                 "Days passed: Number of days\n"
                                 "Reference activity:  [\u00B5Ci]\n"
                                 "Volume: [ \u00B5l]\n"
                                 "Residual activity: needs a date [%]\n"
                                 "Residual activity: needs a date [\u00B5Ci]\n"
                                 "Residual activity: needs a date [\u00B5Ci/\u00B5l]\n"
                                 "\n"
                                 "For 1 \u00B5Ci use: needs a date [\u00B5l]\n";
    EXPECT_EQ(clipboard.text(), expected);
}

TEST_F(DecayWindow, CopyAfterInputs)
{
    // The same inputs as the half-life case, so the copied results read 50, 5, 0.5 and 2.
    choose("45 Ca");
    type(field("EF_ReferenceDate"), date(-165));
    type(field("EF_ReferenceActivity"), "10");
    type(field("EF_Volume"), "10");
    window.control<QPushButton>("CalculateMixCopyButton1")->click();
    const std::string expected = "Isotope: 45 Ca\n"
                                 "Reference date: " + fw::fromQt(date(-165)) + "\n"
                                 "Todays date: " + fw::fromQt(date(0)) + "\n"
                                 "Days passed: 165 days\n"
                                 "Reference activity: 10 [\u00B5Ci]\n"
                                 "Volume: 10[ \u00B5l]\n"
                                 "Residual activity: 50 [%]\n"
                                 "Residual activity: 5 [\u00B5Ci]\n"
                                 "Residual activity: 0.5 [\u00B5Ci/\u00B5l]\n"
                                 "\n"
                                 "For 1 \u00B5Ci use: 2 [\u00B5l]\n";
    EXPECT_EQ(clipboard.text(), expected);
}

TEST_F(DecayWindow, HelpLineEmptiesOnEnterAndShowsTheIdleTextOnExit)
{
    // The idle text shown after leaving a control is taken from this preference.
    GlobalPreferences::HelptextMouseExit = "idle";
    auto* help = window.control<QLabel>("ST_RadioactiveDecay_HelpText");
    for (const char* name : {"EF_ReferenceDate", "EF_TodaysDate", "Pop_Isotope",
                             "CalculateMixCloseButton", "CalculateMixCopyButton1",
                             "EF_ReferenceActivity", "EF_Volume"}) {
        SCOPED_TRACE(name);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(window.control(name), &enter);
        EXPECT_EQ(help->text(), "");
        // rgb() includes the alpha byte, so it is masked to the 24-bit color that the preference
        // holds.
        EXPECT_EQ(help->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF,
                  GlobalPreferences::HelpTextColorMouseEnter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window.control(name), &leave);
        EXPECT_EQ(help->text(), "idle");
        EXPECT_EQ(help->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF,
                  GlobalPreferences::HelpTextColorMouseExit);
    }
}

TEST_F(DecayWindow, ClosingStoresThePlacementAndReopeningStartsEmpty)
{
    type(field("EF_ReferenceActivity"), "10");
    window.showWindow();
    // The placement set here must be stored when the window closes and applied when a new window
    // is shown.
    window.setBounds(QRect(120, 140, 350, 548));
    QPointer<W> first(&window);
    window.control<QPushButton>("CalculateMixCloseButton")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The close button deletes the window once the deferred deletes run.
    EXPECT_TRUE(first.isNull());
    // The placement is stored under a preference entry named after the window class.
    plistDict* stored = GlobalPreferences::prefs->root().child("Window_CalculateRadioactiveDecay");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetString("windowName"), "Radioactive Decay");

    W& again = W::instance();
    // The stored placement is applied when the window is shown, but no input survives: the
    // activity is empty and no days are counted.
    again.showWindow();  // as the menu command does
    EXPECT_EQ(again.bounds().topLeft(), QPoint(120, 140));
    EXPECT_EQ(again.bounds().size(), QSize(350, 548));
    EXPECT_EQ(again.control<QLineEdit>("EF_ReferenceActivity")->text(), "");
    EXPECT_EQ(CalculatorWindowTest::label(again, "ST_DaysPassed"), "Number of days");
}

}  // namespace
