// The HTTP client against a server of the test's own on 127.0.0.1: a page, an
// error page, a server that never answers, and downloads into files.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "framework/http_client.h"
#include "support/file_size_limit.h"
#include "support/manual_clock.h"
#include "support/run_events.h"

namespace {

constexpr qint64 kDownloadSize = 300000;  // several chunks, so several progress events
constexpr const char* kTrickledPage = "<version>2.2</version>";  // 22 characters

QByteArray downloadBody()
{
    QByteArray body(kDownloadSize, 'A');
    for (qint64 i = 0; i < kDownloadSize; ++i) body[i] = "GATC"[i % 4];
    return body;
}

// Answers by path; "/silent" never answers. Stops with the test (destructor).
class LoopbackServer : public QObject {
public:
    LoopbackServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (const QByteArray path = answer(socket); !path.isEmpty())
                        asked_.append(path);
                });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    hungUp_.append(socket->property("path").toByteArray());
                    socket->deleteLater();
                });
            }
        });
    }
    std::string url(const char* path) const
    {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    // Whether a whole request for `path` has arrived, and whether the client then
    // hung up on it.
    bool asked(const QByteArray& path) const { return asked_.contains(path); }
    bool hungUp(const QByteArray& path) const { return hungUp_.contains(path); }
    // "/trickle" sends kTrickledPage, and "/endless" characters without end, a
    // character at each call (owed until the request is in).
    void sendNextCharacter()
    {
        ++owed_;
        sendOwed();
    }

private:
    // Answers a whole request and says the path it asked for; "" while only a part
    // has arrived.
    QByteArray answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n")) return {};
        const QByteArray path = request.split(' ').value(1);
        socket->setProperty("path", path);
        reply(socket, path);
        return path;
    }
    void reply(QTcpSocket* socket, const QByteArray& path)
    {
        if (path == "/silent") return;
        if (path == "/cut") {  // says 231 bytes, sends 60 and hangs up
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 231\r\nConnection: close\r\n\r\n" +
                          QByteArray(60, 'x'));
            socket->disconnectFromHost();
            return;
        }
        if (path == "/trickle" || path == "/endless") return startTrickle(socket, path);
        if (path == "/partial") {  // the first bytes of the page, as if asked for a range
            socket->write("HTTP/1.1 206 Partial Content\r\nContent-Length: 10\r\n"
                          "Content-Range: bytes 0-9/55\r\nConnection: close\r\n\r\n<version>2");
            socket->disconnectFromHost();
            return;
        }
        if (path == "/unstated") {  // no length said: the body ends when the connection does
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + downloadBody());
            socket->disconnectFromHost();
            return;
        }
        QByteArray status = "200 OK", body;
        if (path == "/page") body = "<version>2.2.0</version>\n<name>Strandwright 2.2</name>";
        else if (path == "/download") body = downloadBody();
        else {
            status = "404 Not Found";
            body = "<html>not here</html>";
        }
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
        for (qsizetype at = 0; at < body.size(); at += 65536) {
            socket->write(body.mid(at, 65536));
            socket->flush();
        }
        socket->disconnectFromHost();
    }
    // The head, then the pieces owed so far.
    void startTrickle(QTcpSocket* socket, const QByteArray& path)
    {
        endless_ = path == "/endless";
        const QByteArray length =
            endless_ ? QByteArray()
                     : "Content-Length: " + QByteArray::number(qstrlen(kTrickledPage)) + "\r\n";
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n" + length + "\r\n");
        trickling_ = socket;
        sent_ = 0;
        sendOwed();
    }
    void sendOwed()
    {
        const QByteArray page(kTrickledPage);
        for (; trickling_ && owed_ > 0; --owed_) {
            trickling_->write(page.mid(sent_ % page.size(), 1));
            if (++sent_ == page.size() && !endless_) {
                trickling_->disconnectFromHost();
                trickling_ = nullptr;
            }
        }
    }

    QPointer<QTcpSocket> trickling_;
    bool endless_ = false;
    int sent_ = 0;
    int owed_ = 0;
    QByteArrayList asked_, hungUp_;  // before the server: its sockets report as it goes
    QTcpServer server_;
};

// What a download reported, and waiting (bounded) for its end.
struct DownloadLog {
    std::vector<std::pair<qint64, qint64>> progress;
    std::vector<int> errors;
    QString reason;  // of the last error
    QString completedPath;
    int status = 0;

