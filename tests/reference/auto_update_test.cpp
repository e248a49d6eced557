#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <climits>
#include <fstream>
#include <sstream>

#include "framework/core/dialogs.h"
#include "framework/qt_dialogs.h"
#include "menubar_resources/menubar1.h"
#include "menubar_resources/program_version.h"
#include "reference/auto_update.h"
#include "reference/window_auto_update.h"
#include "support/gui_fixtures.h"
#include "support/loopback_server.h"
#include "support/manual_clock.h"
#include "support/run_events.h"
#include "support/test_support.h"
#include "update_test_support.h"

namespace {

using AutoUpdate::Megabytes;
using testsupport::LoopbackServer;

// The update page the formats' tests read too.
std::string fixturePage()
{
    std::ifstream in(SW_UPDATE_PAGE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(UpdateProgress, MegabytesRoundedNotCutToTwoDecimals)
{
    const std::pair<long long, const char*> rows[] = {
        {0, "0"},           {1300000, "1.24"},  // 1.2398...
        {1048576, "1"},     {1572864, "1.5"},   {5237, "0"},
        {5243, "0.01"},     {10485760000LL, "10000"},
    };
    for (const auto& [bytes, text] : rows) EXPECT_EQ(Megabytes(bytes), text) << bytes;
}

// Answers "german" for the language, as a German translation does.
class GermanTranslator : public QTranslator {
public:
    explicit GermanTranslator(QString language) : language_(std::move(language)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QByteArray(source) == "GlobalPreferences.kLanguage" ? language_ : QString();
    }

private:
    QString language_;
};

struct UpdateCheck : ::testing::Test {
    updatetest::FakeNetInstalled fake;
    updatetest::FakeNet& net = fake.net;
    fw::ScriptedDialogs dialogs;
    testsupport::RecordingOpener opener;
    QTemporaryDir folder;

    void SetUp() override { MenuBar1(); }  // the menu bar the windows' menus join
    void TearDown() override { testsupport::destroyAllWindows(); }

    std::string own() const { return AutoUpdate::OwnVersionText(); }
    std::string file(const char* name) const { return folder.filePath(name).toStdString(); }

    void servePage(const std::string& version, const std::string& url = "https://x.example/a.zip")
    {
        std::string page = fixturePage();
        page.replace(page.find("VERSION"), 7, version);
        page.replace(page.find("DOWNLOAD"), 8, url);
        net.page = page;
    }

    // What the menu command does: a new updater, dropped after the check.
    static void check() { std::make_shared<cAutoUpdate>()->CheckVersion(); }

    std::string explanation(const std::string& pageVersion, const std::string& description) const
    {
        return "Strandwright NEXT\nMy version: " + own() + "\nCurrent version: " + pageVersion +
               "\n\n" + description;
    }
};

TEST_F(UpdateCheck, TheSameOrAnOlderVersionShowsTheNoUpdateDialogWithThePagesTexts)
{
    for (const std::string& version : {own(), std::string("0.0.1")}) {
        SCOPED_TRACE(version);
        dialogs.shown.clear();
        net.gets.clear();
        servePage(version);
        check();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const fw::MessageDialog& d = dialogs.shown[0].dialog;
        EXPECT_EQ(dialogs.shown[0].kind, "dialog");
        EXPECT_EQ(d.message, "No update available: ");
        EXPECT_EQ(d.explanation, explanation(version, "You have the newest version."));
        EXPECT_EQ(d.actionCaption, "Close");
        EXPECT_EQ(d.cancelCaption, "");
        EXPECT_EQ(d.alternateCaption, "");
        // One page request: five seconds' wait for data, a minute in all, 1 MB at
        // most; its client gone afterwards.
        ASSERT_EQ(net.gets.size(), 1u);
        EXPECT_EQ(net.gets[0].first,
                  "https://strandwright.example.org/Strandwright/AutoUpdate/Update.html");
        EXPECT_EQ(net.gets[0].second.idleTimeoutMs, 5000);
        EXPECT_EQ(net.gets[0].second.totalTimeoutMs, 60000);
        EXPECT_EQ(net.gets[0].second.maxBytes, 1048576);
        EXPECT_EQ(net.alive, 0);
    }
    EXPECT_EQ(wAutoUpdate::existing(), nullptr);
}

TEST_F(UpdateCheck, ANewerVersionIsOfferedWithTheDescriptionInTheUsersLanguage)
{
    const struct {
        const char* language;
        const char* description;
    } rows[] = {
        {"english", "Faster checks.\nBetter lists."},
        {"German", "Schnellere Pruefungen.\nBessere Listen."},
        {"french", "Faster checks.\nBetter lists."},
    };
    servePage("999.0.0");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        GermanTranslator translator(QString::fromLatin1(row.language));
        QCoreApplication::installTranslator(&translator);
        dialogs.shown.clear();
        dialogs.answers = {fw::DialogAnswer::Cancel};
        check();
        QCoreApplication::removeTranslator(&translator);
        ASSERT_EQ(dialogs.shown.size(), 1u);  // cancelled: no save dialog
        const fw::MessageDialog& d = dialogs.shown[0].dialog;
        EXPECT_EQ(d.message, "Update available: ");
        EXPECT_EQ(d.explanation, explanation("999.0.0", row.description));
        EXPECT_EQ(d.actionCaption, "Download program");
        EXPECT_EQ(d.cancelCaption, "Cancel");
        EXPECT_EQ(d.alternateCaption, "");
    }
    EXPECT_TRUE(net.downloads.empty());
    EXPECT_EQ(wAutoUpdate::existing(), nullptr);
}

// The version is read without the blanks and line breaks around it, its parts as
// numbers; one that cannot be compared is no answer, never "No update available".
TEST_F(UpdateCheck, ThePagesVersionIsReadTrimmedOrTheCheckSaysItCannotBeRead)
{
    const std::string later = std::to_string(ProgramVersion::Major()) + "." +
                              std::to_string(ProgramVersion::Minor() + 10);
    const struct {
        std::string version;
        const char* result;  // the dialog's message, or the message box's text
    } rows[] = {
        {"\n999.0.0\n", "Update available: "},
        {" 999.0.0 ", "Update available: "},
        {later, "Update available: "},  // the minor part as a number
        {"\n" + own() + "\n", "No update available: "},
        {own() + ".0", "No update available: "},  // a missing part counts 0
        {"9.0.0 beta",
         "The update could not be checked: the page's version \u201C9.0.0 beta\u201D cannot be "
         "read."},
        {"3.0.1-rc1",
         "The update could not be checked: the page's version \u201C3.0.1-rc1\u201D cannot be "
         "read."},
        {"\nv9.0.0\n",
         "The update could not be checked: the page's version \u201Cv9.0.0\u201D cannot be read."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        dialogs.shown.clear();
        dialogs.answers = {fw::DialogAnswer::Cancel};
        servePage(row.version);
        check();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const auto& shown = dialogs.shown[0];
        EXPECT_EQ(shown.kind == "dialog" ? shown.dialog.message : shown.text, row.result);
    }
    EXPECT_TRUE(net.downloads.empty());
}

TEST_F(UpdateCheck, AnEmptyAnswerShowsOnlyTheNoDataMessage)
{
    net.page.clear();
    check();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "message");
    EXPECT_EQ(dialogs.shown[0].text,
              "No data were received. Please ensure that the computer is connected to the "
              "internet and try again.");
    EXPECT_EQ(net.alive, 0);
    EXPECT_EQ(wAutoUpdate::existing(), nullptr);
}

TEST_F(UpdateCheck, NothingIsDownloadedUntilAFileIsChosen)
{
    servePage("999.0.0");
    check();  // the save dialog is cancelled
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, "save");
    const fw::FileDialog& save = dialogs.shown[1].file;
    EXPECT_EQ(save.prompt, "Select the Save Location");
    EXPECT_EQ(save.suggestedName, "Strandwright.zip");
    EXPECT_FALSE(save.directory.empty());
    EXPECT_TRUE(net.downloads.empty());
    EXPECT_EQ(wAutoUpdate::existing(), nullptr);
}

// The page names what is fetched: only a secure web address is, never a plain
// http one (anyone on the way could swap the archive) nor a local file.
TEST_F(UpdateCheck, ADownloadAddressThatIsNoHttpsAddressIsRefusedBeforeTheSaveDialog)
{
    const QString insecure = cAutoUpdate::k_InsecureDownloadAddress();
    const QString unusable = cAutoUpdate::k_NoDownloadAddress();
    const std::pair<const char*, QString> rows[] = {
        {"http://strandwright.example.org/Strandwright.zip", insecure},
        {"HTTP://127.0.0.1:8080/a.zip", insecure},
        {"", unusable},
        {"file:///etc/passwd", unusable},
        {"qrc:/text/TEXT/168", unusable},
        {"http://", unusable},
        {"https://", unusable},
        {"ftp://x/y", unusable},
    };
    for (const auto& [url, message] : rows) {
        SCOPED_TRACE(url);
        dialogs.shown.clear();
        dialogs.files = {file("Strandwright.zip")};
        servePage("999.0.0", url);
        check();
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[1].kind, "message");
        EXPECT_EQ(dialogs.shown[1].text, message.toStdString());
        EXPECT_TRUE(net.downloads.empty());
    }
    dialogs.files.clear();
}

