// The splitter's set-up, attaching, limits, proportion and warnings.
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "controls/edit_field.h"
#include "controls/splitter_debug_overlay.h"
#include "splitter_fixture.h"

namespace {

using Kind = fw::ControlKind;

// The default window holds two lists with the bar between them at x 385, 15 wide, in a window 785
// wide; opening it attaches both lists and derives every limit shown here from them.
TEST_F(SplitterFixture, OpensVerticalAndTakesItsLimitsFromTheNeighbouringLists)
{
    open();
    ASSERT_TRUE(splitter->initializedSmartSplitter);
    EXPECT_TRUE(splitter->isVertical);
    ASSERT_EQ(splitter->attachedControls.size(), 2u);
    // The near list is behind the bar, so it is resized but not moved; its visible minimum of 20
    // is the list default checked in DefaultsByKind.
    const auto& l = splitter->attachedControls[0];
    EXPECT_EQ(l.attachedControl, left);
    EXPECT_TRUE(l.attachedControlBehind);
    EXPECT_FALSE(l.attachedControlShouldMove);
    EXPECT_TRUE(l.attachedControlShouldResize);
    EXPECT_EQ(l.attachedControlMinSizeVisible, 20);
    EXPECT_EQ(l.attachedControlSize, 380);
    // The far list lies after the bar, so it is both moved and resized as the bar travels.
    const auto& r = splitter->attachedControls[1];
    EXPECT_FALSE(r.attachedControlBehind);
    EXPECT_TRUE(r.attachedControlShouldMove);
    EXPECT_TRUE(r.attachedControlShouldResize);
    // These two records are the controls that the near and far limits were taken from.
    EXPECT_EQ(splitter->minAttachedControl, left);
    EXPECT_EQ(splitter->maxAttachedControl, right);
    // The near list starts at 5: the bar's far edge then meets it at -10.
    EXPECT_EQ(splitter->MinLimit, -10);
    EXPECT_EQ(splitter->MaxLimit, 780);
    // The proportion range starts out equal to the limits, so a proportion maps onto the same
    // travel as the limits.
    EXPECT_EQ(splitter->proportionMin, -10);
    EXPECT_EQ(splitter->proportionMax, 780);
    // Both snap zones are 86, the offset suggested for a list beside a vertical bar.
    EXPECT_EQ(splitter->MinLimitOffset, 86);
    EXPECT_EQ(splitter->MaxLimitOffset, 86);
    // Worked value: (385 - (-10)) / (780 - (-10)) = 395 / 790, which puts the bar exactly halfway.
    EXPECT_DOUBLE_EQ(splitter->proportion(), 395.0 / 790.0);
    // The position and the window width are recorded when the window opens.
    EXPECT_EQ(splitter->positionAtOpen, 385);
    EXPECT_EQ(splitter->windowSizeAtOpen, 785);
    EXPECT_FALSE(splitter->showWarningsDialogs);
    EXPECT_EQ(fw::controlKind(splitter), Kind::Splitter);
}

// A probe rectangle for one nearby case, and whether opening the window should attach it.
struct NearbyCase {
    const char* what;
    QRect rect;
    bool attached;
};

// A control is attached only if it lies within 4 pixels of the bar on both axes: 300 + 81 = 381 is
// 4 short of 385, while 300 + 80 = 380 is 5 short; 50 + 46 = 96 is 4 above 100, while 50 + 45 = 95
// is 5 above.
TEST_F(SplitterFixture, AttachesOnlyControlsThatTouchTheBar)
{
    // Bar from x 385 to 400 and y 100 to 300.
    const NearbyCase cases[] = {
        {"right edge 4 pixels off", {300, 150, 81, 20}, true},
        {"right edge 5 pixels off", {300, 150, 80, 20}, false},
        {"left edge 4 pixels past", {404, 150, 50, 20}, true},
        {"left edge 5 pixels past", {405, 150, 50, 20}, false},
        {"ends 5 pixels above the bar", {300, 50, 85, 45}, false},
        {"ends 4 pixels above the bar", {300, 50, 85, 46}, true},
        {"spans the whole bar", {400, 0, 50, 500}, true},
    };
    for (const NearbyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a fresh window that holds only the probe and a bar from x 385 to 400 and
        // y 100 to 300.
        open([&](Window_SplitterTest& w) {
            place(w, new QPushButton, "PB_Probe", c.rect, Kind::PushButton);
            placeSplitter(w, {385, 100, 15, 200});
        });
        // The probe is the only other control, so the count is 1 or 0.
        EXPECT_EQ(splitter->attachedControls.size(), c.attached ? 1u : 0u);
        // The window is torn down by hand so that the next case opens cleanly.
        TearDown();
    }
}

// Nearness alone is not enough: the candidate must also share the bar's container and, inside a
// tab panel, the bar's page.
TEST_F(SplitterFixture, LeavesControlsOfOtherContainersAndPagesAlone)
{
    open([](Window_SplitterTest& w) {
        auto* tabs = place(w, new QTabWidget, "TabPanel1", {0, 0, 700, 400}, Kind::TabPanel);
        auto* page0 = new QWidget;
        auto* page1 = new QWidget;
        tabs->addTab(page0, "one");
        tabs->addTab(page1, "two");
        place(w, new QPushButton, "PB_SamePage", {300, 100, 85, 20}, Kind::PushButton,
              fw::LockLeft | fw::LockTop, page0);
        // This button sits beside the bar but on the other page, so it is skipped.
        place(w, new QPushButton, "PB_OtherPage", {300, 150, 85, 20}, Kind::PushButton,
              fw::LockLeft | fw::LockTop, page1);
        place(w, new QPushButton, "PB_OnWindow", {300, 420, 85, 20}, Kind::PushButton);
        place(w, new SmartSplitter, "SmartSplitter1", {385, 60, 15, 300}, Kind::Splitter,
              fw::LockNone, page0);
    });
    // The window-level button is skipped as well; it lies well below the bar's bottom edge at y
    // 360.
    ASSERT_EQ(splitter->attachedControls.size(), 1u);
    EXPECT_EQ(splitter->attachedControls[0].attachedControl->objectName(), "PB_SamePage");
}

// Attaching a tab panel also attaches the controls on each of its pages, whichever page they are
// on, giving three records in all.
TEST_F(SplitterFixture, AttachingATabPanelTakesAlongEveryPageWithoutMovingThem)
{
    QTabWidget* tabs = nullptr;
    QPushButton *before = nullptr, *after = nullptr;
    open([&](Window_SplitterTest& w) {
        placeSplitter(w);
        tabs = place(w, new QTabWidget, "TabPanel1", {300, 10, 400, 300}, Kind::TabPanel);
        auto* page0 = new QWidget;
        auto* page1 = new QWidget;
        tabs->addTab(page0, "one");
        tabs->addTab(page1, "two");
        before = place(w, new QPushButton, "PB_Before", {310, 100, 40, 20}, Kind::PushButton,
                       fw::LockLeft | fw::LockTop, page0);
        after = place(w, new QPushButton, "PB_After", {450, 100, 40, 20}, Kind::PushButton,
                      fw::LockLeft | fw::LockTop, page1);
    });
    splitter->attach(tabs);
    ASSERT_EQ(splitter->attachedControls.size(), 3u);
    // attachedIndex turns a control into its position among the records, because the order of the
    // pages' controls is not asserted.
    const auto& b = splitter->attachedControls[splitter->attachedIndex(before)];
    const auto& a = splitter->attachedControls[splitter->attachedIndex(after)];
    EXPECT_TRUE(b.attachedControlBehind);
    // A control after the bar that came in along with a container is neither moved nor resized, so
    // it stays where its page puts it.
    EXPECT_FALSE(a.attachedControlShouldMove);
    EXPECT_FALSE(a.attachedControlShouldResize);
    // Record 0 is the tab panel itself, with the tab-panel minimum of 28.
    EXPECT_EQ(splitter->attachedControls[0].attachedControlMinSizeVisible, 28);

    // unAttach of the container takes its contents along, silently.
    splitter->showWarningsDialogs = true;
    // Detaching the container removes every record that came in with it, and no warning appears
    // even though warnings are on.
    splitter->unAttach(tabs, false);
    EXPECT_TRUE(splitter->attachedControls.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// A null control, the splitter itself and a repeated control are all dropped; with warnings off
// this happens silently.
TEST_F(SplitterFixture, AttachIgnoresRepeatsNullAndItself)
{
    open();
    splitter->attach(nullptr);
    splitter->attach(splitter);
    splitter->attach(left);
    EXPECT_EQ(splitter->attachedControls.size(), 2u);
    EXPECT_TRUE(dialogs.shown.empty());

    splitter->showWarningsDialogs = true;
    // With warnings on, the repeat is still dropped, but one dialog now names both the control and
    // the splitter.
    splitter->attach(left);
    EXPECT_EQ(splitter->attachedControls.size(), 2u);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0], "The control 'LB_Left' is already attached to smartSplitter "
                                     "'SmartSplitter1'.   This attach request will be ignored.");

    // Detached, it comes back as the last record.
    splitter->unAttach(left, false);
    // Attaching the control again appends it after the far list instead of restoring its old slot.
    splitter->attach(left);
    EXPECT_EQ(splitter->attachedControls.back().attachedControl, left);
}

// Ties go to the far side: a control whose left edge equals the bar's position, 385, is treated as
// after the bar and moves with it.
TEST_F(SplitterFixture, AControlAtTheBarsOwnPositionCountsAsAfterIt)
{
    open();
    auto* button =
        place(*window, new QPushButton, "PB_Same", {385, 300, 40, 20}, Kind::PushButton);
    splitter->attach(button);
    const auto& a = splitter->attachedControls.back();
    EXPECT_FALSE(a.attachedControlBehind);
    EXPECT_TRUE(a.attachedControlShouldMove);
}

struct KindCase {
    const char* what;
    Kind kind;
    bool vertical;
    int minSize;
    bool resize;
    int offset;
};

// The defaults depend on the control's kind and on the bar's orientation; a bar 300 wide and 10
// tall is horizontal.
TEST_F(SplitterFixture, DefaultsByKindOfControl)
{
    open();
    auto* horizontal = place(*window, new SmartSplitter, "SmartSplitter2", {0, 300, 300, 10},
                             Kind::Splitter, fw::LockNone);
    const KindCase cases[] = {
        {"list, vertical", Kind::Listbox, true, 20, true, 86},
        {"check box, vertical", Kind::CheckBox, true, 18, false, 60},
        {"check box, horizontal", Kind::CheckBox, false, 2, false, 30},
        {"tab panel, horizontal", Kind::TabPanel, false, 28, true, 140},
        {"group box, vertical", Kind::GroupBox, true, 28, true, 100},
        {"pop-up, vertical", Kind::PopupMenu, true, 18, true, 40},
        {"static text, vertical", Kind::StaticText, true, 2, false, 40},
        {"static text, horizontal", Kind::StaticText, false, 2, false, 30},
        {"push button, vertical", Kind::PushButton, true, 2, false, 30},
        {"canvas, horizontal", Kind::Canvas, false, 2, true, 30},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain widget tagged with a kind is enough, which shows the defaults follow the tag
        // rather than the widget's class.
        QWidget probe;
        fw::setControlKind(&probe, c.kind);
        // Each row is sent to the splitter of the right orientation, and the ASSERT catches a row
        // filed under the wrong one.
        SmartSplitter* s = c.vertical ? splitter : horizontal;
        ASSERT_EQ(s->isVertical, c.vertical);
        EXPECT_EQ(s->suggestMinSizeControlShouldBeVisible(&probe), c.minSize);
        EXPECT_EQ(s->suggestWhetherControlShouldResize(&probe), c.resize);
        EXPECT_EQ(s->suggestOffsetSizeForControl(&probe), c.offset);
    }
    // Edit fields: a single-line one is resized by a vertical bar only.
    MW_EditField line(MW_EditField::Kind::SingleLine);
    fw::setControlKind(&line, Kind::EditField);
    EXPECT_TRUE(splitter->suggestWhetherControlShouldResize(&line));
    EXPECT_FALSE(horizontal->suggestWhetherControlShouldResize(&line));
    EXPECT_EQ(splitter->suggestOffsetSizeForControl(&line), 60);
    EXPECT_EQ(horizontal->suggestOffsetSizeForControl(&line), 30);
    MW_EditField text(MW_EditField::Kind::MultiLine);
    fw::setControlKind(&text, Kind::EditField);
    EXPECT_EQ(splitter->suggestOffsetSizeForControl(&text), 80);  // vertical scroll bar
    // A parallel splitter keeps its thickness, a crossing one is resized.
    EXPECT_TRUE(splitter->suggestWhetherControlShouldResize(horizontal));
    EXPECT_FALSE(horizontal->suggestWhetherControlShouldResize(
        place(*window, new SmartSplitter, "SmartSplitter3", {0, 400, 300, 10}, Kind::Splitter)));
    // Locked to both sides across the bar: resized whatever its kind.
    auto* label = place(*window, new QLabel, "ST_Wide", {10, 500, 300, 20}, Kind::StaticText,
                        fw::LockLeft | fw::LockRight);
    EXPECT_TRUE(splitter->suggestWhetherControlShouldResize(label));
}

// A negative offset is clamped to 0, while a positive one is stored unchanged.
TEST_F(SplitterFixture, OffsetSettersKeepZonesNonNegative)
{
    open();
    splitter->setMinLimitOffset(-10);
    EXPECT_EQ(splitter->MinLimitOffset, 0);
    splitter->setMaxLimitOffset(12);
    EXPECT_EQ(splitter->MaxLimitOffset, 12);

    // From a control: the zone ends at its far edge, or where the bar touches it.
    auto* nearButton =
        place(*window, new QPushButton, "PB_Near", {10, 300, 100, 20}, Kind::PushButton);
    // Taken from a control, the near zone runs from MinLimit to that control's far edge: 10 + 100
    // = 110, and 110 - (-10) = 120.
    splitter->setMinLimitOffset(nearButton);
    EXPECT_EQ(splitter->MinLimitOffset, 120);  // 110 - (-10)
    auto* farButton =
        place(*window, new QPushButton, "PB_Far", {500, 300, 100, 20}, Kind::PushButton);
    // The far zone runs from the control's near edge to MaxLimit, plus the bar's 15: 780 - 500 +
    // 15 = 295.
    splitter->setMaxLimitOffset(farButton);
    EXPECT_EQ(splitter->MaxLimitOffset, 295);  // 780 - 500 + 15
    EXPECT_THROW(splitter->setMaxLimitOffset(static_cast<QWidget*>(nullptr)),
                 fw::NilObjectException);
}

// With only the near list attached there is no far control to take a limit from, so a far limit
// set by hand moves by the window's growth instead.
TEST_F(SplitterFixture, AHandSetFarLimitFollowsTheWindowsGrowth)
{
    open([](Window_SplitterTest& w) {
        place(w, new Listbox(1), "LB_Left", {5, 25, 380, 130}, Kind::Listbox);
        placeSplitter(w);
    });
    ASSERT_EQ(splitter->maxAttachedControl, nullptr);
    splitter->setMaxLimit(500);
    // The window grows by 40, from 785 to 825, so the far limit moves from 500 to 540.
    growWindow(40);
    EXPECT_EQ(splitter->MaxLimit, 540);
    EXPECT_EQ(splitter->windowSizeLast, 825);
    // Running assignLimits again without any further resize adds nothing, because the growth is
    // measured against windowSizeLast.
    splitter->assignLimits();  // no further change of the window
    EXPECT_EQ(splitter->MaxLimit, 540);
}

// Values set before opening are kept and flagged as given, except a limit of 0, which counts as
// not given and is worked out from the lists.
TEST_F(SplitterFixture, DesignLimitsStayAndZeroMeansNotGiven)
{
    open([](Window_SplitterTest& w) {
        twoLists(w);
        auto* s = qobject_cast<SmartSplitter*>(w.findControl("SmartSplitter1"));
        s->MaxLimit = 700;
        s->MinLimit = 0;
        s->MinLimitOffset = -5;
    });
    EXPECT_TRUE(splitter->maxLimitPropSet);
    EXPECT_FALSE(splitter->minLimitPropSet);
    EXPECT_TRUE(splitter->minLimitOffsetPropSet);  // given, though negative
    EXPECT_EQ(splitter->MinLimitOffset, 0);        // and attaching never raises it
    EXPECT_EQ(splitter->MaxLimit, 700);
    // The proportion range still uses the list-derived 780, not the given far limit of 700.
    EXPECT_EQ(splitter->proportionMax, 780);
    EXPECT_EQ(splitter->MinLimit, -10);
}

// A tall bar is vertical, SwapOrientation turns it horizontal, and a square 20 by 20 bar comes out
// horizontal.
TEST_F(SplitterFixture, SetUpOrientationAndTheWindowsOwnAttachments)
{
    struct Shape {
        QRect rect;
        bool swap;
        bool vertical;
    } shapes[] = {{{385, 0, 15, 535}, false, true}, {{385, 0, 15, 535}, true, false},
                  {{385, 0, 20, 20}, false, false}};
    for (const Shape& s : shapes) {
        open([&](Window_SplitterTest& w) { placeSplitter(w, s.rect)->SwapOrientation = s.swap; });
        EXPECT_EQ(splitter->isVertical, s.vertical);
        TearDown();
    }
    // The window's Open handler attaches one control: only that one is attached.
    open([](Window_SplitterTest& w) {
        twoLists(w);
        auto* s = qobject_cast<SmartSplitter*>(w.findControl("SmartSplitter1"));
        auto* far = place(w, new QPushButton, "PB_New_Oligo", {5, 500, 80, 20}, Kind::PushButton);
        s->onOpen([s, far] { s->attach(far); });
    });
    ASSERT_EQ(splitter->attachedControls.size(), 1u);
    EXPECT_EQ(splitter->attachedControls[0].attachedControl->objectName(), "PB_New_Oligo");
}

// whenOpened runs inside the window's Open event; by then the splitter must already be set up.
TEST_F(SplitterFixture, SetsItselfUpBeforeTheWindowsOpenAndLetsGoWhenItCloses)
{
    bool readyAtWindowOpen = false;
    Window_SplitterTest::whenOpened = [&](Window_SplitterTest& w) {
        auto* s = qobject_cast<SmartSplitter*>(w.findControl("SmartSplitter1"));
        readyAtWindowOpen = s->initializedSmartSplitter;
    };
    open();
    EXPECT_TRUE(readyAtWindowOpen);
    int closes = 0;
    // The close handler runs once, after the records have been cleared and the overlay has been
    // dropped.
    splitter->onClose([&] {
        ++closes;
        EXPECT_TRUE(splitter->attachedControls.empty());
        EXPECT_EQ(splitter->debugCanvas, nullptr);
    });
    window->close();
    // The deferred deletions are flushed so the window's teardown has run before the close count
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closes, 1);
}