    explicit DownloadLog(fw::HttpClient& client)
    {
        QObject::connect(&client, &fw::HttpClient::receiveProgress,
                         [this](qint64 got, qint64 total) { progress.emplace_back(got, total); });
        QObject::connect(&client, &fw::HttpClient::error, [this](int code, const QString& why) {
            errors.push_back(code);
            reason = why;
        });
        QObject::connect(&client, &fw::HttpClient::downloadComplete,
                         [this](const QString&, int httpStatus, const QString& path) {
                             status = httpStatus;
                             completedPath = path;
                         });
    }
    bool ended() const { return !errors.empty() || !completedPath.isEmpty(); }
    void wait(int ms = 10000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (!ended() && clock.elapsed() < ms) QTest::qWait(10);
    }
};

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// "Strandwright.zip" in the folder, holding "an older download".
QString olderDownloadIn(const QTemporaryDir& dir)
{
    const QString target = dir.filePath("Strandwright.zip");
    QFile old(target);
    if (!old.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << target.toStdString();
    old.write("an older download");
    return target;
}

// The body a GET answered; "<too large>" for a refused page.
std::string get(fw::HttpClient& client, const std::string& url, fw::PageLimits limits = {})
{
    const fw::PageAnswer answer = client.get(url, limits);
    return answer.tooLarge ? "<too large>" : answer.body;
}

// A silent server is given up on when the wait for data has passed, not before;
// the test's clock lets the time pass once the request is in.
TEST(HttpClient, GetAnswersThePageTheErrorPageOrNothingWithinTheTimeout)
{
    LoopbackServer server;
    fw::HttpClient client;
    EXPECT_EQ(get(client, server.url("/page")),
              "<version>2.2.0</version>\n<name>Strandwright 2.2</name>");
    EXPECT_EQ(get(client, server.url("/nothing-here")), "<html>not here</html>");

    testsupport::ManualClock clock;
    std::vector<int> steps{299, 1, 100000};  // the last only ends a GET that missed its wait
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!server.asked("/silent") || steps.empty()) return;
        clock.advance(steps.front());
        steps.erase(steps.begin());
    });
    driver.start(0);
    EXPECT_EQ(get(client, server.url("/silent"), {.idleTimeoutMs = 300}), "");
    EXPECT_EQ(clock.now(), 300);
    driver.stop();

    // The client still works after a timed-out request.
    EXPECT_EQ(get(client, server.url("/page")).substr(0, 9), "<version>");
}

// The wait for data restarts with every piece: a page trickling in for longer
// than that wait is read whole; a server trickling without end is cut off at the
// overall limit. The test's clock lets 300 ms pass each time the client starts its
// wait of 400 ms anew, and the server then sends its next character.
TEST(HttpClient, GetWaitsWhileDataArriveUpToItsOverallLimit)
{
    LoopbackServer server;
    fw::HttpClient client;
    testsupport::ManualClock clock;
    clock.stepAfterEachStart(400, 300, [&] {
        if (clock.now() < 60000) server.sendNextCharacter();  // a GET past its limits ends
    });
    EXPECT_EQ(get(client, server.url("/trickle"), {.idleTimeoutMs = 400}), kTrickledPage);
    EXPECT_GE(clock.now(), 22 * 300);  // far longer than one wait for data

    const std::int64_t start = clock.now();
    EXPECT_EQ(get(client, server.url("/endless"), {.idleTimeoutMs = 400, .totalTimeoutMs = 900}),
              "");
    EXPECT_EQ(clock.now() - start, 900);
}

// A page beyond the size limit is refused whether or not the server states its
// length beforehand; one of exactly the limit is read.
TEST(HttpClient, GetRefusesAPageLargerThanItsLimit)
{
    LoopbackServer server;
    fw::HttpClient client;
    const std::string page = "<version>2.2.0</version>\n<name>Strandwright 2.2</name>";
    const auto size = static_cast<qint64>(page.size());
    EXPECT_EQ(get(client, server.url("/page"), {.maxBytes = size}), page);
    EXPECT_EQ(get(client, server.url("/page"), {.maxBytes = size - 1}), "<too large>");
    EXPECT_EQ(get(client, server.url("/unstated"), {.maxBytes = kDownloadSize - 1}),
              "<too large>");
    EXPECT_EQ(get(client, server.url("/unstated"), {.maxBytes = kDownloadSize}).size(),
              static_cast<std::size_t>(kDownloadSize));
}

TEST(HttpClient, GetOfAClosedPortOrABadAddressAnswersNothing)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    fw::HttpClient client;
    EXPECT_EQ(get(client, "http://127.0.0.1:" + std::to_string(closedPort) + "/page"), "");
    EXPECT_EQ(get(client, ""), "");
}

TEST(HttpClient, DownloadReportsProgressAndReplacesTheFileWhenComplete)
{
    LoopbackServer server;
    QTemporaryDir dir;
    const QString target = olderDownloadIn(dir);

    fw::HttpClient client;
    DownloadLog log(client);
    client.getToFile(server.url("/download"), target.toStdString());
    log.wait();
    ASSERT_TRUE(log.errors.empty());
    EXPECT_EQ(log.completedPath, target);
    EXPECT_EQ(log.status, 200);
    EXPECT_EQ(contents(target), downloadBody());
    ASSERT_FALSE(log.progress.empty());
    EXPECT_EQ(log.progress.back(), std::make_pair(kDownloadSize, kDownloadSize));
    for (std::size_t i = 1; i < log.progress.size(); ++i)
        EXPECT_LE(log.progress[i - 1].first, log.progress[i].first);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Strandwright.zip"});
}

