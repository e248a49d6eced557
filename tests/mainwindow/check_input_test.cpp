// While a check runs, the main window, which the check reads, takes none of the
// user's input: a click, keys, a right-click's menu and a drop, given through the
// window system as the user gives them, change nothing, leave the keyboard focus
// where it was and never arrive later; the check runs on. The main window taking
// the keyboard (a click on it) brings the progress window forward instead.
#include <QApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include <atomic>
#include <functional>
#include <string>

#include "checks_fixture.h"
#include "controls/sequence_view.h"

namespace checkstest {
namespace {

struct CheckInputTest : ChecksTest {
    std::atomic<bool> reached{false};

    void SetUp() override
    {
        ChecksTest::SetUp();
        const std::string t = randomTemplate(400);
        templateField().setText(QString::fromStdString(t));
        for (int i = 0; i < 4; ++i)
            addOligo(std::to_string(i), "o", cut(t, 40 * i + 1, 40 * i + 20));
        window().showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 10000));
        // The user was typing in the template.
        templateField().sequenceView()->setFocus();
        ASSERT_TRUE(fw::RunEventsUntil(
            [] { return QApplication::focusWidget() == templateField().sequenceView(); }, 10000));
    }

    // A check held at its second row until it is cancelled.
    void startAHeldCheck()
    {
        holdRowsFrom(1, reached);
        window().control<QPushButton>("PB_Check_GATC")->click();
        ASSERT_TRUE(fw::RunEventsUntil([this] { return reached.load(); }, 10000));
    }

    static QWindow* mainWindow() { return window().windowHandle(); }
    // The middle of `control` in its window's coordinates.
    static QPoint middleOf(const char* control)
    {
        const QWidget* c = window().control(QString::fromLatin1(control));
        return c->mapTo(&window(), c->rect().center());
    }
};

TEST_F(CheckInputTest, TheMainWindowTakesNoInputDuringACheckAndNothingArrivesLater)
{
    const QString before = templateField().Text();
    QWidget* focused = QApplication::focusWidget();
    const int row = oligos().currentIndex().row();
    QMimeData bases;
    bases.setText(QStringLiteral("GGGGGGGGGG"));
    const struct {
        const char* input;
        std::function<void()> give;
    } inputs[] = {
        {"a click into the oligo list",
         [] { QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, middleOf("LB_Oligos")); }},
        {"keys typed", [] {
             for (const Qt::Key key : {Qt::Key_A, Qt::Key_C, Qt::Key_Backspace, Qt::Key_Delete})
                 QTest::keyClick(mainWindow(), key);
         }},
        {"a right-click on a result field",
         [] { QTest::mouseClick(mainWindow(), Qt::RightButton, {}, middleOf("EF_Info")); }},
        {"bases dropped on the template", [&bases] {
             // As the window system hands a drag to the window.
             const QPoint at = middleOf("EF_Sequence");
             QDragEnterEvent enter(at, Qt::CopyAction, &bases, Qt::LeftButton, {});
             QCoreApplication::sendEvent(mainWindow(), &enter);
             QDropEvent drop(at, Qt::CopyAction, &bases, Qt::LeftButton, {});
             QCoreApplication::sendEvent(mainWindow(), &drop);
         }},
        {"an input method's text", [] {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("GGGG"));
             QCoreApplication::sendEvent(mainWindow()->focusObject(), &commit);
         }},
    };
    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.input);
        input.give();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window().templateCheck().running());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu opened
        EXPECT_EQ(window().focusWidget(), focused);
        EXPECT_EQ(oligos().currentIndex().row(), row);
        EXPECT_EQ(templateField().Text(), before);
    }
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    window().templateCheck().stop();
    waitForTheCheck();
    QCoreApplication::processEvents();
    EXPECT_EQ(window().focusWidget(), focused);
    EXPECT_EQ(templateField().Text(), before);
    EXPECT_TRUE(text("ST_Oligos_suitable_for_PCR").contains("(stopped after 1 of 4 oligos)"));
}

TEST_F(CheckInputTest, TheMainWindowTakingTheKeyboardBringsTheProgressWindowForward)
{
    const QString before = templateField().Text();
    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    Window_Progress* progress = Window_Progress::existing();
    ASSERT_NE(progress, nullptr);
    // The progress window is the main window's dialog: every manager keeps it above.
    EXPECT_EQ(progress->windowHandle()->transientParent(), mainWindow());
    // As a window manager gives a window the keyboard when it is clicked.
    window().activateWindow();
    ASSERT_TRUE(fw::RunEventsUntil([progress] { return progress->isActiveWindow(); }, 10000));
    EXPECT_EQ(templateField().Text(), before);
    EXPECT_TRUE(window().templateCheck().running());
}

}  // namespace
}  // namespace checkstest
