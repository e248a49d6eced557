// The fast check and the degenerate check: the rows they list, the status line,
// cancelling, one check at a time, and the window going away mid-run.
#include <QCheckBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "cells_shown.h"
#include "checks_fixture.h"
#include "checks/template_checks.h"
#include "controls/oligo_listbox.h"
#include "controls/sequence_view.h"
#include "editor/window_oligo.h"
#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "framework/menus.h"
#include "preferences/window_preferences.h"
#include "settings/alphabet_changes.h"
#include "settings/preferences_file.h"

namespace checkstest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST_F(ChecksTest, FastCheckListsEveryBindingOligoWithStrandPositionAndMatchLength)
{
    std::string t = randomTemplate(200);
    // A palindrome at 40..59 binds whole on both strands.
    const std::string half = cut(t, 40, 49);
    const std::string both = half + Bio_Module::InvertDNASequence(half);
    t.replace(39, 20, both);
    templateField().setText(QString::fromStdString(t));
    // 15 bases of the 3' end on the top strand at 101..115, behind 5 that do not fit.
    std::string plus = cut(t, 96, 115);
    for (int i = 0; i < 5; ++i) plus[i] = Bio_Module::InvertDNASequence(plus.substr(i, 1))[0];
    // The 3' end pairs with position 150 on the other strand.
    const std::string minus = Bio_Module::InvertDNASequence(cut(t, 150, 169));
    addOligo("1", "plus", plus, "55.1");
    addOligo("2", "nothing", "GGGGGGGGGGGGGGGGGG");
    addOligo("3", "minus", "  " + minus + " ", "60");
    addOligo("4", "short", "ACG");
    addOligo("5", "both", both);
    addOligo("6", "lower case", fw::lowerAscii(cut(t, 181, 200)));

    check();

    EXPECT_EQ(suitableRows(), (Rows{
        {"1", "Q1", plus, "plus", "+", "115", "15", "55.1"},
        {"3", "Q3", minus, "minus", "-", "149", "20", "60"},
        {"5", "Q5", both, "both", "+", "59", "20", ""},
        {"5", "Q5", both, "both", "-", "39", "20", ""},
        {"6", "Q6", fw::lowerAscii(cut(t, 181, 200)), "lower case", "+", "200", "20", ""},
    }));
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), "Oligos suitable for PCR:  5 oligos found.");
    EXPECT_EQ(Window_Progress::existing(), nullptr);  // closed at the end
    EXPECT_TRUE(window().control<QPushButton>("PB_Check_GATC")->isEnabled());
}

TEST_F(ChecksTest, StatusLineCountsRows)
{
    const std::string t = randomTemplate(200);
    const struct {
        const char* name;
        std::string templ;
        std::vector<std::string> sequences;
        const char* status;
    } cases[] = {
        {"empty list", t, {}, "Oligos suitable for PCR:  0 oligo found."},
        {"empty template", "", {cut(t, 1, 20)}, "Oligos suitable for PCR:  0 oligo found."},
        {"one row", t, {cut(t, 1, 20)}, "Oligos suitable for PCR:  1 oligo found."},
        {"two rows", t, {cut(t, 1, 20), cut(t, 50, 70)},
         "Oligos suitable for PCR:  2 oligos found."},
        // A whole 11-base oligo counts as a match of 11 in the exact search.
        {"whole 11 bases", t, {cut(t, 60, 70)}, "Oligos suitable for PCR:  1 oligo found."},
        {"across a line end", cut(t, 1, 10) + "\n" + cut(t, 11, 40), {cut(t, 1, 20)},
         "Oligos suitable for PCR:  1 oligo found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeAllRows();
        templateField().setText(QString::fromStdString(c.templ));
        for (const std::string& s : c.sequences) addOligo("1", "o", s);
        check();
        EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), c.status);
    }
}