// The real Qt message boxes: what their labels show, read while they are open,
// then closed with Escape.
struct ShownBoxes : fw::QtDialogs {
    struct Label {
        QString text;
        Qt::TextFormat format;
        bool opensLinks;
    };
    std::vector<Label> labels;

    fw::DialogAnswer messageDialog(const fw::MessageDialog& dialog) override
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            for (const QLabel* l : box->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    labels.push_back({l->text(), l->textFormat(), l->openExternalLinks()});
            box->reject();
        });
        return fw::QtDialogs::messageDialog(dialog);
    }
};

// A page's markup is text: a name in <b>, a link or a picture in the description
// show as written and open nothing, in the dialog and in the progress window.
TEST_F(UpdateCheck, ThePagesTextsShowAsPlainTextNeverAsMarkup)
{
    const std::string name = "<b>Bold</b> <img src=\"https://x.example/p.png\">";
    const std::string description = "<a href=\"https://x.example/\">Click</a>";
    net.page = "<version>999.0.0</version><name>" + name + "</name><description_english>" +
               description + "</description_english>";
    ShownBoxes boxes;
    fw::setDialogProvider(&boxes);
    const auto updater = std::make_shared<cAutoUpdate>();
    updater->CheckVersion();
    fw::setDialogProvider(&dialogs);

    ASSERT_GE(boxes.labels.size(), 2u);
    bool nameShown = false;
    for (const auto& label : boxes.labels) {
        SCOPED_TRACE(label.text.toStdString());
        EXPECT_EQ(label.format, Qt::PlainText);
        EXPECT_FALSE(label.opensLinks);
        nameShown = nameShown || (label.text.contains(QString::fromStdString(name)) &&
                                  label.text.contains(QString::fromStdString(description)));
    }
    EXPECT_TRUE(nameShown);

    updater->UpdateURL = "https://x.example/new.zip";
    updater->Update(file("Strandwright.zip"));
    const QLabel* title = wAutoUpdate::existing()->control<QLabel>("stTitle");
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text().toStdString(), name);
}