// A splitter placed after the window has opened is set up by its first call and fires its own Open
// handler then; later set-up calls do not fire it again.
TEST_F(SplitterFixture, FirstUseSetsItUpWithItsOpenEvent)
{
    // Controls placed after the window opened: the first call sets the splitter up.
    open([](Window_SplitterTest&) {});
    place(*window, new Listbox(1), "LB_Left", {5, 25, 380, 130}, Kind::Listbox);
    auto* s =
        place(*window, new SmartSplitter, "SmartSplitter1", {385, 0, 15, 535}, Kind::Splitter);
    int opens = 0;
    s->onOpen([&] { ++opens; });
    EXPECT_FALSE(s->initializedSmartSplitter);
    // setPosition(300) performs the set-up first and then places the bar, so the position is 300
    // once it returns.
    s->setPosition(300);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(s->initializedSmartSplitter);
    EXPECT_EQ(s->position(), 300);
    s->initializeSmartSplitter();
    EXPECT_EQ(opens, 1);
}

// The dark frame kind is set on the window; outside a tab panel it gives the darker greys and a
// dimpled handle, inside one it gives a lighter grey and no dimple.
TEST_F(SplitterFixture, DarkFrameChoosesTheDarkGreysOutsideTabPanels)
{
    for (bool inTabs : {false, true}) {
        open([&](Window_SplitterTest& w) {
            w.setProperty("frameKind", SmartSplitter::kDarkFrameKind);
            QWidget* page = nullptr;
            if (inTabs) {
                auto* tabs =
                    place(w, new QTabWidget, "TabPanel1", {0, 0, 785, 540}, Kind::TabPanel);
                page = new QWidget;
                tabs->addTab(page, "one");
            }
            place(w, new SmartSplitter, "SmartSplitter1", {0, 200, 40, 6}, Kind::Splitter,
                  fw::LockNone, page);
        });
        EXPECT_EQ(splitter->backgroundDark, !inTabs);
        EXPECT_EQ(splitter->colorLight, QColor::fromHsvF(0, 0, inTabs ? 0.75 : 0.58));
        EXPECT_EQ(splitter->handleDimple, !inTabs);
        if (!inTabs) {
            // The bar is 40 by 6 pixels, centred at (20, 3).
            EXPECT_TRUE(splitter->handleLarge);  // 6 thick, 40 long: one large dimple
            EXPECT_EQ(splitter->handleCount, 1);
            EXPECT_DOUBLE_EQ(splitter->dimplePixelValue[3][4], 1.0);
            EXPECT_LT(splitter->dimplePixelValue[1][1], 0);  // a transparent corner
            // The dimple's brightest pixel, column 3 of row 4 around the centre (20, 3).
            const double value = splitter->isActiveWindow()
                                     ? splitter->dimplePixelValue[3][4]
                                     : splitter->dimplePixelValueDisabled[3][4];
            // The grey is the table value capped at 1.0.
            EXPECT_EQ(splitter->grab().toImage().pixel(20, 4),
                      QColor::fromHsvF(0, 0, std::min(value, 1.0)).rgb());
        }
        TearDown();
    }
}