TEST_F(ChecksTest, SortingByPositionIsByValueAndByNameByText)
{
    const std::string t = randomTemplate(200);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "b", cut(t, 1, 20));     // position 20
    addOligo("2", "a", "GGGGGGGGGGGGGGGGGG");  // no match
    addOligo("10", "c", cut(t, 80, 99));  // position 99
    addOligo("9", "A", cut(t, 150, 170)); // position 170
    check();
    ASSERT_EQ(suitable().ListCount(), 3);
    int result = 0;
    // "9" against "10" by value, "20" against "99" by value; names by the list's text rule.
    EXPECT_TRUE(window().LB_Suitable_Oligos_CompareRows(2, 1, 0, result));
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(window().LB_Suitable_Oligos_CompareRows(1, 0, 5, result));
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(window().LB_Suitable_Oligos_CompareRows(0, 1, 3, result));
}

// Sorted by a heading, the suitable list shows the rows of every later check
// in that order under the arrow, whichever check runs; emptied (another oligo
// list opened), it shows no arrow.
TEST_F(ChecksTest, ANewChecksRowsAreSortedUnderTheArrowAndAnEmptiedListShowsNone)
{
    const std::string t = randomTemplate(200);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "middle", cut(t, 101, 120));
    addOligo("2", "early", cut(t, 30, 49));
    addOligo("3", "late", cut(t, 150, 169));
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), 10000));
    QHeaderView* header = suitable().horizontalHeader();
    const int position = col(SuitableColumn::Position);
    const auto names = [] {
        std::vector<std::string> out;
        for (int r = 0; r < suitable().ListCount(); ++r)
            out.push_back(suitable().Cell(r, col(SuitableColumn::Name)));
        return out;
    };
    using Names = std::vector<std::string>;
    check();
    ASSERT_EQ(names(), (Names{"middle", "early", "late"}));  // the oligo list's order
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(position) + 5, header->height() / 2));
    ASSERT_EQ(names(), (Names{"early", "middle", "late"}));

    const struct {
        const char* what;
        std::function<void()> run;
    } checks[] = {
        {"Check (fast)", [] { check(); }},
        {"the degenerate check", [] { degenerateCheck(); }},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(names(), (Names{"early", "middle", "late"}));
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), position);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    }

    open(write("other.text", line("7", "other", "ACGT")));
    EXPECT_EQ(suitable().ListCount(), 0);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_F(ChecksTest, CancelStopsBeforeTheShownRowAndSaysHowFarItGot)
{
    const std::string t = randomTemplate(300);
    templateField().setText(QString::fromStdString(t));
    for (int i = 0; i < 11; ++i) addOligo(std::to_string(i), "o", cut(t, 1 + 20 * i, 20 + 20 * i));
    // Row 5 is searched only once the check is cancelled: the progress window
    // comes to show it, whatever the other threads have done meanwhile.
    std::atomic<bool> reached{false};
    holdRowsFrom(5, reached);
    window().control<QPushButton>("PB_Check_GATC")->click();
    ASSERT_TRUE(window().templateCheck().running());
    Window_Progress* progress = Window_Progress::existing();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    const auto* shown = progress->control<QLabel>("ST_Window_Progress_Text");
    ASSERT_TRUE(fw::RunEventsUntil(
        [&] { return reached && shown->text() == "Oligo being analysed: 5"; }, 10000))
        << shown->text().toStdString();
    EXPECT_EQ(progress->control<QProgressBar>("ProgressBar1")->maximum(), 10);
    EXPECT_EQ(progress->control<QProgressBar>("ProgressBar1")->value(), 5);
    EXPECT_FALSE(window().control<QPushButton>("PB_Check_GATC")->isEnabled());
    // A second check asked for meanwhile does not start.
    window().PB_Check_GATC_Action();
    EXPECT_EQ(suitable().ListCount(), 0);
    QTest::keyClick(progress, Qt::Key_Escape);
    waitForTheCheck();

    ASSERT_EQ(suitable().ListCount(), 5);  // rows 0 to 4, once each
    EXPECT_EQ(suitable().Cell(4, 0), "4");
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"),
              "Oligos suitable for PCR:  5 oligos found. (stopped after 5 of 11 oligos)");
    EXPECT_EQ(Window_Progress::existing(), nullptr);
    EXPECT_TRUE(window().control<QPushButton>("PB_Check_GATC")->isEnabled());

    checks::SetRowStartHook(nullptr);
    check();  // the next check starts afresh
    EXPECT_EQ(suitable().Cell(suitable().ListCount() - 1, 0), "10");  // all rows checked
}