// A window with a download started through the fake client (which never answers).
struct ProgressWindow : UpdateCheck {
    std::weak_ptr<cAutoUpdate> updater;
    wAutoUpdate* window = nullptr;

    void start(const char* target = "Strandwright.zip")
    {
        servePage("999.0.0", "https://x.example/new.zip");
        dialogs.files = {file(target)};
        auto u = std::make_shared<cAutoUpdate>();
        updater = u;
        u->CheckVersion();
        window = wAutoUpdate::existing();
    }
    QString label(const char* name) const { return window->control<QLabel>(name)->text(); }
    QProgressBar* bar() const { return window->control<QProgressBar>("pbDownload"); }
};

TEST_F(ProgressWindow, ShowsTheUpdatesNameAndTheMegabytesReceived)
{
    start();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(net.downloads.size(), 1u);
    EXPECT_EQ(net.downloads[0].first, "https://x.example/new.zip");
    EXPECT_EQ(net.downloads[0].second, file("Strandwright.zip"));
    EXPECT_FALSE(updater.expired());  // the window holds the updater
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Untitled");
    EXPECT_EQ(window->bounds().size(), QSize(500, 121));
    EXPECT_EQ(label("stTitle"), "Strandwright NEXT");
    EXPECT_EQ(label("stProgress"), "");
    EXPECT_EQ(window->control<QPushButton>("btnCancel")->text(), "Cancel");

    updater.lock()->Event_ReceiveProgress(1300000, 2600000);
    EXPECT_EQ(label("stProgress"), "1.24 MB of 2.48 MB");
    EXPECT_EQ(bar()->maximum(), 2600000);
    EXPECT_EQ(bar()->value(), 1300000);

    // Beyond what a progress bar counts, the proportion still shows.
    updater.lock()->Event_ReceiveProgress(3000000000LL, 6000000000LL);
    EXPECT_LE(bar()->maximum(), INT_MAX);
    EXPECT_NEAR(double(bar()->value()) / bar()->maximum(), 0.5, 1e-6);
    EXPECT_EQ(label("stProgress"), "2861.02 MB of 5722.05 MB");
}

