// While a check runs, under a window manager and with the user's own clicks and
// keys: the progress window stays above the main window it belongs to, a click on
// the main window included; what the main window keeps out never arrives later (a
// Save As started there writes the file at the path typed, or nothing); and a
// window open beside it takes its input whole (the oligo editor's question at its
// close box is answered by keyboard, the check running on).
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/qt_dialogs.h"
#include "held_check_x11.h"

namespace {

using apptest::waitFor;

constexpr unsigned kEscape = 0xff1b, kReturn = 0xff0d;

// The window `w` is transient for (its WM_TRANSIENT_FOR), 0 for none.
xcb_window_t transientFor(const QWidget& w)
{
    xcb_connection_t* c = apptest::connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, static_cast<xcb_window_t>(w.winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                         XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t parent = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        parent = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return parent;
}

struct CheckInFrontX11 : apptest::HeldCheckX11 {
    // A point of the main window that the progress window's frame leaves free.
    QPoint freePointOfMain() const
    {
        const QRect progress = x11test::frame(Window_Progress::existing());
        for (const char* name : {"EF_PCR_Product", "LB_Oligos", "LB_Suitable_Oligos",
                                 "LB_Selected_Primers", "EF_Sequence"}) {
            const QWidget* c = main->control(QString::fromLatin1(name));
            const QPoint at = c->mapToGlobal(c->rect().center());
            if (!progress.contains(at)) return at;
        }
        ADD_FAILURE() << "the progress window covers the main window";
        return {};
    }
};

TEST_F(CheckInFrontX11, TheProgressWindowStaysAboveTheMainWindowAfterAClickOnIt)
{
    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    const Window_Progress* progress = Window_Progress::existing();
    EXPECT_EQ(transientFor(*progress), static_cast<xcb_window_t>(main->winId()));
    ASSERT_TRUE(x11test::clickAt(freePointOfMain()));
    const std::vector<const QWidget*> both{main, progress};
    EXPECT_TRUE(waitFor(
        [&] { return x11test::topmost(both) == progress && progress->isActiveWindow(); },
        x11test::kDeadlineMs))
        << (x11test::topmost(both) == progress ? "the progress window is not active"
                                                : "the main window is above the progress window");
    EXPECT_TRUE(main->templateCheck().running());
}

TEST_F(CheckInFrontX11, SaveAsDuringACheckWritesTheFileAtThePathTypedOrNothing)
{
    // The file dialog is the one the user sees; its folder is the working folder.
    fw::QtDialogs boxes;
    fw::setDialogProvider(&boxes);
    const QString folder = QStringLiteral("/tmp/swcheck%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(folder + "/sa"));
    const QString working = QDir::currentPath();
    QDir::setCurrent(folder);
    const QString typed = folder + "/sa/my-oligo-list-copy.txt";

    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    // File, then Save Oligo List as … where its menu shows it, with the mouse.
    QMenu* file = main->menuBar()->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);
    const QPoint fileTitle =
        main->menuBar()->mapToGlobal(main->menuBar()->actionGeometry(file->menuAction()).center());
    const QPoint menuAt = main->menuBar()->mapToGlobal(
        main->menuBar()->actionGeometry(file->menuAction()).bottomLeft());
    QAction* saveAs = nullptr;
    for (QAction* a : file->actions())
        if (a->objectName() == QLatin1String("File_SaveOligoListAs")) saveAs = a;
    ASSERT_NE(saveAs, nullptr);
    const Window_Progress* progress = Window_Progress::existing();
    ASSERT_TRUE(x11test::clickAt(fileTitle));
    ASSERT_TRUE(waitFor([&] { return file->isVisible() || progress->isActiveWindow(); }));
    ASSERT_TRUE(x11test::clickAt(menuAt + file->actionGeometry(saveAs).center()));
    const auto dialogOpen = [] {
        return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
    };
    ASSERT_TRUE(waitFor([&] {
        return (dialogOpen() && QApplication::activeModalWidget()->isActiveWindow()) ||
               (Window_Progress::existing() && Window_Progress::existing()->isActiveWindow());
    }));
    // The path typed at a normal pace, the check ending as the user types.
    x11test::typeText(typed.left(typed.size() - 13));
    released = true;
    ASSERT_TRUE(waitFor([this] { return !main->templateCheck().running(); }));
    x11test::typeText(typed.right(13));
    x11test::typeKey(kReturn);
    ASSERT_TRUE(waitFor([&] { return !dialogOpen(); }));
    QCoreApplication::processEvents();

    QStringList written;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        written << it.next();
    QDir::setCurrent(working);
    fw::setDialogProvider(&dialogs);
    QDir(folder).removeRecursively();
    EXPECT_TRUE(written.isEmpty() || written == QStringList{typed}) << written.join(", ").toStdString();
}

TEST_F(CheckInFrontX11, TheOligoEditorsCloseBoxQuestionIsAnsweredByKeyboardDuringACheck)
{
    fw::QtDialogs boxes;
    fw::setDialogProvider(&boxes);
    main->PB_New_Oligo_Action();
    Window_Oligo& editor = Window_Oligo::instance();
    ASSERT_TRUE(x11test::waitPlaced(&editor));
    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    editor.control<MW_EditField>("EF_Comments")->setText("typed during check");
    ASSERT_TRUE(editor.hasUnsavedChanges());

    // Escape (Cancel) typed once the question stands in front with the keyboard;
    // clicked after the deadline, so that the test ends either way.
    bool typed = false;
    x11test::whileAsking(
        [&] {
            apptest::askTheManager(editor, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2);
            EXPECT_TRUE(waitFor([&] {
                return typed && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            }));
        },
        [&](QWidget& box, std::int64_t waited) {
            if (!typed && box.isActiveWindow() && x11test::notPlaced(&box).empty()) {
                typed = true;
                x11test::typeKey(kEscape);
            } else if (waited > x11test::kDeadlineMs) {
                ADD_FAILURE() << "the question took no key";
                static_cast<QMessageBox&>(box).reject();
                return true;
            }
            return false;
        });
    fw::setDialogProvider(&dialogs);
    EXPECT_TRUE(editor.isVisible());  // Cancel kept it
    EXPECT_EQ(editor.control<MW_EditField>("EF_Comments")->Text(), "typed during check");
    EXPECT_TRUE(main->templateCheck().running());
}

}  // namespace