// Escape shows the rows of the oligos checked so far, and a change of what the
// check read drops it, without waiting for the check's threads: here threads
// that do not heed the cancel (as one waiting for a core does not yet see it)
// hold rows 3 to 5 meanwhile. Stopped while the template is read, the check
// says it got nowhere, as soon.
TEST_F(ChecksTest, EscapeAndAChangeWaitForNoThreadOfTheCheck)
{
    const std::string t = randomTemplate(300);
    std::atomic<bool> reached{false}, open{false}, gaveUp{false};
    // Held until the test lets go; bounded only so that a window that waits
    // fails this test instead of hanging it.
    const auto hold = [&] {
        reached = true;
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!open)
            if (std::chrono::steady_clock::now() > bound) gaveUp = true, open = true;
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const auto threadsEnd = [&] {
        EXPECT_FALSE(gaveUp);  // held throughout
        open = true;
        window().templateCheck().wait();
        checks::SetRowStartHook(nullptr);
        reached = open = false;
    };
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "the template typed");
        templateField().setText(QString::fromStdString(t));
        removeAllRows();
        for (int i = 0; i < 6; ++i)
            addOligo(std::to_string(i), "o", cut(t, 1 + 40 * i, 20 + 40 * i));
        checks::SetRowStartHook([&](std::size_t row, const fw::CancelToken&) {
            if (row >= 3) hold();
        });
        window().control<QPushButton>("PB_Check_GATC")->click();
        const auto* shown = Window_Progress::existing()->control<QLabel>("ST_Window_Progress_Text");
        ASSERT_TRUE(fw::RunEventsUntil(
            [&] { return reached && shown->text() == "Oligo being analysed: 3"; }, 10000));
        if (escape) QTest::keyClick(Window_Progress::existing(), Qt::Key_Escape);
        else templateField().setText(QString::fromStdString(t + "A"));
        EXPECT_TRUE(fw::RunEventsUntil([] {
            return !window().templateCheck().running() && !Window_Progress::existing();
        }, 10000));
        EXPECT_EQ(suitable().ListCount(), escape ? 3 : 0);
        EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"),
                  escape ? "Oligos suitable for PCR:  3 oligos found. (stopped after 3 of 6 oligos)"
                         : "Oligos suitable for PCR:");
        EXPECT_TRUE(window().control<QPushButton>("PB_Check_GATC")->isEnabled());
        threadsEnd();
    }

    std::optional<checks::CheckResult> result;
    window().templateCheck().startFast(
        window().OligoList().model(),
        [&](const fw::CancelToken&) {
            hold();
            return std::make_shared<const std::string>(t);
        },
        nullptr, [&](checks::CheckResult&& r) { result = std::move(r); });
    ASSERT_TRUE(fw::RunEventsUntil([&] { return reached.load(); }, 10000));
    QTest::keyClick(Window_Progress::existing(), Qt::Key_Escape);
    EXPECT_TRUE(fw::RunEventsUntil([&] { return result.has_value(); }, 10000));
    if (result) {
        EXPECT_TRUE(result->cancelled);
        EXPECT_EQ(result->checked, 0);
        EXPECT_EQ(result->total, 6);
        EXPECT_EQ(result->rows.size(), 0u);
    }
    threadsEnd();
}