// Each per-control setter works on the records: an unattached control is ignored, and a dialog
// appears only when warnings are on.
TEST_F(SplitterFixture, PerControlSettersAndTheirWarnings)
{
    open();
    QPushButton stranger;
    stranger.setObjectName("PB_Stranger");
    splitter->setAttachedControlShouldMove(&stranger, true);
    EXPECT_TRUE(dialogs.shown.empty());

    splitter->showWarningsDialogs = true;
    splitter->setAttachedControlShouldMove(&stranger, true);
    splitter->setAttachedControlShouldMove(nullptr, true);
    // Two calls give two dialogs: one for the control that was never attached and one for the null
    // control.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0],
              "The control 'PB_Stranger' passed to the SmartSplitter 'SmartSplitter1' method "
              "'setAttachedControlShouldMove' has not been attached.\n\n"
              "Control must be attached BEFORE calling this method.");
    EXPECT_EQ(dialogs.messages()[1],
              "The control passed to the SmartSplitter 'SmartSplitter1' method "
              "'setAttachedControlShouldMove' is NIL.\n\n"
              "Don't go calling this method with nonexistent controls!");

    // Centring and resizing exclude each other.
    splitter->setAttachedControlShouldCenter(left, true);
    EXPECT_FALSE(splitter->attachedControls[0].attachedControlShouldResize);
    splitter->setAttachedControlShouldResize(left, true);
    EXPECT_FALSE(splitter->attachedControls[0].attachedControlShouldCenter);
    splitter->setAttachedControlMinSizeVisible(left, 7);
    splitter->setAttachedControlNormallyVisible(left, false);
    EXPECT_EQ(splitter->attachedControls[0].attachedControlMinSizeVisible, 7);
    EXPECT_FALSE(splitter->attachedControls[0].attachedControlNormallyVisible);
}

