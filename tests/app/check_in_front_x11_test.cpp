// While a check runs, under a window manager and with the user's own clicks and
// keys: the progress window stays above the main window it belongs to, a click on
// the main window included; what the main window keeps out never arrives later (a
// Save As started there writes the file at the path typed, or nothing); and a
// window open beside it takes its input whole (the oligo editor's question at its
// close box is answered by keyboard, the check running on). The progress window
// sent to another workspace comes back as the user turns to the main window. After
// the check the keyboard is back on its button.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/qt_dialogs.h"
#include "framework/x11_requests.h"
#include "held_check_x11.h"

namespace {

using apptest::waitFor;

constexpr unsigned kEscape = 0xff1b, kReturn = 0xff0d, kPeriod = 0x2e, kControl = 0xffe3;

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

// The questions and file dialogs are the ones the user sees.
struct CheckInFrontX11 : apptest::HeldCheckX11 {
    fw::QtDialogs boxes;

    void SetUp() override
    {
        HeldCheckX11::SetUp();
        fw::setDialogProvider(&boxes);
    }
    void TearDown() override
    {
        fw::setDialogProvider(&dialogs);
        HeldCheckX11::TearDown();
    }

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
    // The file dialog's folder is the working folder.
    const QString folder = QStringLiteral("/tmp/swcheck%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(folder + "/sa"));
    struct Scratch {
        QString working = QDir::currentPath();
        QString folder;
        explicit Scratch(const QString& f) : folder(f) { QDir::setCurrent(folder); }
        ~Scratch()
        {
            QDir::setCurrent(working);
            QDir(folder).removeRecursively();
        }
    } scratch(folder);
    const QString typed = folder + "/sa/my-oligo-list-copy.txt";

    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    // File, then Save Oligo List as … where its menu shows it, with the mouse.
    QMenuBar* bar = main->menuBar();
    QMenu* file = bar->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);
    const QRect title = bar->actionGeometry(file->menuAction());
    QAction* saveAs = nullptr;
    for (QAction* a : file->actions())
        if (a->objectName() == QLatin1String("File_SaveOligoListAs")) saveAs = a;
    ASSERT_NE(saveAs, nullptr);
    const Window_Progress* progress = Window_Progress::existing();
    ASSERT_TRUE(x11test::clickAt(bar->mapToGlobal(title.center())));
    ASSERT_TRUE(waitFor([&] { return file->isVisible() || progress->isActiveWindow(); }));

    // The path typed at a normal pace into whatever has the keyboard, the check
    // ending as the user types; a file dialog (it runs its own loop) still open at
    // the deadline is cancelled.
    const auto dialog = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
    int step = 0;
    QElapsedTimer waited;
    waited.start();
    QTimer typing;
    typing.setInterval(20);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        if (waited.elapsed() > x11test::kDeadlineMs) {
            ADD_FAILURE() << "the typing stopped at its step " << step;
            if (dialog()) dialog()->reject();
            step = 3;
        } else if (step == 0 && ((dialog() && x11test::holdsTheKeyboard(dialog())) ||
                                  (Window_Progress::existing() &&
                                   x11test::holdsTheKeyboard(Window_Progress::existing())))) {
            x11test::typeText(typed.left(typed.size() - 13));
            released = true;
            step = 1;
        } else if (step == 1 && !main->templateCheck().running()) {
            x11test::typeText(typed.right(13));
            x11test::typeKey(kReturn);
            step = 2;
        } else if (step == 2 && !dialog()) {
            step = 3;
        }
        if (step == 3) typing.stop();
    });
    typing.start();
    ASSERT_TRUE(x11test::clickAt(bar->mapToGlobal(title.bottomLeft()) +
                                 file->actionGeometry(saveAs).center()));
    ASSERT_TRUE(waitFor([&] { return step == 3; }));

    QStringList written;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        written << it.next();
    EXPECT_TRUE(written.isEmpty() || written == QStringList{typed})
        << written.join(", ").toStdString();
}