// A check answers only for what it read. What it read changed while it runs, or
// Quit answered Cancel, ends it at once; so does a change after its progress
// window was closed by its close box part-way (which stops it as Escape does,
// the window standing until the check ends) and before its rows came. Either
// way none of its rows reaches the list, and the count line, which spoke of an
// earlier check's rows, reads as for no check.
TEST_F(ChecksTest, ACheckDroppedByAChangeOrByQuitLeavesNoRowsAndNoCount)
{
    const std::string t = randomTemplate(300);
    const struct {
        const char* change;
        std::function<void(ChecksTest&)> make;
    } changes[] = {
        {"the template typed", [&t](ChecksTest&) {
             templateField().setText(QString::fromStdString(t + "A"));
         }},
        {"another list opened", [](ChecksTest& test) {
             test.open(test.write("other.text", line("7", "other", "ACGT")));
         }},
        {"a row added to the list", [](ChecksTest&) { addOligo("9", "added", "ACGTACGT"); }},
        {"a row deleted", [](ChecksTest&) { document().removeRow(document().rowId(5)); }},
        {"a row changed", [](ChecksTest&) { setCell(1, OligoColumn::Name, "renamed"); }},
        {"Quit answered Cancel", [](ChecksTest& test) {
             document().setChanged(true);
             test.dialogs.answers = {fw::DialogAnswer::Cancel};
             fw::runMenuCommand(QStringLiteral("File_Quit"));
             EXPECT_NE(Window_Strandwright::existing(), nullptr);
         }},
        {"Use IUPAC codes chosen in Preferences, Ok", [](ChecksTest&) {
             Window_Preferences& preferences = Window_Preferences::instance();
             preferences.showWindow();
             preferences.AllowedCharactersMember(1)->click();
             preferences.control<QPushButton>("PB_Preferences_Ok")->click();
         }},
        {"the preferences read again, with IUPAC codes", [](ChecksTest& test) {
             test.write("Strandwright3Prefs.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                        "<dict>\n<key>AllowedDNAcharacters</key><string>IUPAC</string>\n"
                        "</dict>\n</plist>\n");
             GlobalPreferences::LoadPreferences();
         }},
    };
    window().showWindow();  // Quit closes a window that is shown
    for (const bool stoppedFirst : {false, true}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(c.change);
            SCOPED_TRACE(stoppedFirst ? "stopped by the close box first" : "running");
            GlobalPreferences::ChangeAlphabet([] { Bio_Module::AllowedDNAcharacters = "GATC"; });
            templateField().setText(QString::fromStdString(t));
            removeAllRows();
            for (int i = 0; i < 6; ++i)
                addOligo(std::to_string(i), "o", cut(t, 1 + 40 * i, 20 + 40 * i));
            check();  // an earlier check's rows, and their count
            ASSERT_GT(suitable().ListCount(), 0);
            ASSERT_TRUE(text("ST_Oligos_suitable_for_PCR").endsWith(" oligos found."));
            std::atomic<bool> reached{false};
            holdRowsFrom(3, reached);
            window().control<QPushButton>("PB_Check_GATC")->click();
            ASSERT_TRUE(fw::RunEventsUntil([&] { return reached.load(); }, 10000));
            if (stoppedFirst) {
                Window_Progress::existing()->close();
                EXPECT_NE(Window_Progress::existing(), nullptr);  // until the check has ended
            }
            c.make(*this);
            const bool endedAtOnce = !window().templateCheck().running();
            EXPECT_TRUE(endedAtOnce);
            const Window_Progress* progress = Window_Progress::existing();
            EXPECT_TRUE(!progress || !progress->isVisible());
            if (!endedAtOnce) window().templateCheck().stop();  // the held rows let go
            waitForTheCheck();
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            EXPECT_EQ(suitable().ListCount(), 0);
            EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), "Oligos suitable for PCR:");
            EXPECT_EQ(Window_Progress::existing(), nullptr);
            EXPECT_TRUE(window().control<QPushButton>("PB_Check_GATC")->isEnabled());
            checks::SetRowStartHook(nullptr);
        }
    }
}

// A check whose worker thread cannot start (the system's limit of processes)
// ends at once: its error is told with the progress window gone and the button
// enabled again, the list and its count line as for no check, and the next
// check runs.
TEST_F(ChecksTest, ACheckThatCannotStartEndsAtOnceAndSaysSo)
{
    const std::string t = randomTemplate(100);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "o", cut(t, 1, 20));
    check();
    struct SeenAsTold : fw::ScriptedDialogs {
        std::function<void()> seen;
        void messageBox(const std::string& text) override
        {
            seen();
            ScriptedDialogs::messageBox(text);
        }
    } told;
    bool progressShown = true, commandEnabled = false;
    told.seen = [&] {
        progressShown = Window_Progress::existing() && Window_Progress::existing()->isVisible();
        commandEnabled = window().control<QPushButton>("PB_Check_GATC")->isEnabled();
    };
    fw::SetWorkerStartHook([] {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    window().control<QPushButton>("PB_Check_GATC")->click();
    fw::SetWorkerStartHook(nullptr);

    EXPECT_EQ(told.messages().size(), 1u);
    EXPECT_FALSE(progressShown);
    EXPECT_TRUE(commandEnabled);
    EXPECT_FALSE(window().templateCheck().running());
    EXPECT_EQ(Window_Progress::existing(), nullptr);
    EXPECT_TRUE(window().control<QPushButton>("PB_Check_GATC")->isEnabled());
    EXPECT_EQ(suitable().ListCount(), 0);
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), "Oligos suitable for PCR:");

    check();
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), "Oligos suitable for PCR:  1 oligo found.");
}

