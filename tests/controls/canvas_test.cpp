#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <optional>

#include "controls/buffered_canvas.h"
#include "controls/mw_canvas.h"
#include "framework/controls_base.h"

namespace {

QPixmap filled(int width, int height, QColor colour)
{
    QPixmap p(width, height);
    p.fill(colour);
    return p;
}

bool isRed(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

struct ScaledCase {
    QSize picture;
    QSize canvas;
    QRect expected;
};

TEST(MW_Canvas, ScaledRectKeepsTheAspectRatioAtTheTopLeft)
{
    const ScaledCase cases[] = {
        {{100, 50}, {300, 300}, {0, 0, 300, 150}},  // enlarged
        {{100, 50}, {40, 40}, {0, 0, 40, 20}},      // reduced
        {{30, 70}, {100, 100}, {0, 0, 42, 100}},    // 42.857... drops its fraction
        {{0, 50}, {100, 100}, {}},                  // no width: nothing
        {{50, 0}, {100, 100}, {}},                  // no height: nothing
        {{100, 50}, {0, 0}, {}},                    // no room: nothing
    };
    for (const ScaledCase& c : cases)
        EXPECT_EQ(MW_Canvas::ScaledRect(c.canvas, c.picture), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " on " << c.canvas.width()
            << "x" << c.canvas.height();
}

TEST(MW_Canvas, PaintScaledDrawsThePictureAndRemembersIt)
{
    MW_Canvas canvas;
    canvas.resize(100, 100);
    EXPECT_EQ(fw::controlKind(&canvas), fw::ControlKind::Canvas);
    // The information windows redraw the last picture from their Paint handler.
    int paints = 0;
    canvas.onPaint([&](QPainter&) {
        ++paints;
        canvas.PaintScaled(canvas.PictureToDraw);
    });
    canvas.PaintScaled(filled(30, 70, Qt::red));
    ASSERT_FALSE(canvas.PictureToDraw.isNull());

    const QImage image = canvas.grab().toImage();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(isRed(image, 0, 0));
    EXPECT_TRUE(isRed(image, 41, 99));
    EXPECT_FALSE(isRed(image, 42, 50));  // not stretched to the full width

    canvas.PaintScaled(QPixmap());  // no picture: nothing drawn, nothing kept
    EXPECT_TRUE(canvas.PictureToDraw.isNull());
    EXPECT_FALSE(isRed(canvas.grab().toImage(), 10, 10));
}

TEST(MW_Canvas, ZeroSizedPictureDrawsNothing)
{
    MW_Canvas canvas;
    canvas.resize(50, 50);
    canvas.PaintScaled(QPixmap(0, 20));
    EXPECT_FALSE(isRed(canvas.grab().toImage(), 0, 0));
}

struct BufferedCanvasFixture : ::testing::Test {
    void TearDown() override { BufferedCanvas::setVersionQuery({}); }
    static void answer(std::optional<int> version)
    {
        BufferedCanvas::setVersionQuery([version] { return version; });
    }
};

TEST_F(BufferedCanvasFixture, TheVersionQueryDecidesBuffering)
{
    struct Case {
        std::optional<int> version;
        bool buffered;
    };
    for (const Case c : {Case{0x0FFF, true}, Case{0x1000, false}, Case{0x1049, false},
                         Case{std::nullopt, true}}) {
        answer(c.version);
        const MW_Canvas_Gel canvas;
        EXPECT_EQ(canvas.RequiresBuffering(), c.buffered) << c.version.value_or(-1);
    }
    BufferedCanvas::setVersionQuery({});
    EXPECT_FALSE(MW_Canvas_PCR().RequiresBuffering());  // Qt composites: no own buffer
}

TEST_F(BufferedCanvasFixture, ABufferedCanvasAsksForPaintOnlyWhenItsBufferIsRemade)
{
    answer(0x0FFF);
    MW_Canvas_Gel canvas;
    canvas.resize(50, 40);
    int paints = 0;
    canvas.onPaint([&](QPainter& g) {
        ++paints;
        g.fillRect(0, 0, 50, 40, Qt::red);
    });
    canvas.grab();
    const QImage second = canvas.grab().toImage();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(isRed(second, 25, 20));  // the buffer's content, copied

    canvas.resize(60, 40);
    canvas.grab();
    EXPECT_EQ(paints, 2);
    canvas.Refresh(true);
    EXPECT_EQ(paints, 3);
    canvas.grab();
    EXPECT_EQ(paints, 3);

    answer(0x1000);
    MW_Canvas_Gel direct;
    direct.resize(50, 40);
    int directPaints = 0;
    direct.onPaint([&](QPainter&) { ++directPaints; });
    direct.grab();
    direct.grab();
    EXPECT_EQ(directPaints, 2);
}

}  // namespace
