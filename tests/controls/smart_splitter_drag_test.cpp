// Dragging the splitter, its snap zones, window resizes, and how the attached
// controls follow the bar.
#include <QTabWidget>

#include <vector>

#include "splitter_fixture.h"

namespace {

using Kind = fw::ControlKind;

// The fixture opens with the bar at 385, so two moves of -30 and -20 leave it at 335, and onMoved
// reports each step's own delta rather than a running total.
TEST_F(SplitterFixture, DraggingMovesTheBarAndTheListsOnBothSides)
{
    open();
    std::vector<int> moved;
    std::vector<std::pair<int, int>> downs, ups;
    splitter->onMoved([&](int d) { moved.push_back(d); });
    splitter->onMouseDown([&](int x, int y) { downs.emplace_back(x, y); });
    splitter->onMouseUp([&](int x, int y) { ups.emplace_back(x, y); });
    drag({-30, -20});
    EXPECT_EQ(splitter->position(), 335);
    EXPECT_EQ(moved, (std::vector<int>{-30, -20}));
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_EQ(ups.size(), 1u);
    // The press flag is expected to be cleared again once the button comes back up, so only the
    // callbacks keep a record of the press.
    EXPECT_FALSE(splitter->mouseDownTriggered);
    // The left list keeps its origin at 5 and narrows by the 50 pixels the bar moved (380 - 50),
    // while the right list's left edge follows the bar by the same 50 and it widens to fill the
    // gap.
    EXPECT_EQ(rectOf(left), QRect(5, 25, 330, 130));
    EXPECT_EQ(rectOf(right), QRect(350, 25, 430, 200));
    // The widgets themselves sit where the window says.
    EXPECT_EQ(splitter->geometry().left(), 335);
    EXPECT_EQ(right->geometry().left(), 350);
}

// One row per snap-zone case: the position asked for, whether StopAtMinOffset is set, and the
// position and limit flags that should result.
struct ZoneCase {
    const char* what;
    int target;
    bool stopAtMinOffset;
    int expected;
    bool atMin;
    bool atMax;
};

TEST_F(SplitterFixture, SnapZonesParkTheBarOrStopItAtTheirEdge)
{
    // MinLimit -10 with a zone of 86 (halfway 33); MaxLimit 780 with a zone of 140 (halfway 710).
    // A bar parked at a limit stays inside the window of 785: at 0 or 770.
    const ZoneCase cases[] = {
        {"lower half of the near zone", 32, false, 0, true, false},
        {"upper half of the near zone", 33, false, 76, false, false},
        {"beyond the near zone", 80, false, 80, false, false},
        {"near zone, stopping at its edge", 32, true, 76, false, false},
        {"upper half of the far zone", 711, false, 770, false, true},
        {"lower half of the far zone", 710, false, 640, false, false},
        {"far beyond the far limit", 5000, false, 770, false, true},
        {"far below the near limit", -5000, false, 0, true, false},
    };
    open();
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the middle of the window with the far offset set again, so a bar
        // parked by the previous case cannot change how this one is judged.
        splitter->setPosition(385);
        splitter->setMaxLimitOffset(140);
        splitter->StopAtMinOffset = c.stopAtMinOffset;
        // The near zone runs from -10 to -10 + 86 = 76 and the far zone from 780 - 140 = 640 to
        // 780; a target in the outer half parks at the limit, one in the inner half is pushed out
        // to the zone's inner edge, and StopAtMinOffset turns the near case into a stop at 76.
        splitter->setPosition(c.target);
        EXPECT_EQ(splitter->position(), c.expected);
        EXPECT_EQ(splitter->atMinLimit, c.atMin);
        EXPECT_EQ(splitter->atMaxLimit, c.atMax);
        // Whatever position is clamped to, the reported proportion must stay within 0 to 1.
        EXPECT_GE(splitter->proportion(), 0.0);
        EXPECT_LE(splitter->proportion(), 1.0);
    }
}

