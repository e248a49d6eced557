#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <optional>
#include <vector>

#include "controls/buffered_canvas.h"
#include "controls/mw_canvas.h"
#include "framework/controls_base.h"
#include "framework/core/dialogs.h"
#include "framework/core/exceptions.h"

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

// A canvas that counts the window's Paint calls and records each paint's area.
struct CountingCanvas : MW_Canvas_Gel {
    explicit CountingCanvas(std::optional<int> version = 0x0FFF, QSize size = {50, 40})
    {
        BufferedCanvas::setVersionQuery([version] { return version; });
        Event_Open();
        resize(size);
        onPaint([this](QPainter& g) {
            ++paints;
            g.fillRect(0, 0, width(), height(), colour);
        });
    }
    void paintEvent(QPaintEvent* e) override
    {
        areas.push_back(e->rect());
        MW_Canvas_Gel::paintEvent(e);
    }
    QImage shown() { return grab().toImage(); }
    int paints = 0;
    QColor colour = Qt::red;
    std::vector<QRect> areas;
};

TEST_F(BufferedCanvasFixture, TheVersionQueryDecidesBufferingWhenTheCanvasOpens)
{
    struct Case {
        std::optional<int> version;
        bool buffered;
    };
    for (const Case c : {Case{0x0FFF, true}, Case{0x1000, false}, Case{0x1049, false},
                         Case{std::nullopt, true}}) {
        answer(c.version);
        MW_Canvas_Gel canvas;
        EXPECT_FALSE(canvas.RequiresBuffering());  // unbuffered until it opens
        bool openSawBuffering = !c.buffered;
        canvas.onOpen([&] { openSawBuffering = canvas.RequiresBuffering(); });
        canvas.Event_Open();
        EXPECT_EQ(canvas.RequiresBuffering(), c.buffered) << c.version.value_or(-1);
        EXPECT_EQ(openSawBuffering, c.buffered);  // the window's Open sees the decision
    }
    BufferedCanvas::setVersionQuery({});
    MW_Canvas_PCR platform;
    platform.Event_Open();
    EXPECT_FALSE(platform.RequiresBuffering());  // Qt composites: no own buffer
}

TEST_F(BufferedCanvasFixture, ABufferedCanvasAsksForPaintOnlyWhenItsBufferIsRemade)
{
    CountingCanvas canvas;
    canvas.grab();
    const QImage second = canvas.shown();
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_TRUE(isRed(second, 25, 20));  // the buffer's content, copied

    canvas.resize(60, 40);
    canvas.grab();
    EXPECT_EQ(canvas.paints, 2);
    canvas.Refresh(true);
    EXPECT_EQ(canvas.paints, 3);
    canvas.grab();
    EXPECT_EQ(canvas.paints, 3);

    CountingCanvas direct(0x1000);
    direct.grab();
    direct.grab();
    EXPECT_EQ(direct.paints, 2);
}

TEST_F(BufferedCanvasFixture, UpdateCopiesTheBufferWithoutAskingForPaint)
{
    CountingCanvas canvas;
    // No buffer yet: Update and UpdateRect refresh instead.
    canvas.Update();
    EXPECT_EQ(canvas.paints, 1);
    CountingCanvas rectFirst;
    rectFirst.UpdateRect(5, 5, 10, 10);
    EXPECT_EQ(rectFirst.paints, 1);

    // With a buffer: only the rectangle is shown again, from the buffer.
    canvas.show();
    QCoreApplication::processEvents();
    canvas.areas.clear();
    canvas.UpdateRect(0, 0, 10, 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas.areas, std::vector<QRect>{QRect(0, 0, 10, 10)});
    EXPECT_EQ(canvas.paints, 1);

    // The buffer is shown as it is, even at another size.
    canvas.hide();
    canvas.resize(70, 40);
    canvas.Update();
    const QImage copied = canvas.shown();
    EXPECT_EQ(canvas.paints, 1);
    EXPECT_TRUE(isRed(copied, 25, 20));
    EXPECT_FALSE(isRed(copied, 65, 20));  // beyond the old buffer
}