TEST_F(ChecksTest, ClosingTheProgressWindowCancels)
{
    const std::string t = randomTemplate(100);
    templateField().setText(QString::fromStdString(t));
    for (int i = 0; i < 4; ++i) addOligo(std::to_string(i), "o", cut(t, 1 + 20 * i, 20 + 20 * i));
    std::atomic<bool> reached{false};
    holdRowsFrom(1, reached);
    window().control<QPushButton>("PB_Check_GATC")->click();
    ASSERT_TRUE(fw::RunEventsUntil([&] { return reached.load(); }, 10000));
    Window_Progress::existing()->close();
    waitForTheCheck();
    EXPECT_EQ(suitable().ListCount(), 1);
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"),
              "Oligos suitable for PCR:  1 oligo found. (stopped after 1 of 4 oligos)");
}

// Deleting the main window, or closing it as Quit does, cancels the check and
// waits for its threads.
TEST_F(ChecksTest, CheckStopsWhenTheMainWindowGoesAway)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "deleted");
        const std::string t = randomTemplate(100);
        templateField().setText(QString::fromStdString(t));
        for (int i = 0; i < 4; ++i)
            addOligo(std::to_string(i), "o", cut(t, 1 + 20 * i, 20 + 20 * i));
        std::atomic<int> holding{0}, left{0};
        checks::SetRowStartHook([&](std::size_t row, const fw::CancelToken& cancel) {
            if (row < 1) return;
            ++holding;
            while (!cancel.cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Slow to end, as a thread that waits for a core is.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ++left;
        });
        window().control<QPushButton>("PB_Check_GATC")->click();
        ASSERT_TRUE(fw::RunEventsUntil([&] { return holding > 0; }, 10000));
        if (closed) {
            dialogs.answers.assign(4, fw::DialogAnswer::Alternate);  // the list not saved
            window().close();
        } else {
            delete Window_Strandwright::existing();
        }
        EXPECT_EQ(left.load(), holding.load());
        EXPECT_EQ(Window_Strandwright::existing(), nullptr);
        EXPECT_EQ(Window_Progress::existing(), nullptr);
        // What the check would have handed back finds no window.
        QCoreApplication::processEvents();
        EXPECT_EQ(Window_Strandwright::existing(), nullptr);
        checks::SetRowStartHook(nullptr);
    }
}

TEST_F(ChecksTest, DegenerateCheckListsTheBestPlacementAsAShareOfTheTopScore)
{
    const std::string t = randomTemplate(200);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "exact", cut(t, 101, 120));
    addOligo("2", "short", cut(t, 10, 20));
    auto& list = *window().control<OligoListbox>("LB_Suitable_Oligos");
    degenerateCheck();
    // Its button stays disabled, as the window made it, after a run too.
    EXPECT_FALSE(window().control<QPushButton>("PB_Check_Degenerate")->isEnabled());

    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.Cell(0, 3), "exact");
    EXPECT_EQ(list.Cell(0, 4), "+");
    EXPECT_EQ(list.Cell(0, 5), "120");
    for (int c : {0, 1, 2, 7, 8}) EXPECT_EQ(list.Cell(0, c), "") << c;
    ASSERT_EQ(list.Oligos.size(), 1u);
    const int strength = list.Oligos[0].BindingStrength;
    EXPECT_EQ(list.Cell(0, 6), fw::Format(strength / 0.6, "##0"));
    EXPECT_EQ(list.Heading(7), "Tm");
    EXPECT_EQ(list.Heading(8), "");
    EXPECT_EQ(text("ST_Oligos_suitable_for_PCR"), "Oligos suitable for PCR:  1 oligo found.");

    // An empty template is refused with the science's message; the list stays.
    templateField().setText(QString());
    list.AddRow("kept");
    window().PB_Check_Degenerate_Action();
    EXPECT_FALSE(window().templateCheck().running());
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_TRUE(list.Oligos.empty());
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(Window_Progress::existing(), nullptr);
}