TEST_F(CheckInFrontX11, TheOligoEditorsCloseBoxQuestionIsAnsweredByKeyboardDuringACheck)
{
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
            if (!typed && x11test::holdsTheKeyboard(&box) && x11test::notPlaced(&box).empty()) {
                typed = true;
                x11test::typeKey(kEscape);
            } else if (waited > x11test::kDeadlineMs) {
                ADD_FAILURE() << "the question took no key";
                static_cast<QMessageBox&>(box).reject();
                return true;
            }
            return false;
        });
    EXPECT_TRUE(editor.isVisible());  // Cancel kept it
    EXPECT_EQ(editor.control<MW_EditField>("EF_Comments")->Text(), "typed during check");
    EXPECT_TRUE(main->templateCheck().running());
}

// The user clicked in the template and pressed Check (fast), by Return on it or a
// click: once the check has ended and the main window has the keyboard again, the
// keyboard is on Check (fast), and a second Return runs the check again; the
// template takes no line break.
TEST_F(CheckInFrontX11, ASecondReturnAfterACheckRunsItAgainAndLeavesTheTemplate)
{
    holdEveryCheck();
    ASSERT_TRUE(x11test::waitPlaced(main));
    auto* field = main->control<EF_DNA_Sequence>("EF_Sequence");
    auto* check = main->control<QPushButton>("PB_Check_GATC");
    const QString typed = field->Text();
    QSignalSpy pressed(check, &QPushButton::clicked);
    const auto centre = [](const QWidget* w) { return w->mapToGlobal(w->rect().center()); };
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "a click on Check (fast)" : "Return on Check (fast)");
        pressed.clear();
        reached = released = false;
        ASSERT_TRUE(x11test::clickAt(centre(field)));
        ASSERT_TRUE(waitFor([&] {
            const QWidget* focus = QApplication::focusWidget();
            return x11test::holdsTheKeyboard(main) && focus &&
                   (focus == field || field->isAncestorOf(focus));
        }));
        if (click) {
            ASSERT_TRUE(x11test::clickAt(centre(check)));
        } else {
            check->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(x11test::typeKeyTo(main, kReturn));
        }
        ASSERT_TRUE(waitFor([this] { return reached.load(); }));
        released = true;
        ASSERT_TRUE(waitFor([&] {
            return !main->templateCheck().running() && x11test::holdsTheKeyboard(main);
        }));
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, check) << "the keyboard is on "
                                << (focus ? focus->objectName().toStdString() : "nothing");

        ASSERT_TRUE(x11test::typeKeyTo(main, kReturn));
        EXPECT_TRUE(waitFor([&] {
            return pressed.count() == 2 && !main->templateCheck().running();
        })) << "Check (fast) pressed " << pressed.count() << " times";
        EXPECT_TRUE(field->Text() == typed) << "the template took a key";
    }
}

// The workspace `w` is on (none: not told) and the one the user is on.
std::optional<uint32_t> desktopOf(const QWidget& w)
{
    return fw::x11::cardinal(*fw::x11::display(), static_cast<xcb_window_t>(w.winId()),
                             "_NET_WM_DESKTOP");
}
std::optional<uint32_t> currentDesktop()
{
    const fw::x11::Display d = *fw::x11::display();
    return fw::x11::cardinal(d, d.root, "_NET_CURRENT_DESKTOP");
}

// The user's own workspace, switched back to when the test ends, whatever it did.
struct UsersWorkspace {
    uint32_t number = *currentDesktop();
    ~UsersWorkspace()
    {
        if (currentDesktop() == number) return;
        const fw::x11::Display d = *fw::x11::display();
        fw::x11::askManager(d, d.root, fw::x11::atom(d.c, "_NET_CURRENT_DESKTOP"),
                            {number, XCB_CURRENT_TIME, 0, 0, 0});
        waitFor([&] { return currentDesktop() == number; }, x11test::kDeadlineMs);
    }
};