TEST_F(SplitterFixture, ParkedBarCollapsesItsSideAndADragOutRestoresIt)
{
    open();
    drag({-360});  // 385 - 360 = 25: lower half of the zone
    EXPECT_EQ(splitter->position(), 0);  // the limit is -10; the bar stays in the window
    EXPECT_TRUE(splitter->atMinLimit);
    // The list starts at 5 and its right edge follows the displayed bar at 0, giving 0 - 5 = -5; a
    // negative width is what makes it hidden.
    EXPECT_EQ(rectOf(left).width(), -5);
    EXPECT_FALSE(visible(left));
    EXPECT_FALSE(left->isVisible());
    // Dragging back out by 385 from 0 gives back the original width of 380 and shows the list
    // again.
    drag({385});
    EXPECT_EQ(splitter->position(), 385);
    EXPECT_EQ(rectOf(left).width(), 380);
    EXPECT_TRUE(visible(left));
    EXPECT_TRUE(left->isVisible());
}

TEST_F(SplitterFixture, AConcealedBarRefusesTheMouse)
{
    open();
    int downs = 0;
    splitter->onMouseDown([&](int, int) { ++downs; });
    splitter->setConceal(true);
    drag({-50});
    EXPECT_EQ(splitter->position(), 385);
    EXPECT_EQ(downs, 0);
    // While concealed, a press is refused outright and no mouse-down callback runs.
    EXPECT_FALSE(splitter->Event_MouseDown(1, 1));
    splitter->Event_MouseEnter();
    // Entering a concealed bar must not install a cursor of its own.
    EXPECT_FALSE(splitter->testAttribute(Qt::WA_SetCursor));
    splitter->setConceal(false);
    splitter->Event_MouseEnter();
    // Once unconcealed, entering the bar shows the horizontal split cursor again.
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(SplitterFixture, WithoutLiveDragTheControlsFollowOnceAtMouseUp)
{
    open();
    splitter->DisableLiveDrag = true;
    std::vector<int> moved;
    splitter->onMoved([&](int d) { moved.push_back(d); });
    const QPoint grab(7, 100);
    QTest::mousePress(splitter, Qt::LeftButton, {}, grab);
    QTest::mouseMove(splitter, grab + QPoint(-30, 0));
    QTest::mouseMove(splitter, grab + QPoint(-20, 0));
    // The bar itself tracks the mouse during the drag, but the attached controls and onMoved wait
    // for the release.
    EXPECT_EQ(splitter->position(), 335);
    EXPECT_EQ(rectOf(left).width(), 380);  // still where it was
    EXPECT_TRUE(moved.empty());
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grab);
    // At release the two moves are reported as one summed delta, -30 + -20 = -50.
    EXPECT_EQ(moved, std::vector<int>{-50});
    EXPECT_EQ(rectOf(left).width(), 330);

    // setPosition moves them at once, and tells nobody.
    splitter->setPosition(300);
    // The list's right edge sits at the new bar position: 300 - 5 = 295.
    EXPECT_EQ(rectOf(left).width(), 295);
    // No new delta was recorded, so the count is still the one from the release.
    EXPECT_EQ(moved.size(), 1u);
}

TEST_F(SplitterFixture, WindowResizesReplaceTheBar)
{
    open();
    std::vector<int> moved;
    splitter->onMoved([&](int d) { moved.push_back(d); });
    growWindow(100);
    // The far list grew with the window: the far limit follows it; the bar stays.
    EXPECT_EQ(splitter->MaxLimit, 880);
    EXPECT_EQ(splitter->position(), 385);
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), 0);  // a resize always re-lays out the controls

    // Parked at the far limit, the bar follows it.
    splitter->setPosition(5000);
    ASSERT_TRUE(splitter->atMaxLimit);
    growWindow(50);
    // The window is now 885 + 50 = 935 wide, so the parked bar shows at 935 minus its width of 15.
    EXPECT_EQ(splitter->position(), 920);  // inside the window of 935
    // Parked at the near limit, it stays there.
    splitter->setPosition(-5000);
    growWindow(-100);
    // Shrinking the window does not move a bar parked at the near limit; it stays at 0 with
    // atMinLimit still set.
    EXPECT_EQ(splitter->position(), 0);
    EXPECT_TRUE(splitter->atMinLimit);
}