// On a template of genome length every Position shows whole in its column, at the
// list's text size and at a larger one.
TEST_F(ChecksTest, APositionOfAGenomeShowsWholeAtEveryTextSize)
{
    const std::string t = randomTemplate(12'000'000);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "early", cut(t, 1001, 1020));
    addOligo("2", "late", cut(t, 11'999'001, 11'999'020));
    addOligo("3", "late reverse", Bio_Module::InvertDNASequence(cut(t, 11'999'501, 11'999'524)));
    window().show();
    check();
    // Each oligo on its own strand, and where a 12-base 3' end happens to pair on
    // the other.
    ASSERT_GE(suitable().ListCount(), 3);
    constexpr int kPosition = 5;
    const auto shownWhole = [] { return testsupport::columnShownWhole(suitable(), kPosition); };
    std::vector<std::string> positions;
    for (int r = 0; r < suitable().ListCount(); ++r)
        if (suitable().Cell(r, 6) != "12") positions.push_back(suitable().Cell(r, kPosition));
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<std::string>{"1020", "11999020", "11999500"}));
    EXPECT_TRUE(shownWhole());
    QFont larger = suitable().font();
    larger.setPixelSize(2 * QFontInfo(larger).pixelSize());
    suitable().setFont(larger);
    EXPECT_TRUE(shownWhole());
}

// The degenerate search keeps one template for every thread: a check started
// while a stopped one's thread still ends waits for it before the template
// changes under it.
TEST_F(ChecksTest, ADegenerateCheckWaitsForTheThreadsOfAStoppedOneBeforeItsTemplate)
{
    const std::string t = randomTemplate(200);
    templateField().setText(QString::fromStdString(t));
    for (int i = 0; i < 4; ++i) addOligo(std::to_string(i), "o", cut(t, 1 + 40 * i, 20 + 40 * i));
    std::atomic<bool> reached{false}, starting{false}, open{false}, heldEnded{false};
    checks::SetRowStartHook([&](std::size_t row, const fw::CancelToken&) {
        if (row == 0) return;
        if (!reached.exchange(true)) {
            while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            heldEnded = true;
        }
    });
    window().PB_Check_Degenerate_Action();
    ASSERT_TRUE(fw::RunEventsUntil([&] { return reached.load(); }, 10000));
    QTest::keyClick(Window_Progress::existing(), Qt::Key_Escape);
    ASSERT_TRUE(fw::RunEventsUntil([] { return !window().templateCheck().running(); }, 10000));
    EXPECT_FALSE(heldEnded);
    // Let go only once the next check is asked for.
    std::thread opener([&] {
        while (!starting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        open = true;
    });
    starting = true;
    window().PB_Check_Degenerate_Action();
    EXPECT_TRUE(heldEnded);
    opener.join();
    waitForTheCheck();
}

// Return presses "Check (fast)", the window's default button, wherever the focused
// control leaves Return alone; a list's row does what its double-click does, the
// template's text takes a line break, a focused button presses itself, and while a
// check runs Return starts none.
TEST_F(ChecksTest, ReturnPressesCheckFastWhereverTheFocusedControlLeavesIt)
{
    const std::string t = randomTemplate(200);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "up", cut(t, 1, 20));
    check();
    window().showWindow();
    auto* checkFast = window().control<QPushButton>("PB_Check_GATC");
    EXPECT_TRUE(checkFast->isDefault());
    auto* circular = window().control<QCheckBox>("CB_Circular");
    circular->setEnabled(true);  // built disabled; Return must not rest on that
    auto* newOligo = window().control<QPushButton>("PB_New_Oligo");
    QSignalSpy newOligoPressed(newOligo, &QPushButton::clicked);
    const auto clickRow = [](Listbox& list, int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(row, 3)).center());
        return &list;
    };
    const struct {
        const char* focus;
        std::function<QWidget*()> focused;
        bool checks;                      // whether Return starts a check
        std::function<bool()> tookIt = {};  // otherwise: what the control did with it
    } cases[] = {
        {"the circular box", [&] { return circular; }, true},
        {"the results' tab bar",
         [] { return window().control<QTabWidget>("TabPanel_results")->tabBar(); }, true},
        {"the PCR product, read-only",
         [] { return window().control<MW_EditField>("EF_PCR_Product")->sequenceView(); }, true},
        {"the oligo list, no row highlighted",
         [] {
             oligos().SetListIndex(-1);
             return &oligos();
         },
         true},
        {"a suitable oligo", [&] { return clickRow(suitable(), 0); }, false,
         [] { return primers().Cell(0, col(PrimerColumn::Name)) == "up"; }},
        {"an oligo", [&] { return clickRow(oligos(), 0); }, false,
         [] { return Window_Oligo::EditedRowID() == oligos().RowID(0); }},
        {"New Oligo", [&] { return newOligo; }, false,
         [&] { return newOligoPressed.count() == 1; }},
        {"the template's text", [] { return templateField().sequenceView(); }, false,
         [&] { return templateField().Text() == QString::fromStdString("\n" + t); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        QApplication::setActiveWindow(&window());
        QWidget* focused = c.focused();
        focused->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focused);
        QSignalSpy pressed(checkFast, &QPushButton::clicked);
        // As the keyboard sends it: to the window, which hands it to the focus.
        QTest::keyClick(window().windowHandle(), Qt::Key_Return);
        EXPECT_EQ(pressed.count(), c.checks ? 1 : 0);
        waitForTheCheck();
        if (c.tookIt) {
            EXPECT_TRUE(c.tookIt());
        }
    }

    // A check running: the button is off, and Return on the circular box starts none.
    std::atomic<bool> reached{false};
    holdRowsFrom(0, reached);
    checkFast->click();
    ASSERT_TRUE(window().templateCheck().running());
    QApplication::setActiveWindow(&window());
    circular->setFocus();
    QSignalSpy pressed(checkFast, &QPushButton::clicked);
    QTest::keyClick(circular, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 0);
    window().templateCheck().drop();
    waitForTheCheck();
}

