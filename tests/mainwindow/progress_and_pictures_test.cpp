// The progress window's texts as a check drives it, and the analysis panel's
// pictures: the gel with its marker bands and the template-length ruler.
#include <QComboBox>
#include <QImage>
#include <QProgressBar>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "checks_fixture.h"
#include "controls/buffered_canvas.h"
#include "support/window_fit.h"

namespace checkstest {
namespace {

TEST_F(ChecksTest, ProgressWindowCountsRowsFromZeroAndNamesTheCancelKeys)
{
    Window_Progress& progress = Window_Progress::instance();
    EXPECT_EQ(progress.windowTitle(), "Progress");
    progress.showWindow();
    EXPECT_EQ(progress.control<QLabel>("ST_Window_Progress_HelpText")->text(),
              "Press Escape or Ctrl+. to cancel");
    EXPECT_EQ(testsupport::fitProblems(&progress), std::vector<std::string>{});
    // The keys it names cancel, and only they.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool cancels;
    } keys[] = {{Qt::Key_Escape, Qt::NoModifier, true},
                {Qt::Key_Period, Qt::ControlModifier, true},
                {Qt::Key_Period, Qt::NoModifier, false},
                {Qt::Key_A, Qt::ControlModifier, false}};
    for (const auto& row : keys) {
        bool cancelled = false;
        progress.setCancel([&cancelled] { cancelled = true; });
        QTest::keyClick(&progress, row.key, row.modifiers);
        EXPECT_EQ(cancelled, row.cancels) << row.key;
    }
    progress.setCancel(nullptr);
    progress.close();

    const std::string t = randomTemplate(100);
    templateField().setText(QString::fromStdString(t));
    for (int rows : {1, 11}) {
        SCOPED_TRACE(rows);
        removeAllRows();
        for (int i = 0; i < rows; ++i) addOligo(std::to_string(i), "o", "GGGGGGGGGGGGGG");
        // Each row waits until the window shows it; the last is held until the
        // window shows it full, and then the check is let go.
        std::atomic<int> shownRow{-1};
        std::atomic<bool> full{false};
        checks::SetRowStartHook([&](std::size_t row, const fw::CancelToken& cancel) {
            while (shownRow < static_cast<int>(row) && !cancel.cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        window().control<QPushButton>("PB_Check_GATC")->click();
        Window_Progress* w = Window_Progress::existing();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());  // at once
        EXPECT_EQ(w->windowTitle(), "Checking Oligos");
        const auto* bar = w->control<QProgressBar>("ProgressBar1");
        EXPECT_EQ(bar->maximum(), rows - 1);
        std::vector<QString> texts;
        const auto* line = w->control<QLabel>("ST_Window_Progress_Text");
        for (int row = 0; row < rows; ++row) {
            ASSERT_TRUE(fw::RunEventsUntil([&] {
                return line->text() == "Oligo being analysed: " + QString::number(row);
            }, 10000)) << line->text().toStdString();
            texts.push_back(line->text());
            // At the last row: full, not Qt's busy indicator.
            if (row == rows - 1) full = bar->minimum() < bar->maximum() && bar->value() == bar->maximum();
            shownRow = row;
        }
        waitForTheCheck();
        EXPECT_TRUE(full);
        EXPECT_EQ(static_cast<int>(texts.size()), rows);
        EXPECT_EQ(Window_Progress::existing(), nullptr);
        checks::SetRowStartHook(nullptr);
    }
}

// Drawn straight onto the screen, as Qt's platforms answer, and through the
// canvas's own buffer, as a system without compositing would have it.
TEST_F(ChecksTest, GelShowsWellsAndTheMarkerBandsInTheLeftLaneOnly)
{
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered" : "unbuffered");
        testsupport::destroyAllWindows();
        if (buffered) BufferedCanvas::setVersionQuery([] { return std::optional<int>(0x0FFF); });
        auto* gel = window().control<MW_Canvas_Gel>("Canvas_Gel");
        BufferedCanvas::setVersionQuery({});
        EXPECT_EQ(gel->RequiresBuffering(), buffered);  // decided as the window opened
        gel->resize(75, 165);
        const auto white = [](const QImage& image, int x, int y) {
            return image.pixelColor(x, y) == QColor(Qt::white);
        };
        QImage before = gel->grab().toImage();
        EXPECT_EQ(before.pixelColor(20, 7), QColor(70, 70, 70));       // left well
        EXPECT_EQ(before.pixelColor(37 + 10, 7), QColor(70, 70, 70));  // right well
        EXPECT_FALSE(white(before, 20, 48));

        window().control<QComboBox>("PopupMenu_select_marker")->setCurrentIndex(2);
        const QImage after = gel->grab().toImage();
        // The band of 65 gel units lies at 65 * 165 / 223 = 48.1 pixels.
        EXPECT_TRUE(white(after, 20, 48));
        EXPECT_FALSE(white(after, 37 + 10, 48));
        EXPECT_EQ(gel->Markers, (std::vector<int>{20, 65, 123, 133, 156, 203}));
    }
}

TEST_F(ChecksTest, RulerLineSpansTheCanvasWithTheTemplateLength)
{
    templateField().setText("ACGTACGTAC");
    EXPECT_EQ(templateField().LengthOfSequence(), 10);
    QWidget* canvas = window().control("MW_Canvas_RestrictionSites");
    canvas->resize(353, 40);
    const QImage image = canvas->grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(342, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(5, 30), QColor(Qt::white));
}

TEST_F(ChecksTest, PcrPageShowsItsNoticeOverTheRuler)
{
    QWidget* canvas = window().control("Canvas_PCR");
    canvas->resize(350, 155);
    const QImage image = canvas->grab().toImage();
    int grey = 0;  // the notice's pixels; the ruler's white field must not cover them
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            grey += image.pixelColor(x, y) == QColor(179, 179, 179);
    EXPECT_GT(grey, 100);
    EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::black));  // and the ruler is there
}

