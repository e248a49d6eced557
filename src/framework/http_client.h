#pragma once
// The HTTP client: a GET that waits for the page text at most a given time, and
// a GET into a file that reports progress, failure and completion as signals on
// the event-loop thread. A test replaces the client through the factory, or runs
// a server of its own on 127.0.0.1.
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "framework/limit_clock.h"

class QNetworkReply;

namespace fw {

class SaveFile;

// How long a page GET may take and how big the page may be. A server is outside
// the program's hands: one that trickles its answer or sends without end must not
// hold the program or fill its memory.
struct PageLimits {
    int idleTimeoutMs = 5000;    // the wait for the next data; restarts when data arrive
    int totalTimeoutMs = 60000;  // the whole GET, however steadily data arrive
    qint64 maxBytes = 1 << 20;   // a larger page is refused
};

// How long a download waits for its next data: as long as a page GET does. It has
// no overall limit, as a large file on a slow line may rightly take long; its
// progress shows, and the user can stop it.
inline constexpr int kDownloadIdleTimeoutMs = PageLimits{}.idleTimeoutMs;

struct PageAnswer {
    std::string body;  // empty when nothing arrived in time or the page was refused
    bool tooLarge = false;
    int status = 0;  // the HTTP status; 0 when no answer came
    // Why the body is not a whole page with the status 200, in words ("the server
    // answered 404 Not Found", "Connection closed"); empty when it is one.
    std::string failure;
};

class HttpClient : public QObject {
    Q_OBJECT

public:
    // The error code when the target file cannot be created or written.
    static constexpr int kFileError = -1;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // GETs `url` and waits, with user input held back, until the answer is in or
    // the limits end the wait. Answers the body as received (bytes unchanged, an
    // error page's body too); empty when the answer did not finish in time or the
    // connection failed; empty and tooLarge when the page exceeds maxBytes, which
    // is known as soon as that many bytes (or a larger stated length) arrived. An
    // answer that failed, was cut short or did not finish in time says so in
    // `failure`.
    virtual PageAnswer get(const std::string& url, const PageLimits& limits);

    // Starts a GET of `url` into the file at `path` and returns at once; the
    // signals below tell how it goes. The file appears only when the whole answer
    // has arrived: a failed or closed download leaves an existing file as it was
    // and no partial one. A server that sends nothing for kDownloadIdleTimeoutMs
    // fails the download.
    virtual void getToFile(const std::string& url, const std::string& path);

    // Ends the connection: a running download stops, and no signal follows.
    virtual void close();

signals:
    // `totalBytes` is 0 while the server has not said how much will come.
    void receiveProgress(qint64 bytesReceived, qint64 totalBytes);
    // The HTTP status for an answer other than 200, QNetworkReply's error code
    // for a failed connection (TimeoutError for a server that stopped sending),
    // kFileError when the file cannot be created or not every byte reached it;
    // `reason` says why in words ("No space left on device", "Connection closed",
    // "the server answered 404 Not Found").
    void error(int code, const QString& reason);
    void downloadComplete(const QString& url, int httpStatus, const QString& path);

private:
    void finishDownload();
    void failDownload(int code, const QString& reason);
    void failFile();
    void waitForData();

    QNetworkAccessManager network_;
    QPointer<QNetworkReply> download_;
    std::unique_ptr<SaveFile> file_;
    std::unique_ptr<LimitClock::Timer> idle_;  // the download's wait for its next data
};

// Makes the clients the program uses: the network one unless a test installed
// a factory of its own (nullptr puts the network one back).
using HttpClientFactory = std::function<std::unique_ptr<HttpClient>()>;
std::unique_ptr<HttpClient> newHttpClient();
void setHttpClientFactory(HttpClientFactory factory);

}  // namespace fw
