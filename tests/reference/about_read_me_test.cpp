/*
 * Tests the About and Read Me windows through the shared window fixture. Each window is fetched as
 * a single instance and inspected by its named controls, while the fixture's store supplies
 * picture colours and the Read Me text. The About window saves no geometry, but the Read Me window
 * records its placement in the preferences and gets it back after being destroyed. A byte table
 * checks how Read Me text is decoded and how its line endings are normalised.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>

#include <functional>

#include "menubar_resources/program_version.h"
#include "notice_window_fixture.h"
#include "reference/window_about.h"
#include "reference/window_read_me.h"

namespace {

using AboutWindow = noticetest::WindowFixture;
using ReadMeWindow = noticetest::WindowFixture;

TEST_F(AboutWindow, ShowsThePictureTheNameAndTheVersion)
{
    // A colour set in the store before the window is built is what its picture draws, so corner
    // pixels can be checked.
    store.colours[203] = Qt::red;
    Window_About& about = Window_About::instance();
    about.showWindow();
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.control<QLabel>("ST_ProgramName")->text(), "Strandwright");
    EXPECT_TRUE(about.control<QLabel>("ST_ProgramName")->font().bold());
    EXPECT_EQ(about.control<QLabel>("ST_version")->text(), "version " + ProgramVersion::LongVersion());
    // The picture fills the canvas from its top-left corner.
    const QImage canvas = about.control("Canvas1")->grab().toImage();
    EXPECT_EQ(canvas.size(), QSize(256, 256));
    // Pixels near opposite corners of the 256 by 256 canvas are both red, so the picture covers
    // all of it.
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(250, 250), QColor(Qt::red));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.bounds().size(), QSize(541, 276));
    // Asked for again while open, it is the same window.
    EXPECT_EQ(&Window_About::instance(), &about);
}

TEST_F(AboutWindow, KeepsNoGeometry)
{
    plist& prefs = loadPreferences();
    Window_About::instance().showWindow();
    // QPointer, because closing may delete the window.
    QPointer<Window_About> about = &Window_About::instance();
    about->close();
    EXPECT_FALSE(prefs.root().Exists("Window_About"));
}

TEST(ReadMeText, ValidUtf8IsReadAsUtf8AnythingElseAsMacRoman)
{
    // The Mac Roman row holds bytes that are not valid UTF-8, so decoding falls back. In the last
    // row, a lone CR, CRLF and LF each become one LF.
    const std::pair<std::string, QString> rows[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"\xC2\xB5l and \xE2\x84\xA2", QString::fromUtf8("µl and ™")},
        {"\xA5 \x80 \xD5 \xE8", QString::fromUtf8("• Ä ’ Ë")},  // Mac Roman bytes
        {"one\rtwo\r\nthree\nfour\r", "one\ntwo\nthree\nfour\n"},
    };
    for (const auto& [bytes, text] : rows)
        EXPECT_EQ(Window_ReadMe::DecodeReadMe(bytes), text) << bytes;
}

TEST_F(ReadMeWindow, ShowsTheReadMeReadOnlyBesideThePicture)
{
    // The lone 0xA5 byte makes this text invalid UTF-8, so all of it is read as Mac Roman and its
    // two CRs become two line breaks.
    store.readMe = "Strandwright\r\rOld Mac text \xA5 with a bullet.";
    store.colours[169] = Qt::blue;
    Window_ReadMe& readMe = Window_ReadMe::instance();
    // instance() builds the window without showing it.
    EXPECT_FALSE(readMe.isVisible());  // the command shows it
    EXPECT_EQ(readMe.windowTitle(), "Read Me");
    auto* text = readMe.control<QPlainTextEdit>("EF_license");
    EXPECT_EQ(text->toPlainText(),
              QString::fromUtf8("Strandwright\n\nOld Mac text • with a bullet."));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(readMe.control<QLabel>("ImageWell1")->pixmap().toImage().pixelColor(0, 0),
              QColor(Qt::blue));
    EXPECT_EQ(readMe.minimumSize(), readMe.maximumSize());
}

TEST_F(ReadMeWindow, AMissingReadMeLeavesTheFieldEmptyAndSaysNothing)
{
    Window_ReadMe::instance().showWindow();
    EXPECT_EQ(Window_ReadMe::instance().control<QPlainTextEdit>("EF_license")->toPlainText(), "");
    // With no Read Me in the store, no error dialog is shown.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ReadMeWindow, ReopensWhereItWasClosed)
{
    plist& prefs = loadPreferences();
    Window_ReadMe::instance().showWindow();
    // The first opening stores the window as it is placed.
    ASSERT_TRUE(prefs.root().Exists("Window_ReadMe"));
    EXPECT_EQ(prefs.root().child("Window_ReadMe")->GetString("windowName"), "Read Me");

    const QRect moved(120, 140, 540, 410);
    Window_ReadMe::instance().setBounds(moved);
    Window_ReadMe::instance().close();
    // Runs the pending deleteLater so existing() is null. Otherwise instance() would return the
    // old window, and the restored bounds would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Window_ReadMe::existing(), nullptr);

    Window_ReadMe::instance().showWindow();
    EXPECT_EQ(Window_ReadMe::instance().bounds(), moved);
}

}  // namespace

namespace {

using EscapeCloses = noticetest::WindowFixture;

TEST_F(EscapeCloses, TheReadMeAndTheAboutWindow)
{
    // Factories, so each window is built only when its turn in the loop comes.
    const std::function<fw::Window&()> windows[] = {
        [] () -> fw::Window& { return Window_ReadMe::instance(); },
        [] () -> fw::Window& { return Window_About::instance(); },
    };
    for (const auto& open : windows) {
        fw::Window& window = open();
        // The class name labels a failing row.
        const std::string name = window.className().toStdString();
        EXPECT_TRUE(testsupport::closesOnEscape(window)) << name;
    }
}

}  // namespace