TEST_F(SplitterFixture, ProportionalBarKeepsItsShareOfTheWindow)
{
    open([](Window_SplitterTest& w) {
        place(w, new Listbox(1), "LB_Left", {5, 25, 380, 130}, Kind::Listbox,
              fw::LockLeft | fw::LockTop | fw::LockBottom);
        place(w, new Listbox(1), "LB_Right", {400, 25, 390, 200}, Kind::Listbox, kAll);
        auto* s = placeSplitter(w);
        s->StayProportional = true;
        s->MinLimitOffset = -1;  // given (not 0), then raised to 0: no zones
        s->MaxLimitOffset = -1;
    });
    // With both offsets at 0 there are no snap zones, and the proportion runs over 800 pixels,
    // from the near limit -10 to 790.
    ASSERT_EQ(splitter->proportionMax, 790);
    splitter->setProportion(0.25);
    EXPECT_EQ(splitter->position(), 190);  // -10 + 800 * 0.25
    splitter->setPosition(200);
    splitter->setPosition(190);
    // Moving away and back to 190 must give exactly 0.25 again, so the share is worked out from
    // the position each time.
    EXPECT_DOUBLE_EQ(splitter->proportion(), 0.25);
    growWindow(200);
    EXPECT_EQ(splitter->proportionMax, 990);
    // After growing by 200 the range is 1000 pixels, so a quarter puts the bar at -10 + 250 = 240.
    EXPECT_EQ(splitter->position(), 240);
    splitter->resetPosition();  // back to the proportion at opening, 395 / 800
    EXPECT_EQ(splitter->position(), 483);  // -10 + 493.75, the fraction dropped
}

// A bar locked to the right moves with the window, so its reset position is the opening 385 plus
// the 100 the window grew; the far limit is raised to 2000 so that it cannot clamp the result.
TEST_F(SplitterFixture, ResetPositionOfABarLockedRightFollowsTheWindow)
{
    open([](Window_SplitterTest& w) {
        place(w, new Listbox(1), "LB_Left", {5, 25, 380, 130}, Kind::Listbox);
        place(w, new SmartSplitter, "SmartSplitter1", {385, 0, 15, 535}, Kind::Splitter,
              fw::LockRight | fw::LockTop);
    });
    splitter->setMaxLimit(2000);
    growWindow(100);
    splitter->setPosition(300);
    splitter->resetPosition();
    EXPECT_EQ(splitter->position(), 485);
}

// The displacement rules, driven directly with the bar standing still.
struct DisplacementFixture : SplitterFixture {
    QPushButton* button = nullptr;

    // Opens a window with one push button and a splitter placed at the given rectangles, and
    // attaches the button from the splitter's open callback so that it is the only control the
    // splitter moves.
    void openWith(QRect bar, QRect control)
    {
        open([&](Window_SplitterTest& w) {
            button = place(w, new QPushButton, "PB_Probe", control, Kind::PushButton);
            placeSplitter(w, bar);
            auto* s = qobject_cast<SmartSplitter*>(w.findControl("SmartSplitter1"));
            s->onOpen([s, this] { s->attach(button); });
        });
    }
};