TEST_F(BufferedCanvasFixture, RefreshRemakesTheBufferWholeAndShowsIt)
{
    CountingCanvas canvas;
    canvas.show();
    canvas.Refresh(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(canvas.paints, 1);

    // Without erasing, the new buffer is copied: Paint runs once, into the buffer.
    canvas.colour = Qt::blue;
    canvas.Refresh(false);
    EXPECT_EQ(canvas.paints, 2);
    EXPECT_FALSE(isRed(canvas.shown(), 25, 20));
    EXPECT_EQ(canvas.paints, 2);

    // A rectangle: the whole buffer is remade, only the rectangle is repainted.
    for (const bool erase : {true, false}) {
        QCoreApplication::processEvents();
        canvas.areas.clear();
        canvas.colour = Qt::red;
        canvas.RefreshRect(10, 5, 20, 15, erase);
        EXPECT_EQ(canvas.paints, erase ? 3 : 4);
        QCoreApplication::processEvents();
        ASSERT_FALSE(canvas.areas.empty());
        EXPECT_EQ(canvas.areas.back(), QRect(10, 5, 20, 15));
        EXPECT_TRUE(isRed(canvas.shown(), 45, 35));  // the buffer was remade whole
    }

    // Unbuffered, a rectangle is repainted through Paint itself.
    CountingCanvas direct(0x1000);
    direct.show();
    QCoreApplication::processEvents();
    direct.areas.clear();
    const int before = direct.paints;
    direct.RefreshRect(1, 2, 3, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(direct.paints, before + 1);
    ASSERT_FALSE(direct.areas.empty());
    EXPECT_EQ(direct.areas.back(), QRect(1, 2, 3, 4));
}

TEST_F(BufferedCanvasFixture, BufferAndMaskAnswerWhereToDraw)
{
    CountingCanvas direct(0x1000);
    EXPECT_EQ(direct.Buffer(), &direct);  // the canvas's own graphics
    EXPECT_EQ(direct.Mask(), nullptr);

    CountingCanvas canvas;
    EXPECT_EQ(canvas.Mask(), nullptr);  // no buffer yet
    QPaintDevice* buffer = canvas.Buffer();
    ASSERT_NE(buffer, &canvas);
    EXPECT_EQ(canvas.paints, 0);  // made, not painted by the window
    {
        QPainter g(buffer);
        g.fillRect(0, 0, 50, 40, Qt::red);
    }
    canvas.Update();
    EXPECT_TRUE(isRed(canvas.shown(), 40, 30));

    // White in the mask lets the background show through.
    QImage* mask = canvas.Mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->size(), QSize(50, 40));
    mask->fill(Qt::white);
    {
        QPainter m(mask);
        m.fillRect(0, 0, 25, 40, Qt::black);
    }
    canvas.Update();
    const QImage masked = canvas.shown();
    EXPECT_TRUE(isRed(masked, 10, 20));
    EXPECT_FALSE(isRed(masked, 40, 20));
    EXPECT_EQ(canvas.paints, 0);
}

TEST_F(BufferedCanvasFixture, ABufferThatCannotBeMadeLeavesTheCanvasUnbufferedForGood)
{
    struct NoPictures : CountingCanvas {
        QImage newPicture(QSize, QImage::Format format) const override
        {
            asked.push_back(format);
            return {};
        }
        mutable std::vector<QImage::Format> asked;
    } canvas;
    canvas.Refresh(true);
    EXPECT_EQ(canvas.asked, (std::vector<QImage::Format>{QImage::Format_ARGB32_Premultiplied,
                                                        QImage::Format_RGB16}));
    EXPECT_FALSE(canvas.RequiresBuffering());
    EXPECT_EQ(canvas.paints, 0);  // nothing was drawn into a buffer
    EXPECT_EQ(canvas.Buffer(), &canvas);
    canvas.grab();
    EXPECT_EQ(canvas.paints, 1);  // painted straight onto the canvas
    EXPECT_FALSE(canvas.RequiresBuffering());
}

TEST(MW_Canvas_Gel, DrawBandReportsAnErrorInTheDrawing)
{
    struct FailingGel : MW_Canvas_Gel {
        void drawBand(int, int) override { throw fw::OutOfBoundsException("band"); }
    };
    fw::ScriptedDialogs dialogs;
    FailingGel gel;
    gel.DrawBand(100, 1);  // reported, not thrown on
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("MW_Canvas_Gel.Methods.DrawBand"), std::string::npos);
    MW_Canvas_Gel plain;
    plain.DrawBand(100, 1);
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

}  // namespace