// With no attached controls, setPosition and setProportion leave the bar at 385.
TEST_F(SplitterFixture, NothingAttachedMeansPositioningCallsAreIgnored)
{
    open([](Window_SplitterTest& w) { placeSplitter(w); });
    ASSERT_TRUE(splitter->attachedControls.empty());
    splitter->setPosition(200);
    splitter->setProportion(0.5);
    EXPECT_EQ(splitter->position(), 385);
    EXPECT_TRUE(dialogs.shown.empty());
    splitter->showWarningsDialogs = true;
    // Only this call runs with warnings on, so exactly one dialog appears.
    splitter->setPosition(200);
    EXPECT_EQ(splitter->position(), 385);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0],
              "SmartSplitter 'SmartSplitter1' method 'setPosition' WARNING:\n\n"
              "All controls should be attached BEFORE calling this method.   "
              "Call will be ignored.");
}

TEST_F(SplitterFixture, SetProportionPlacesTheBarAndChecksItsValue)
{
    open();
    splitter->setProportion(0.25);  // -10 + 790 * 0.25 = 187.5, reached by a distance of -197.5
    // 187.5 rounds to 188.
    EXPECT_EQ(splitter->position(), 188);
    EXPECT_FALSE(splitter->StayProportional);  // put back

    splitter->showWarningsDialogs = true;
    // Out of range with warnings on, 2 is refused and the bar stays at 188.
    splitter->setProportion(2);
    EXPECT_EQ(splitter->position(), 188);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0],
              "The value type passed to the SmartSplitter 'SmartSplitter1' method 'setProportion' "
              "is not a single or double.\n\n"
              "Proportion must be referenced as a single or double - "
              "double is preferred as that is how it is referenced internally.");
    splitter->setProportion(1);  // an Integer 1 is accepted
    // 770 is the 785-wide window less the 15-pixel bar.
    EXPECT_EQ(splitter->position(), 770);  // the far limit, 780, less the bar: inside the window
    EXPECT_TRUE(splitter->atMaxLimit);
    // A snapped bar is released by a new proportion.
    splitter->setProportion(0.5);
    EXPECT_FALSE(splitter->atMaxLimit);
    EXPECT_EQ(splitter->position(), 385);

    splitter->showWarningsDialogs = false;
    splitter->StopAtMaxOffset = true;
    // With warnings off the call does move the bar, and StopAtMaxOffset halts it at the far zone's
    // edge, 780 - 86 = 694.
    splitter->setProportion(2);
    EXPECT_EQ(splitter->position(), 780 - 86);
}

// An unassigned near limit acts as 0: a drag of -1000 stops at 0 and writes 0 back.
TEST_F(SplitterFixture, AnUnassignedNearLimitReadsAsZero)
{
    open();
    splitter->MinLimit = SmartSplitter::kUnassignedLimit;
    splitter->MinLimitOffset = 0;
    splitter->moveDistance(-1000, false);
    EXPECT_EQ(splitter->MinLimit, 0);
    EXPECT_EQ(splitter->position(), 0);
}

// With equal ends the proportion range is zero wide, yet proportion() still returns a finite,
// non-negative value.
TEST_F(SplitterFixture, AnEmptyProportionRangeStaysFinite)
{
    open();
    splitter->proportionMin = splitter->proportionMax = 100;
    splitter->moveDistance(10, false);
    EXPECT_TRUE(std::isfinite(splitter->proportion()));
    EXPECT_GE(splitter->proportion(), 0.0);
}

}  // namespace