// Both ends read "0" from the first paint, before any change of the template has
// counted it; the right label follows the template as it is typed.
TEST_F(ChecksTest, RulerReadsZeroAtBothEndsFromTheFirstPaint)
{
    for (const char* name : {"Canvas_PCR", "MW_Canvas_RestrictionSites"}) {
        SCOPED_TRACE(name);
        testsupport::destroyAllWindows();  // a fresh start
        window().showWindow();
        QWidget* canvas = window().control(name);
        // Where the right label stands: the top 12 rows of the right 24 columns.
        const auto rightLabel = [canvas] {
            const QImage image = canvas->grab().toImage();
            return image.copy(image.width() - 24, 0, 24, 12);
        };
        const QImage atStart = rightLabel();
        int dark = 0;
        for (int y = 0; y < atStart.height(); ++y)
            for (int x = 0; x < atStart.width(); ++x) dark += qGray(atStart.pixel(x, y)) < 128;
        EXPECT_GT(dark, 0) << "no right label";
        templateField().setText("ACGTACGTAC");
        EXPECT_TRUE(rightLabel() != atStart) << "the length not shown";
        templateField().setText("");
        EXPECT_TRUE(rightLabel() == atStart) << "not the \"0\" of the start";
    }
}

}  // namespace
}  // namespace checkstest

namespace checkstest {
namespace {

TEST_F(ChecksTest, HelpLineShowsEachControlsTextAndGoesBackToIdle)
{
    const std::pair<const char*, const char*> cases[] = {
        {"EF_Sequence", "Paste or drop your sequence here or open one via the file menu. Note "
                        "that non-DNA characters are not counted!"},
        {"PB_Check_GATC", "Click to start analysis"},
        {"PB_Check_Degenerate", "Click to start analysis"},
        {"LB_Suitable_Oligos",
         "This field will display the results of your analysis. Select an oligo for PCR by "
         "clicking on it. Click on the column headers to sort the list ascending or "
         "descending. You can export the result for use in Amplify."},
        {"EF_PCR_Product", "The sequence of the PCR product is shown here. The oligos are "
                           "shown in blue. Note that some polymerases add a terminal A!"},
        {"EF_Alignment", "The alignment of the oligos against the template is shown here."},
        {"CB_Circular", "Is your DNA circular or linear?"},
        {"LB_Selected_Primers", "Upstream and downstream primers are selected by "
                                "double-clicking the desired oligo in the result box."},
        {"ST_InfoText", "Help text appears here"},
        {"Canvas_Gel", "Click on a band to display info on selected band"},
        {"Canvas_PCR", "The PCR products are shown here. Click on any PCR product or primer to "
                       "get its sequence and info."},
    };
    for (const auto& [name, help] : cases) {
        SCOPED_TRACE(name);
        QWidget* control = window().control(QString::fromLatin1(name));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(control, &enter);
        EXPECT_EQ(text("ST_InfoText"), QString::fromUtf8(help));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(control, &leave);
        EXPECT_EQ(text("ST_InfoText"), "idle");
    }
}

}  // namespace
}  // namespace checkstest