TEST_F(DisplacementFixture, AShrunkControlIsHiddenAndComesBackWithItsSize)
{
    openWith({200, 0, 15, 300}, {50, 10, 100, 20});
    splitter->setAttachedControlShouldResize(button, true);
    splitter->adjustAttachedControls(-150, true);
    // The button's right edge was at 150, so shrinking by 150 leaves a width of 100 - 150 = -50.
    EXPECT_EQ(rectOf(button).width(), -50);
    EXPECT_FALSE(visible(button));
    splitter->adjustAttachedControls(150, true);
    EXPECT_EQ(rectOf(button).width(), 100);
    EXPECT_TRUE(visible(button));

    // The minimum visible size itself still shows; one pixel less hides.
    splitter->setAttachedControlMinSizeVisible(button, 90);
    // 100 - 10 = 90 equals the minimum and still shows; the next step to 89 falls below it.
    splitter->adjustAttachedControls(-10, true);
    EXPECT_TRUE(visible(button));
    splitter->adjustAttachedControls(-1, true);
    EXPECT_FALSE(visible(button));
    // No room at all hides it even with a minimum of 0.
    splitter->setAttachedControlMinSizeVisible(button, 0);
    splitter->adjustAttachedControls(-89, true);
    // 89 - 89 = 0: a zero width counts as no room and hides the button.
    EXPECT_EQ(rectOf(button).width(), 0);
    EXPECT_FALSE(visible(button));
}

struct CoverCase {
    const char* what;
    QRect bar;
    QRect control;
    bool shown;
};

// A vertical bar at x = 200 tolerates a control ending at 201 but not at 202; a horizontal bar at
// y = 200 tolerates a bottom edge at 202 but not at 203; on the far side the bar ends at 215, and
// a control starting at 214 still shows while one at 213 does not.
TEST_F(DisplacementFixture, TheBarCoversOnlyWithinItsMargin)
{
    const CoverCase cases[] = {
        {"near side, right edge 201", {200, 0, 15, 300}, {101, 10, 100, 20}, true},
        {"near side, right edge 202", {200, 0, 15, 300}, {102, 10, 100, 20}, false},
        {"above a horizontal bar, bottom 202", {0, 200, 300, 15}, {10, 102, 40, 100}, true},
        {"above a horizontal bar, bottom 203", {0, 200, 300, 15}, {10, 103, 40, 100}, false},
        {"far side at 214", {200, 0, 15, 300}, {214, 10, 40, 20}, true},
        {"far side at 213", {200, 0, 15, 300}, {213, 10, 40, 20}, false},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        openWith(c.bar, c.control);
        // The button is kept where it is, so only its overlap with the bar decides whether it
        // shows.
        splitter->setAttachedControlShouldMove(button, false);
        splitter->adjustAttachedControls(0, true);
        EXPECT_EQ(visible(button), c.shown);
        // Each case opens its own window, so the current one is torn down before the next
        // openWith.
        TearDown();
    }
}

TEST_F(DisplacementFixture, CentredControlsSitMidwayInTheirSpace)
{
    openWith({300, 0, 15, 300}, {50, 10, 40, 20});
    auto* farButton =
        place(*window, new QPushButton, "PB_Far", {600, 10, 40, 20}, Kind::PushButton);
    splitter->attach(farButton);
    splitter->setMinLimit(20);
    splitter->setMaxLimit(700);
    splitter->attachedControls[0].attachedControlShouldCenter = true;
    splitter->attachedControls[0].attachedControlShouldResize = true;  // centring wins
    splitter->attachedControls[1].attachedControlShouldCenter = true;
    splitter->adjustAttachedControls(0, true);
    // The near space runs from the minimum limit of 20 to the bar at 300; the centred x of 147.5
    // is truncated to 147, and the resize flag has no effect.
    EXPECT_EQ(rectOf(button), QRect(147, 10, 40, 20));    // 20 + 7.5 + 140 - 20
    // The far space runs from the bar's far edge at 315 to the maximum limit of 700; 487.5 is
    // truncated to 487.
    EXPECT_EQ(rectOf(farButton), QRect(487, 10, 40, 20));  // 315 + 192.5 - 20
}

