// The splitter's debug overlay and how the splitter drives it.
#include "controls/splitter_debug_overlay.h"
#include "splitter_fixture.h"

namespace {

using Kind = fw::ControlKind;

struct OverlayFixture : SplitterFixture {
    CanvasSmartSplitterDebugger* overlay = nullptr;

    void openWithOverlay(bool debugAtOpen = true)
    {
        open([&](Window_SplitterTest& w) {
            overlay = place(w, new CanvasSmartSplitterDebugger, "Canvas_Debug", {0, 0, 10, 10},
                            Kind::Canvas);
            twoLists(w);
            qobject_cast<SmartSplitter*>(w.findControl("SmartSplitter1"))->Debug = debugAtOpen;
        });
    }

    QColor at(int x, int y) const { return overlay->p.pixelColor(x, y); }
    static bool isMark(const QColor& c, QColor hue, int alpha)
    {
        return c.alpha() == alpha && c.red() == hue.red() && c.green() == hue.green() &&
               c.blue() == hue.blue();
    }
};

TEST_F(SplitterFixture, DebugModeWithoutAnOverlaySaysSoEvenWithWarningsOff)
{
    open();
    splitter->setDebug(true);
    EXPECT_FALSE(splitter->Debug);
    EXPECT_EQ(splitter->debugCanvas, nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0], "SmartSplitter 'SmartSplitter1' needs a "
                                     "CanvasSmartSplitterDebugger to be present in the window "
                                     "for debug mode to work.");
}

TEST_F(OverlayFixture, DebugAtOpenBindsTheOverlayOverTheWholeWindow)
{
    openWithOverlay();
    EXPECT_TRUE(splitter->Debug);
    EXPECT_EQ(splitter->debugCanvas, overlay);
    EXPECT_TRUE(overlay->debug);
    EXPECT_EQ(rectOf(overlay), QRect(0, 0, 785, 540));
    EXPECT_EQ(overlay->boxHeight, 11);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_FALSE(overlay->p.isNull());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OverlayFixture, MarksTheLimitsAndSnapZonesOfAVerticalBar)
{
    openWithOverlay();
    splitter->setMinLimit(0);
    splitter->setMaxLimit(780);
    splitter->setMinLimitOffset(86);
    splitter->setMaxLimitOffset(140);  // each setter redraws with clearing
    const QColor blue(0, 0, 150), green(0, 150, 0);
    const int line = 0xFF - 0x44, label = 0xFF - 0x22;
    EXPECT_TRUE(isMark(at(86, 100), blue, line));    // the near zone's edge
    EXPECT_TRUE(isMark(at(640, 100), blue, line));   // the far zone's edge
    EXPECT_TRUE(isMark(at(86, 266), blue, label));   // "minLOffset=86" box starts at 86
    EXPECT_TRUE(isMark(at(639, 277), blue, label));  // "maxLOffset=140" box ends at 640
    EXPECT_TRUE(isMark(at(400, 100), green, line));  // the splitter's box
    EXPECT_EQ(at(300, 100).alpha(), 0);              // nothing elsewhere
    // The drawn region is the travel zone.
    EXPECT_EQ(overlay->minXdrawn, 0);
    EXPECT_EQ(overlay->maxXdrawn, 780);
    EXPECT_EQ(overlay->minYdrawn, 0);
    EXPECT_EQ(overlay->maxYdrawn, 535);
}

TEST_F(OverlayFixture, HiddenControlsAreCrossedOut)
{
    openWithOverlay();
    auto* button =
        place(*window, new QPushButton, "PB_Probe", {100, 300, 60, 40}, Kind::PushButton);
    const QColor red(200, 0, 0);
    overlay->markControl(button);
    EXPECT_TRUE(isMark(at(100, 320), red, 0xFF - 0x44));
    EXPECT_EQ(at(129, 319).alpha(), 0);
    window->setControlVisible(button, false);
    overlay->markControl(button);
    EXPECT_TRUE(isMark(at(129, 319), red, 0xFF - 0x44));  // on the diagonal

    // A refresh without clearing keeps the earlier marks; with clearing they go.
    splitter->refreshDebugCanvas(false);
    EXPECT_EQ(at(129, 319).alpha(), 0xFF - 0x44);
    splitter->refreshDebugCanvas(true);
    EXPECT_EQ(at(129, 319).alpha(), 0);
}

TEST_F(OverlayFixture, ADragMarksTheAttachedControlsAndAResizeStartsAfresh)
{
    openWithOverlay();
    QTest::mousePress(splitter, Qt::LeftButton, {}, {7, 100});
    QTest::mouseMove(splitter, {-33, 100});
    EXPECT_EQ(at(5, 90).alpha(), 0xFF - 0x44);  // the left list's box, during the drag
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, {7, 100});
    EXPECT_EQ(at(5, 90).alpha(), 0);  // the release redraws with clearing
    (void)overlay->grab();
    growWindow(30);
    (void)overlay->grab();  // the next paint clears the resized overlay
    EXPECT_EQ(overlay->maxXdrawn, 0);
    EXPECT_EQ(overlay->minXdrawn, overlay->width());
}

TEST_F(OverlayFixture, SwitchingDebugOffForgetsTheOverlay)
{
    openWithOverlay();
    splitter->setDebug(false);
    EXPECT_FALSE(overlay->debug);
    EXPECT_EQ(splitter->debugCanvas, nullptr);
    const int before = overlay->maxXdrawn;
    splitter->refreshDebugCanvas(true);  // nothing bound: nothing happens
    EXPECT_EQ(overlay->maxXdrawn, before);
    // Switched on again later, it finds the overlay again.
    splitter->setDebug(true);
    EXPECT_EQ(splitter->debugCanvas, overlay);
}

TEST_F(OverlayFixture, AnOverlayNobodyUsesDrawsNothing)
{
    openWithOverlay(false);
    EXPECT_TRUE(overlay->p.isNull());
    overlay->markSplitter(splitter, 0, 780, true);
    overlay->clearP();  // no debug: no picture is made
    EXPECT_TRUE(overlay->p.isNull());
    (void)overlay->grab();
}

}  // namespace
