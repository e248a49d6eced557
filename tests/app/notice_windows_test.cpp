/*
 * Tests the two notice windows that the Extras commands open. Each test runs a menu command, gets
 * the window through its class's existing() accessor, and checks its title, layout, buttons or
 * what closing it does. The fixture makes the application and installs its menu handlers, so
 * fw::runMenuCommand works in every test. Windows are destroyed through deferred deletion, so
 * tests call finishClosing before checking that existing() is null. The preferences file is read
 * as raw text to tell whether closing has written it.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

#include <functional>

#include "app/app.h"
#include "app/app_fixture.h"
#include "framework/menus.h"
#include "menubar_resources/web_addresses.h"
#include "reference/notice_window_fixture.h"
#include "reference/window_job.h"
#include "reference/window_more_scientific_software.h"
#include "settings/localization.h"

namespace {

struct NoticeWindows : noticetest::WindowFixture {
    // Each notice: its menu command, class name and localized title.
    struct Notice {
        const char* command;
        const char* className;
        QString title;
        // Returns the open window of that class, or null, so the loops can treat both classes
        // alike without naming their types.
        std::function<fw::Window*()> existing;
    };
    // The loop-based tests walk this table, so a notice added here goes through each of them.
    const std::vector<Notice> notices = {
        {"Extras_JobSearch", "Window_Job", Localization::kWin_JobWanted(),
         [] { return Window_Job::existing(); }},
        {"Extras_MoreScientificSoftware", "Window_More_Scientific_Software",
         Localization::kWin_MoreScientificSoftwareForTheLab(),
         [] { return Window_More_Scientific_Software::existing(); }},
    };

    void SetUp() override
    {
        noticetest::WindowFixture::SetUp();
        App::Create();
        // Without these handlers, the fw::runMenuCommand calls in the tests would find no notice
        // commands.
        App()->AddMenuHandlers();
    }
    static void finishClosing()
    {
        // Delivers pending DeferredDelete events for every receiver, so a window closed just
        // before is really gone when the next check runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::string fileText() const
    {
        QFile file(QString::fromStdString(GlobalPreferences::PreferenceFile));
        // An unreadable or missing file and an empty one both give "", so the check that the file
        // is not yet written holds either way.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
};

// Closing by the button or by the title bar stores the window's title, position
// and size under its class name and writes the preferences file at once; the next
// opening takes all three back, the stored title included.
TEST_F(NoticeWindows, ClosingStoresTheGeometryAndWritesThePreferencesFileAtOnce)
{
    for (const Notice& notice : notices) {
        for (const bool byButton : {true, false}) {
            SCOPED_TRACE(std::string(notice.className) +
                         (byButton ? " by button" : " by title bar"));
            // Preferences are loaded before opening, so the first opening can store the class's
            // entry.
            plist& prefs = loadPreferences();
            fw::runMenuCommand(notice.command);
            fw::Window* window = notice.existing();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->windowTitle(), notice.title);
            ASSERT_TRUE(prefs.root().Exists(notice.className));  // stored on first opening
            EXPECT_EQ(fileText(), "");                             // not yet written

            // Moves the window to (150, 120) and keeps its width and height, so the round trip
            // checks position and size together.
            const QRect moved(150, 120, window->bounds().width(), window->bounds().height());
            window->setBounds(moved);
            if (byButton)
                QTest::mouseClick(window->control<QPushButton>("PB_Close"), Qt::LeftButton);
            else
                window->close();
            finishClosing();
            ASSERT_EQ(notice.existing(), nullptr);
            // Finding the class name in the file's text shows that the close wrote the file,
            // without waiting for a later save.
            EXPECT_NE(fileText().find(notice.className), std::string::npos);

            // A title not made by the localization can only come back from the stored entry.
            prefs.root().child(notice.className)->SetString("windowName", "as it was stored");
            fw::runMenuCommand(notice.command);
            EXPECT_EQ(notice.existing()->bounds(), moved);
            EXPECT_EQ(notice.existing()->windowTitle(), "as it was stored");
            // Each pass of the loop then opens a new window rather than the one left open.
            apptest::destroyAllWindows();
        }
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NoticeWindows, BeforeThePreferencesAreLoadedTheyOpenAndCloseWithoutStoring)
{
    for (const Notice& notice : notices) {
        SCOPED_TRACE(notice.className);
        // No preferences are loaded here, so opening and closing must succeed with no stored entry
        // and show no dialog.
        fw::runMenuCommand(notice.command);
        ASSERT_NE(notice.existing(), nullptr);
        notice.existing()->close();
        finishClosing();
        EXPECT_EQ(notice.existing(), nullptr);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NoticeWindows, TheJobNoticeHasAFixedSizeAndItsPictureAtTheTopLeft)
{
    // The store's colour at index 169 is set before the window is made, so the picture's top-left
    // pixel must match it.
    store.colours[169] = Qt::darkGreen;
    Window_Job& job = Window_Job::instance();
    EXPECT_FALSE(job.isVisible());  // made hidden; the command shows it
    // Minimum and maximum are equal, which fixes the window at 493 by 420.
    EXPECT_EQ(job.minimumSize(), QSize(493, 420));
    EXPECT_EQ(job.maximumSize(), QSize(493, 420));
    auto* picture = job.control<QLabel>("ImageWell1");
    // The picture spans x 10 to 225 and y 10 to 410, which leaves a 10-pixel margin to the
    // window's bottom edge at 420.
    EXPECT_EQ(job.controlRect(picture), QRect(10, 10, 215, 400));
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(0, 0), QColor(Qt::darkGreen));
    EXPECT_FALSE(job.control<QLabel>("StaticText1")->text().isEmpty());
    EXPECT_TRUE(job.control<QPushButton>("PB_Close")->isDefault());
    EXPECT_EQ(job.control<QPushButton>("PushButton1")->text(), "e-mail");
}

TEST_F(NoticeWindows, EMailHandsTheSameMailLinkEachTimeAndTheWindowStays)
{
    fw::runMenuCommand("Extras_JobSearch");
    Window_Job* job = Window_Job::existing();
    auto* mail = job->control<QPushButton>("PushButton1");
    QTest::mouseClick(mail, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::LeftButton);
    // Two clicks must give two opened links, and the next line requires them to be equal.
    ASSERT_EQ(opener.urls.size(), 2u);
    EXPECT_EQ(opener.urls[0], opener.urls[1]);
    // Tolerant mode accepts the spaces in the subject and body.
    const QUrl link(QString::fromStdString(opener.urls[0]), QUrl::TolerantMode);
    EXPECT_EQ(link.scheme(), "mailto");
    EXPECT_EQ(link.path(), WebAddresses::kContactMail);
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded), "Possible Job");
    EXPECT_EQ(query.queryItemValue("Body", QUrl::FullyDecoded),
              "Hello Alex, I might have a job for you:");
    EXPECT_EQ(Window_Job::existing(), job);
    EXPECT_TRUE(job->isVisible());
}

// Each notice opens with the focus on Close, its default, as a dialog does (the job
// notice's first button in reading order is "e-mail"): Return closes it at once.
// On a focused "e-mail" Return hands out the mail link and the window stays.
TEST_F(NoticeWindows, ReturnClosesTheNoticeAsItOpensAndPressesAFocusedButton)
{
    loadPreferences();
    // Activates the window and waits up to 10 seconds, so key clicks reach it. The QPointer
    // becomes null once the window is deleted.
    const auto open = [](const Notice& notice) {
        fw::runMenuCommand(notice.command);
        fw::Window* window = notice.existing();
        if (window) {
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window, 10000));
        }
        return QPointer<fw::Window>(window);
    };
    for (const Notice& notice : notices) {
        SCOPED_TRACE(notice.className);
        // Only the job notice has a second button, so Return on a focused "e-mail" is tried on it
        // alone.
        if (notice.className == std::string("Window_Job")) {
            QPointer<fw::Window> window = open(notice);
            ASSERT_NE(window, nullptr);
            window->control("PushButton1")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window->windowHandle(), Qt::Key_Return);
            finishClosing();
            ASSERT_FALSE(window.isNull());
            EXPECT_EQ(opener.urls.size(), 1u);
            // Cleared so that the later check can show that Return on Close hands out no link.
            opener.urls.clear();
            window->close();
            finishClosing();
        }
        QPointer<fw::Window> window = open(notice);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), window->control("PB_Close"));
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        finishClosing();
        // A null QPointer proves the window was deleted, not just hidden.
        EXPECT_TRUE(window.isNull());
        // Closed as by its button, which writes where it was.
        EXPECT_NE(fileText().find(notice.className), std::string::npos);
        EXPECT_TRUE(opener.urls.empty());
    }
}

// Laid out 470 wide, the more-software notice is held at 330: its text follows
// the width, its button stays in the window.
TEST_F(NoticeWindows, TheMoreSoftwareNoticeFitsItsTextToTheWindowsWidth)
{
    fw::runMenuCommand("Extras_MoreScientificSoftware");
    Window_More_Scientific_Software* more = Window_More_Scientific_Software::existing();
    // The window is held at 330 by 336.
    EXPECT_EQ(more->bounds().size(), QSize(330, 336));
    auto* text = more->control<QLabel>("StaticText1");
    // The label runs from x 5 to 325, a 5-pixel margin on each side of the 330-pixel width.
    EXPECT_EQ(text->geometry(), QRect(5, 14, 320, 263));
    EXPECT_EQ(text->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    const QRect button = more->control("PB_Close")->geometry();
    // The button spans x 205 to 265 and y 296 to 316, which keeps it inside the 330 by 336 window.
    EXPECT_EQ(button, QRect(205, 296, 60, 20));
}

}  // namespace