TEST_F(DisplacementFixture, ANeverVisibleControlStaysHidden)
{
    openWith({200, 0, 15, 300}, {50, 10, 100, 20});
    splitter->setAttachedControlShouldResize(button, true);
    splitter->setAttachedControlNormallyVisible(button, false);
    splitter->adjustAttachedControls(-150, true);
    splitter->adjustAttachedControls(150, true);
    // A control marked as not normally visible stays hidden even when the shrink is undone and its
    // full width returns.
    EXPECT_FALSE(visible(button));
}

TEST_F(DisplacementFixture, AttachedSplittersOfTheSameOrientationBehaveAfterADrag)
{
    openWith({200, 0, 15, 300}, {50, 10, 100, 20});
    auto* parallel = place(*window, new SmartSplitter, "SmartSplitter2", {500, 0, 15, 300},
                           Kind::Splitter, fw::LockNone);
    auto* crossing = place(*window, new SmartSplitter, "SmartSplitter3", {220, 320, 200, 15},
                           Kind::Splitter, fw::LockNone);
    int parallelMoves = 0, crossingMoves = 0;
    parallel->onMoved([&](int) { ++parallelMoves; });
    crossing->onMoved([&](int) { ++crossingMoves; });
    // Both extra splitters are initialised before being attached, so they have their own state
    // before the first re-layout.
    parallel->initializeSmartSplitter();
    crossing->initializeSmartSplitter();
    splitter->attach(parallel);
    splitter->attach(crossing);
    splitter->adjustAttachedControls(0, true);
    EXPECT_EQ(parallelMoves, 0);  // told nothing from a re-layout
    splitter->adjustAttachedControls(0, false);
    EXPECT_EQ(parallelMoves, 1);  // its behave() re-placed it
    // The crossing splitter lies across the bar (200 wide, 15 high), so it is not re-placed.
    EXPECT_EQ(crossingMoves, 0);
}

TEST_F(SplitterFixture, ATabPanelTakesItsPagesAlongAndHidesWhatNoLongerFits)
{
    QTabWidget* tabs = nullptr;
    QPushButton *inside = nullptr, *nearEdge = nullptr;
    open([&](Window_SplitterTest& w) {
        place(w, new Listbox(1), "LB_Left", {5, 25, 380, 130}, Kind::Listbox);
        placeSplitter(w);
        tabs = place(w, new QTabWidget, "TabPanel1", {400, 10, 380, 300}, Kind::TabPanel);
        auto* page = new QWidget;
        tabs->addTab(page, "one");
        inside = place(w, new QPushButton, "PB_Inside", {450, 100, 60, 20}, Kind::PushButton,
                       fw::LockLeft | fw::LockTop, page);
        nearEdge = place(w, new QPushButton, "PB_NearEdge", {700, 100, 60, 20}, Kind::PushButton,
                         fw::LockLeft | fw::LockTop, page);
    });
    // The left list, the tab panel and both buttons on its page are attached.
    ASSERT_EQ(splitter->attachedControls.size(), 4u);
    splitter->setMaxLimit(780);
    splitter->setMaxLimitOffset(0);
    splitter->setPosition(585);  // the panel moves 200 right and shrinks to 180
    EXPECT_EQ(rectOf(tabs), QRect(600, 10, 180, 300));
    // A control on the page moves by the same 200 as its panel and keeps its size.
    EXPECT_EQ(rectOf(inside), QRect(650, 100, 60, 20));
    EXPECT_TRUE(visible(inside));
    EXPECT_EQ(rectOf(nearEdge), QRect(900, 100, 60, 20));
    EXPECT_FALSE(visible(nearEdge));  // out of its panel
    splitter->setPosition(385);
    // Moving the bar back puts the hidden button at its old place and shows it again.
    EXPECT_EQ(rectOf(nearEdge), QRect(700, 100, 60, 20));
    EXPECT_TRUE(visible(nearEdge));
}

}  // namespace