TEST_F(ProgressWindow, AFailureStaysOnShowUntilCancelClosesTheConnectionAndTheWindow)
{
    start();
    ASSERT_NE(window, nullptr);
    updater.lock()->Event_ReceiveProgress(1048576, 4194304);
    updater.lock()->Event_Error(103);
    EXPECT_EQ(label("stTitle"), "Error 103: There was an error");
    EXPECT_EQ(label("stProgress"), "1 MB of 4 MB");  // kept as it was
    EXPECT_TRUE(window->isVisible());

    const int closes = net.closes;
    QPointer<wAutoUpdate> guard(window);
    QTest::mouseClick(window->control<QPushButton>("btnCancel"), Qt::LeftButton);
    EXPECT_EQ(net.closes, closes + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(updater.expired());  // nothing holds it any more
    EXPECT_TRUE(opener.urls.empty());
}

// Closed by its title bar, the window lets go of the updater, whose connection
// ends with it: no event can bring the window back.
TEST_F(ProgressWindow, ClosingTheWindowByItsTitleBarEndsTheDownload)
{
    start();
    ASSERT_NE(window, nullptr);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wAutoUpdate::existing(), nullptr);
    EXPECT_TRUE(updater.expired());
    EXPECT_EQ(net.alive, 0);
}

TEST_F(ProgressWindow, ASecondDownloadTakesTheWindowOverAndEndsTheFirst)
{
    start("first.zip");
    const std::weak_ptr<cAutoUpdate> first = updater;
    first.lock()->Event_ReceiveProgress(1048576, 4194304);
    start("second.zip");
    EXPECT_EQ(window, wAutoUpdate::existing());
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(label("stProgress"), "");
    EXPECT_EQ(bar()->value(), 0);
}

// Starts a download as the check does once the user chose the file. The server
// here speaks plain http, which the check itself refuses (see above).
void startDownload(const std::string& url, const std::string& target)
{
    auto updater = std::make_shared<cAutoUpdate>();  // the progress window holds it
    updater->UpdateURL = url;
    updater->SaveItem = target;
    updater->Update(target);
}

QByteArray archiveBytes()
{
    QByteArray body(1300000, '\0');
    for (int i = 0; i < body.size(); ++i) body[i] = char(i * 7 % 251);
    return body;
}

TEST_F(UpdateCheck, ADownloadIsSavedWholeToTheChosenFileAndItsFolderOpened)
{
    const QByteArray body = archiveBytes();
    LoopbackServer server(LoopbackServer::answer("200 OK", body));
    net.realDownloads = true;
    startDownload(server.url("/Strandwright.zip"), file("Strandwright.zip"));
    QPointer<wAutoUpdate> window = wAutoUpdate::existing();
    ASSERT_FALSE(window.isNull());

    ASSERT_TRUE(fw::RunEventsUntil([&] { return window.isNull(); }, 10000));
    QFile saved(QString::fromStdString(file("Strandwright.zip")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == body);
    EXPECT_EQ(opener.urls, std::vector<std::string>{
                               QUrl::fromLocalFile(folder.path()).toString().toStdString()});
}

TEST_F(UpdateCheck, AnErrorAnswerIsAFailureAndLeavesTheOldFileAsItWas)
{
    LoopbackServer server(LoopbackServer::answer("404 Not Found", "<html>gone</html>"));
    net.realDownloads = true;
    const std::string target = file("Strandwright.zip");
    std::ofstream(target) << "the old archive";
    startDownload(server.url("/Strandwright.zip"), target);
    QPointer<wAutoUpdate> window = wAutoUpdate::existing();
    ASSERT_FALSE(window.isNull());
    QLabel* title = window->control<QLabel>("stTitle");
    ASSERT_TRUE(fw::RunEventsUntil([&] { return title->text().startsWith("Error"); }, 10000));
    EXPECT_EQ(title->text(), "Error 404: There was an error");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{
                                      "Could not download \u201CStrandwright.zip\u201D: the server "
                                      "answered 404 Not Found. The file on disk was not changed."});
    EXPECT_TRUE(window->isVisible());
    std::ifstream in(target);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "the old archive");
    EXPECT_TRUE(opener.urls.empty());
}

