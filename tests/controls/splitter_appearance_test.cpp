// The splitter's handle and cursor.
#include <QImage>

#include "splitter_fixture.h"

namespace {

using Kind = fw::ControlKind;

// When the splitter's Open handler attaches controls itself and turns off the large handle, the
// bar draws two small grip lines in place of a dimple.
TEST_F(SplitterFixture, TheMainWindowsBarShowsTwoSmallGripLines)
{
    open([](Window_SplitterTest& w) {
        twoLists(w);
        auto* s = qobject_cast<SmartSplitter*>(w.findControl("SmartSplitter1"));
        s->onOpen([s] {
            s->attachNearbyControls();
            s->handleLarge = false;  // what the main window does
        });
    });
    EXPECT_FALSE(splitter->handleDimple);
    EXPECT_EQ(splitter->handleCount, 2);
    const QImage image = splitter->grab().toImage();
    // An inactive window draws the lines in the disabled dark grey.
    const QRgb dark = (splitter->isActiveWindow() ? splitter->colorDark
                                                  : splitter->colorDarkDisabled).rgb();
    // Lines 11 pixels long at x 6 and 8 around the centre (7, 267).
    for (int x : {6, 8}) {
        // Each line covers rows 262 to 272, which is 267 plus or minus 5, so rows 261 and 273 stay
        // clear.
        EXPECT_EQ(image.pixel(x, 262), dark) << x;
        EXPECT_EQ(image.pixel(x, 272), dark) << x;
        EXPECT_NE(image.pixel(x, 261), dark) << x;
        EXPECT_NE(image.pixel(x, 273), dark) << x;
    }
    // The centre column between the two lines is not painted dark.
    EXPECT_NE(image.pixel(7, 267), dark);
    // A vertical bar drags sideways, so it shows the horizontal split cursor.
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitHCursor);
}

struct HandleCase {
    const char* what;
    QRect bar;
    int type;
    bool dimple;
    bool large;
    int count;
};

// Type 0 chooses the handle from the bar's size; types 1 to 4 each force a fixed style.
TEST_F(SplitterFixture, HandleKinds)
{
    open();
    const HandleCase cases[] = {
        {"automatic, 15 by 535", {10, 10, 15, 535}, 0, false, true, 2},
        {"automatic, 8 wide", {10, 10, 8, 200}, 0, false, false, 2},
        {"automatic, 11 by 100", {10, 10, 11, 100}, 0, false, false, 3},
        {"small lines", {10, 10, 15, 300}, 1, false, false, 3},
        {"large lines", {10, 10, 15, 300}, 2, false, true, 2},
        {"small dimples", {10, 10, 15, 300}, 3, true, false, 3},
        {"large dimple", {10, 10, 15, 300}, 4, true, true, 1},
    };
    int n = 0;
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each probe splitter gets its own name, so the window's controls never collide.
        const std::string name = "SmartSplitter_" + std::to_string(n++);
        auto* s = place(*window, new SmartSplitter, name.c_str(), c.bar, Kind::Splitter);
        s->HandleType = c.type;
        // The splitter is placed after the window has opened, so it is set up by hand.
        s->initializeSmartSplitter();
        EXPECT_EQ(s->handleDimple, c.dimple);
        EXPECT_EQ(s->handleLarge, c.large);
        EXPECT_EQ(s->handleCount, c.count);
        // Another kind keeps the flags and draws no handle.
        s->setHandleType(7);
        EXPECT_EQ(s->handleDimple, c.dimple);
        EXPECT_EQ(s->handleLarge, c.large);
        EXPECT_EQ(s->handleCount, 0);
        (void)s->grab();
    }
    // A horizontal bar on a dark window: the cursor is the north-south one.
    auto* horizontal = place(*window, new SmartSplitter, "SmartSplitter_h", {0, 300, 300, 10},
                             Kind::Splitter);
    // A horizontal bar drags up and down, so it shows the vertical split cursor.
    horizontal->initializeSmartSplitter();
    EXPECT_EQ(horizontal->cursor().shape(), Qt::SplitVCursor);
}

// With live drag off, a press paints an outline in colorMedium along the bar's edge, and the
// release removes it.
TEST_F(SplitterFixture, DraggingWithoutLiveUpdateShowsAnOutline)
{
    open();
    splitter->DisableLiveDrag = true;
    QTest::mousePress(splitter, Qt::LeftButton, {}, {7, 100});
    const QImage during = splitter->grab().toImage();
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, {7, 100});
    EXPECT_EQ(during.pixel(0, 100), splitter->colorMedium.rgb());
    EXPECT_NE(splitter->grab().toImage().pixel(0, 100), splitter->colorMedium.rgb());
}

}  // namespace