TEST(HttpClient, AFailedOrClosedDownloadLeavesNoFileBehind)
{
    LoopbackServer server;
    QTemporaryDir dir;
    fw::HttpClient client;
    DownloadLog log(client);

    // An error page is no download: its status is the error, and nothing is written.
    client.getToFile(server.url("/missing.zip"), dir.filePath("a.zip").toStdString());
    log.wait();
    EXPECT_EQ(log.errors, std::vector<int>{404});
    EXPECT_EQ(log.reason, "the server answered 404 Not Found");
    EXPECT_TRUE(log.completedPath.isEmpty());

    log.errors.clear();  // nor is a part of the file
    client.getToFile(server.url("/partial"), dir.filePath("a.zip").toStdString());
    log.wait();
    EXPECT_EQ(log.errors, std::vector<int>{206});
    EXPECT_TRUE(log.completedPath.isEmpty());

    log.errors.clear();
    client.getToFile(server.url("/download"), dir.filePath("no/such/folder/b.zip").toStdString());
    log.wait();
    EXPECT_EQ(log.errors, std::vector<int>{fw::HttpClient::kFileError});
    EXPECT_EQ(log.reason, "No such file or directory");

    log.errors.clear();
    client.getToFile(server.url("/silent"), dir.filePath("c.zip").toStdString());
    ASSERT_TRUE(fw::RunEventsUntil([&] { return server.asked("/silent"); }, 10000));
    client.close();
    // Closing says nothing more, also once the connection is gone and its last
    // events have run.
    ASSERT_TRUE(fw::RunEventsUntil([&] { return server.hungUp("/silent"); }, 10000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(log.ended());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A download waits for its next data as long as a page read does: a server that
// stops sending fails it then, not before, with the page read's words, and the
// old file stays with no temporary one beside it; data arriving restart the wait,
// so a download trickling in far longer than one wait is whole. The test's clock
// lets the time pass.
TEST(HttpClient, ADownloadGivesUpOnAServerThatStopsSending)
{
    constexpr int wait = fw::kDownloadIdleTimeoutMs;
    LoopbackServer server;
    QTemporaryDir dir;
    const QString target = olderDownloadIn(dir);
    testsupport::ManualClock clock;
    fw::HttpClient client;
    DownloadLog log(client);
    client.getToFile(server.url("/silent"), target.toStdString());
    ASSERT_TRUE(fw::RunEventsUntil([&] { return server.asked("/silent"); }, 10000));
    clock.advance(wait - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(log.ended());
    clock.advance(1);
    log.wait();
    EXPECT_EQ(log.errors, std::vector<int>{QNetworkReply::TimeoutError});
    EXPECT_EQ(log.reason, "the server did not finish its answer in time");
    EXPECT_EQ(contents(target), "an older download");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Strandwright.zip"});

    log.errors.clear();
    const std::int64_t start = clock.now();
    clock.stepAfterEachStart(wait, wait - 1, [&] { server.sendNextCharacter(); });
    client.getToFile(server.url("/trickle"), target.toStdString());
    log.wait();
    EXPECT_EQ(log.errors, std::vector<int>{});
    EXPECT_EQ(contents(target), kTrickledPage);
    EXPECT_GE(clock.now() - start, 22 * (wait - 1));
}

// A download whose bytes did not all reach the disk (here the disk takes 61,440 of
// its 300,000 bytes) is a failure with the system's reason; the old file stays and
// no temporary file is left.
TEST(HttpClient, ADownloadTheDiskCannotHoldFailsAndKeepsTheOldFile)
{
    LoopbackServer server;
    QTemporaryDir dir;
    const QString target = olderDownloadIn(dir);

    fw::HttpClient client;
    DownloadLog log(client);
    {
        testsupport::FileSizeLimit limit(61440);
        client.getToFile(server.url("/download"), target.toStdString());
        log.wait();
    }
    EXPECT_EQ(log.errors, std::vector<int>{fw::HttpClient::kFileError});
    EXPECT_EQ(log.reason, "File too large");
    EXPECT_TRUE(log.completedPath.isEmpty());
    EXPECT_EQ(contents(target), "an older download");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Strandwright.zip"});
}

// A page is whole only when all of it came with the status 200: an error page, a
// part of the page and a page cut short by the server say why they are no page.
TEST(HttpClient, GetTellsAnErrorPageAndAPageCutShortFromAWholePage)
{
    LoopbackServer server;
    fw::HttpClient client;
    const fw::PageAnswer whole = client.get(server.url("/page"), {});
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.failure, "");

    const fw::PageAnswer missing = client.get(server.url("/nothing-here"), {});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.failure, "the server answered 404 Not Found");

    const fw::PageAnswer partial = client.get(server.url("/partial"), {});  // part of a page
    EXPECT_EQ(partial.status, 206);
    EXPECT_EQ(partial.failure, "the server answered 206 Partial Content");

    const fw::PageAnswer cut = client.get(server.url("/cut"), {});
    EXPECT_EQ(cut.status, 200);
    EXPECT_EQ(cut.body.size(), 60u);
    EXPECT_EQ(cut.failure, "Connection closed");

    const fw::PageAnswer late = client.get(server.url("/silent"), {.idleTimeoutMs = 200});
    EXPECT_EQ(late.status, 0);
    EXPECT_EQ(late.failure, "the server did not finish its answer in time");
}

}  // namespace