// The page through the network client, from a server on 127.0.0.1, with the
// waits shortened: a page trickling in for longer than the wait for data is read,
// since each piece restarts the wait; one beyond the size limit is refused. The
// test's clock lets 300 ms pass each time the client starts its wait of 500 ms
// anew, and the server then sends its next piece.
TEST_F(UpdateCheck, ATricklingPageIsReadWholeAndAnOversizedOneIsRefused)
{
    fw::setHttpClientFactory(nullptr);
    const auto page = [](int padding) {
        return LoopbackServer::answer(
            "200 OK", "<version>0.0.1</version><name>Slow</name>" + QByteArray(padding, ' '));
    };
    using Pace = LoopbackServer::Pace;
    LoopbackServer trickling(page(0), Pace::Trickle);
    testsupport::ManualClock clock;
    LoopbackServer* server = &trickling;
    clock.stepAfterEachStart(500, 300, [&] {
        if (clock.now() < 60000) server->sendNextPiece();  // a GET past its limits ends
    });
    auto updater = std::make_shared<cAutoUpdate>();
    updater->PageURL = trickling.url("/Update.html");
    updater->PageLimits.idleTimeoutMs = 500;
    updater->CheckVersion();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].dialog.message, "No update available: ");
    EXPECT_EQ(updater->UpdateName, "Slow");
    EXPECT_GE(clock.now(), 8 * 300);  // far longer than one wait for data

    // A server that would trickle past the overall limit gets that long, no more.
    dialogs.shown.clear();
    LoopbackServer endless(page(4000), Pace::Trickle);
    server = &endless;
    updater->PageURL = endless.url("/Update.html");
    updater->PageLimits.totalTimeoutMs = 900;
    const std::int64_t start = clock.now();
    updater->CheckVersion();
    EXPECT_EQ(clock.now() - start, 900);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{
                                      "The update could not be checked: the server did not "
                                      "finish its answer in time."});

    dialogs.shown.clear();
    LoopbackServer oversized(page(2 << 20));
    updater = std::make_shared<cAutoUpdate>();
    updater->PageURL = oversized.url("/Update.html");
    updater->CheckVersion();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, cAutoUpdate::k_PageTooLarge().toStdString());
    EXPECT_EQ(wAutoUpdate::existing(), nullptr);
}

// Only a whole page with the status 200 that holds a version is read: an error
// page that names a newer version, a part of the page, a page the server cut short
// or a page without a version (a login page on the way) is no answer to the check.
TEST_F(UpdateCheck, AnErrorPageAPartOrAPageWithoutAVersionIsNotChecked)
{
    fw::setHttpClientFactory(nullptr);
    const QByteArray page = "<version>999.0</version><name>N</name><description_english>D"
                            "</description_english>";
    QByteArray cut = LoopbackServer::answer("200 OK", page + QByteArray(231 - page.size(), ' '));
    cut.chop(231 - 60);  // 60 of the 231 bytes it announces, the version among them
    const struct {
        const char* what;
        QByteArray answer;
        const char* message;
    } rows[] = {
        {"error page", LoopbackServer::answer("404 Not Found", page),
         "The update could not be checked: the server answered 404 Not Found."},
        {"cut short", cut, "The update could not be checked: Connection closed."},
        {"part of the page", LoopbackServer::answer("206 Partial Content", page.left(30)),
         "The update could not be checked: the server answered 206 Partial Content."},
        {"a page without a version",
         LoopbackServer::answer("200 OK", "<html><body>Please log in</body></html>"),
         "The update could not be checked: the page holds no version."},
        {"an empty version",
         LoopbackServer::answer("200 OK", "<version> </version><name>N</name>"),
         "The update could not be checked: the page holds no version."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        dialogs.shown.clear();
        LoopbackServer server(row.answer);
        auto updater = std::make_shared<cAutoUpdate>();
        updater->PageURL = server.url("/Update.html");
        updater->CheckVersion();
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{row.message});
        EXPECT_EQ(dialogs.shown.size(), 1u);  // no update dialog, no save dialog
    }
    EXPECT_EQ(wAutoUpdate::existing(), nullptr);
}

}  // namespace
