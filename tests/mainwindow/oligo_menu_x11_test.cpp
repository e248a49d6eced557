// The Oligo menu's Delete under a real window manager, after the oligo editor has
// been used and closed: a row picked with the mouse can be deleted at once (once
// seen greyed until a key moved the selection).
#include <QTest>

#include "checks_fixture.h"
#include "editor/window_oligo.h"
#include "framework/menus.h"
#include "support/run_events.h"
#include "support/x11_windows.h"

namespace checkstest {
namespace {

struct OligoMenuAfterEditorTest : ChecksTest {
    // A click as the window system delivers it: to whatever lies at that point.
    static void clickAt(QWidget* on, QPoint at, bool twice = false)
    {
        QWidget* w = on->window();
        const QPoint inWindow = on->mapTo(w, at);
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, inWindow);
        if (twice) QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, inWindow);
        QApplication::processEvents();
    }
    static void clickRow(int row, bool twice = false)
    {
        OligoListbox& list = oligos();
        clickAt(list.viewport(), list.visualRect(list.model()->index(row, 2)).center(), twice);
    }
    static bool enabled(const char* item)
    {
        fw::menuBar()->update();  // as before the menu shows
        return fw::menuItem(QString::fromLatin1(item))->isEnabled();
    }
};

TEST_F(OligoMenuAfterEditorTest, ARowClickedAfterTheEditorClosedCanBeDeleted)
{
    window().show();
    ASSERT_TRUE(x11test::waitPlaced(&window(), [] { return window().isActiveWindow(); }));
    addOligo("1", "alpha", "ACGTACGT");
    addOligo("2", "beta", "GGGGCCCC");
    addOligo("3", "gamma", "TTTTAAAA");
    clickRow(0, true);
    const auto editorActive = [] {
        return Window_Oligo::existing() && Window_Oligo::existing()->isActiveWindow();
    };
    ASSERT_TRUE(fw::RunEventsUntil(editorActive, x11test::kDeadlineMs));
    ASSERT_TRUE(x11test::waitPlaced(Window_Oligo::existing()));
    Window_Oligo& editor = *Window_Oligo::existing();
    auto* name = editor.control<MW_EditField>("EF_OligoName");
    clickAt(name, name->rect().center());
    QTest::keyClicks(QApplication::focusWidget(), "X");
    auto* save = editor.control<QPushButton>("PB_SaveOligo");
    clickAt(save, save->rect().center());
    auto* close = editor.control<QPushButton>("PB_Close");
    clickAt(close, close->rect().center());
    // The main window in front again, with the focus back in it.
    ASSERT_TRUE(x11test::waitPlaced(&window(), [] {
        return window().isActiveWindow() && QApplication::focusWidget() &&
               QApplication::focusWidget()->window() == &window();
    }));

    // Picked with the mouse: Delete is offered at once, without a key first.
    clickRow(2);
    ASSERT_EQ(oligos().ListIndex(), 2);
    EXPECT_TRUE(enabled("Oligo_Delete"));
    fw::runMenuCommand(QStringLiteral("Oligo_Delete"));
    ASSERT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(cell(1, OligoColumn::Name), "beta");
}

}  // namespace
}  // namespace checkstest