// How the user turns to the main window the progress window blocks, the progress
// window sent away, and the key they type to cancel once it is back.
struct TurnToMain {
    const char* name;
    // A click on it; otherwise the manager gives it the keyboard and that key is
    // typed to it at once, before the program has seen either.
    bool click;
    unsigned keysym, heldKeysym;
};

const TurnToMain kTurnsToMain[] = {
    {"AClickThenEscape", true, kEscape, 0},
    {"EscapeWithTheKeyboardOnIt", false, kEscape, 0},
    {"CtrlPeriodWithTheKeyboardOnIt", false, kPeriod, kControl},
};

void PrintTo(const TurnToMain& c, std::ostream* os) { *os << c.name; }

struct ProgressSentAwayX11 : CheckInFrontX11, ::testing::WithParamInterface<TurnToMain> {};

// The progress window sent alone to another workspace (a pager's or the window
// menu's request to the manager): the user turning to the main window it blocks
// gets it back on their own workspace, in front and active, and the cancel key
// they type then ends the check.
TEST_P(ProgressSentAwayX11, ComesBackToTheUserAndTheKeyReachesTheCheck)
{
    ASSERT_NO_FATAL_FAILURE(startAHeldCheck());
    Window_Progress* progress = Window_Progress::existing();
    const fw::x11::Display d = *fw::x11::display();
    if (fw::x11::cardinal(d, d.root, "_NET_NUMBER_OF_DESKTOPS").value_or(1) < 2)
        fw::x11::askManager(d, d.root, fw::x11::atom(d.c, "_NET_NUMBER_OF_DESKTOPS"),
                            {2, 0, 0, 0, 0});
    UsersWorkspace users;
    const uint32_t away = users.number == 0 ? 1 : 0;
    apptest::askTheManager(*progress, "_NET_WM_DESKTOP", away, 2);
    ASSERT_TRUE(waitFor(
        [&] { return desktopOf(*progress) == away && x11test::shownClient(progress).isNull(); },
        x11test::kDeadlineMs))
        << "the progress window stays on workspace " << desktopOf(*progress).value_or(99);
    // A manager that moves the main window with it leaves nothing behind: the user
    // follows both.
    if (desktopOf(*main) == away) {
        fw::x11::askManager(d, d.root, fw::x11::atom(d.c, "_NET_CURRENT_DESKTOP"),
                            {away, XCB_CURRENT_TIME, 0, 0, 0});
        ASSERT_TRUE(x11test::waitPlaced(main, [&] { return currentDesktop() == away; }));
    }
    const uint32_t here = *currentDesktop();

    if (GetParam().click) {
        ASSERT_TRUE(x11test::clickAt(freePointOfMain()));
    } else {
        xcb_set_input_focus(d.c, XCB_INPUT_FOCUS_POINTER_ROOT,
                            static_cast<xcb_window_t>(main->winId()), XCB_CURRENT_TIME);
        x11test::typeKey(GetParam().keysym, GetParam().heldKeysym);
    }
    const std::vector<const QWidget*> both{main, progress};
    EXPECT_TRUE(waitFor(
        [&] {
            return currentDesktop() == here && desktopOf(*progress) == here &&
                   !x11test::shownClient(progress).isNull() &&
                   x11test::topmost(both) == progress && x11test::holdsTheKeyboard(progress);
        },
        x11test::kDeadlineMs))
        << "the user on workspace " << currentDesktop().value_or(99) << " (theirs: " << here
        << "), the progress window on " << desktopOf(*progress).value_or(99)
        << (x11test::shownClient(progress).isNull() ? ", not shown" : ", shown")
        << (x11test::topmost(both) == progress ? ", in front" : ", behind")
        << (x11test::holdsTheKeyboard(progress) ? ", active" : ", not active");
    x11test::typeKey(GetParam().keysym, GetParam().heldKeysym);
    EXPECT_TRUE(waitFor([&] { return !main->templateCheck().running(); }, x11test::kDeadlineMs))
        << "the check runs on";
}

INSTANTIATE_TEST_SUITE_P(Turns, ProgressSentAwayX11, ::testing::ValuesIn(kTurnsToMain),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