// Check (fast) is off while its check runs and keeps the keyboard: no field and no
// neighbour (never the results' list beside the button) has it meanwhile, and when
// the check has ended it is back on the button, so that a second press checks
// again, whether the user had worked in the template or on an oligo row.
TEST_F(ChecksTest, CheckFastKeepsTheKeyboardWhileItsCheckRuns)
{
    const std::string t = randomTemplate(200);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "up", cut(t, 1, 20));
    window().showWindow();
    auto* checkFast = window().control<QPushButton>("PB_Check_GATC");
    const struct {
        const char* where;
        std::function<void()> workIn;
        Qt::Key press;
    } cases[] = {
        {"typed in the template, Space",
         [] {
             templateField().sequenceView()->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(templateField().sequenceView(), Qt::Key_End, Qt::ControlModifier);
             QTest::keyClicks(templateField().sequenceView(), "a");
         },
         Qt::Key_Space},
        {"on an oligo row, Return",
         [] {
             QTest::mouseClick(oligos().viewport(), Qt::LeftButton, {},
                               oligos().visualRect(oligos().model()->index(0, 3)).center());
         },
         Qt::Key_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 10000));
        c.workIn();
        for (int tab = 0; tab < 50 && QApplication::focusWidget() != checkFast; ++tab)
            QTest::keyClick(window().windowHandle(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), checkFast);
        std::atomic<bool> reached{false};
        holdRowsFrom(0, reached);
        QSignalSpy pressed(checkFast, &QPushButton::clicked);
        QTest::keyClick(window().windowHandle(), c.press);
        EXPECT_EQ(pressed.count(), 1);
        ASSERT_TRUE(window().templateCheck().running());
        // No field and no neighbour: the window itself.
        EXPECT_EQ(window().focusWidget(), &window());
        window().templateCheck().stop();
        waitForTheCheck();
        checks::SetRowStartHook(nullptr);
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 10000));
        EXPECT_EQ(QApplication::focusWidget(), checkFast);
        QTest::keyClick(window().windowHandle(), c.press);
        EXPECT_EQ(pressed.count(), 2);
        waitForTheCheck();
    }
}

}  // namespace
}  // namespace checkstest
