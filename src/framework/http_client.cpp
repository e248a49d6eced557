#include "framework/http_client.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "framework/convert.h"
#include "framework/limit_clock.h"
#include "framework/save_file.h"

namespace fw {

namespace {

HttpClientFactory& factory()
{
    static HttpClientFactory f;
    return f;
}

QNetworkRequest requestFor(const std::string& url)
{
    QNetworkRequest request(QUrl(toQt(url), QUrl::TolerantMode));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Only a 200 answer holds the whole of what was asked for: a 206 holds a part of
// it, and a 204 or 3xx none. 0 is no HTTP answer at all (the network's own error
// tells why).
bool wholeAnswer(int status) { return status == 0 || status == 200; }

// "the server answered 404 Not Found"
QString statusReason(const QNetworkReply* reply)
{
    const QString phrase =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    QString reason = QStringLiteral("the server answered %1").arg(httpStatus(reply));
    if (!phrase.isEmpty()) reason += QLatin1Char(' ') + phrase;
    return reason;
}

const char* const kTooLate = "the server did not finish its answer in time";

// Lets go of a reply without hearing from it again.
void drop(QNetworkReply* reply, QObject* listener)
{
    if (!reply) return;
    QObject::disconnect(reply, nullptr, listener, nullptr);
    reply->abort();
    reply->deleteLater();
}

}  // namespace

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

HttpClient::~HttpClient() { close(); }

PageAnswer HttpClient::get(const std::string& url, const PageLimits& limits)
{
    QNetworkReply* reply = network_.get(requestFor(url));
    QEventLoop loop;
    const auto quit = [&loop] { loop.quit(); };
    const std::unique_ptr<LimitClock::Timer> idle = limitClock().timer(quit);
    const std::unique_ptr<LimitClock::Timer> overall = limitClock().timer(quit);
    const auto restartIdle = [&] { idle->start(limits.idleTimeoutMs); };
    QByteArray bytes;
    PageAnswer answer;
    const auto refuseWhenTooLarge = [&](qint64 size) {
        if (size <= limits.maxBytes) return;
        answer.tooLarge = true;
        loop.quit();
    };
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Whatever arrives restarts the wait, so a slow server is not taken for a silent
    // one; the page is taken as it comes, so its size is checked as it grows.
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        restartIdle();
        refuseWhenTooLarge(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        restartIdle();
        bytes += reply->read(limits.maxBytes + 1 - bytes.size());
        refuseWhenTooLarge(bytes.size() + reply->bytesAvailable());
    });
    restartIdle();
    overall->start(limits.totalTimeoutMs);
    // User input waits until the page is in, so no second command starts meanwhile.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    answer.status = httpStatus(reply);
    if (!answer.tooLarge && reply->isFinished()) {
        bytes += reply->read(limits.maxBytes + 1 - bytes.size());
        refuseWhenTooLarge(bytes.size() + reply->bytesAvailable());
        if (!answer.tooLarge)
            answer.body.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // The network's own error also tells of an answer cut short (fewer bytes
        // than its stated length).
        if (!wholeAnswer(answer.status)) answer.failure = fromQt(statusReason(reply));
        else if (reply->error() != QNetworkReply::NoError)
            answer.failure = fromQt(reply->errorString());
    } else if (!answer.tooLarge) {
        answer.failure = kTooLate;
    }
    drop(reply, &loop);
    return answer;
}

void HttpClient::getToFile(const std::string& url, const std::string& path)
{
    close();
    file_ = std::make_unique<SaveFile>(toQt(path));
    if (!file_->open()) {
        const QString reason = toQt(file_->error());
        file_.reset();
        // Reported from the event loop, like every other outcome of a download.
        QTimer::singleShot(0, this, [this, reason] { emit error(kFileError, reason); });
        return;
    }
    download_ = network_.get(requestFor(url));
    waitForData();
    // Whatever arrives restarts the wait, so a slow server is not taken for a silent one.
    connect(download_, &QNetworkReply::metaDataChanged, this,
            [this] { idle_->start(kDownloadIdleTimeoutMs); });
    connect(download_, &QNetworkReply::readyRead, this, [this] {
        idle_->start(kDownloadIdleTimeoutMs);
        if (!file_->write(download_->readAll())) failFile();
    });
    connect(download_, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64 total) {
                emit receiveProgress(received, std::max<qint64>(total, 0));
            });
    connect(download_, &QNetworkReply::finished, this, &HttpClient::finishDownload);
}

void HttpClient::waitForData()
{
    idle_ = limitClock().timer([this, reply = download_.data()] {
        // Failed from the event loop: closing drops the timer, which must not end
        // inside its own call. A download that finished meanwhile stands.
        QTimer::singleShot(0, this, [this, reply] {
            if (download_ == reply)
                failDownload(QNetworkReply::TimeoutError, QString::fromUtf8(kTooLate));
        });
    });
    idle_->start(kDownloadIdleTimeoutMs);
}

void HttpClient::finishDownload()
{
    QNetworkReply* reply = download_;
    // Redirects are followed; an answer still redirecting, or refusing, is no file.
    const int status = httpStatus(reply);
    if (!wholeAnswer(status)) return failDownload(status, statusReason(reply));
    // A connection that ended before the whole answer was in is an error too.
    if (reply->error() != QNetworkReply::NoError)
        return failDownload(reply->error(), reply->errorString());
    // Only a file whose every byte reached the disk replaces the old one.
    if (!file_->write(reply->readAll()) || !file_->commit()) return failFile();
    const QString url = reply->url().toString();
    const QString path = file_->fileName();
    file_.reset();
    idle_.reset();
    download_ = nullptr;
    reply->deleteLater();
    emit downloadComplete(url, status, path);
}

void HttpClient::failDownload(int code, const QString& reason)
{
    close();
    emit error(code, reason);
}

void HttpClient::failFile() { failDownload(kFileError, toQt(file_->error())); }

void HttpClient::close()
{
    drop(download_, this);
    download_ = nullptr;
    idle_.reset();
    file_.reset();  // an uncommitted save file removes its temporary file
}

std::unique_ptr<HttpClient> newHttpClient()
{
    return factory() ? factory()() : std::make_unique<HttpClient>();
}

void setHttpClientFactory(HttpClientFactory f) { factory() = std::move(f); }

}  // namespace fw
