#pragma once
// A server on 127.0.0.1 for tests of downloads: every request gets one fixed
// answer, whole or in pieces the test hands out.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <string>
#include <utility>

namespace testsupport {

class LoopbackServer {
public:
    // A trickling server sends the answer's head at once and its body in eight
    // pieces, one at each sendNextPiece() (owed until the request is in).
    enum class Pace { Whole, Trickle };
    explicit LoopbackServer(QByteArray answer, Pace pace = Pace::Whole)
        : answer_(std::move(answer)), pace_(pace)
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request_ += socket->readAll();
                if (!request_.contains("\r\n\r\n")) return;
                if (pace_ == Pace::Whole) {
                    socket->write(answer_);
                    socket->disconnectFromHost();
                    return;
                }
                sent_ = answer_.indexOf("\r\n\r\n") + 4;
                socket->write(answer_.left(sent_));
                trickling_ = socket;
                sendOwed();
            });
        });
    }
    void sendNextPiece()
    {
        ++owed_;
        sendOwed();
    }
    std::string url(const char* path) const
    {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

    static QByteArray answer(const char* status, const QByteArray& body)
    {
        return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void sendOwed()
    {
        const qsizetype head = answer_.indexOf("\r\n\r\n") + 4;
        const qsizetype piece = std::max<qsizetype>(1, (answer_.size() - head) / 8);
        for (; trickling_ && owed_ > 0; --owed_) {
            trickling_->write(answer_.mid(sent_, piece));
            sent_ += piece;
            if (sent_ >= answer_.size()) {
                trickling_->disconnectFromHost();
                trickling_ = nullptr;
            }
        }
    }

    QTcpServer server_;
    QByteArray answer_;
    Pace pace_ = Pace::Whole;
    QByteArray request_;
    QPointer<QTcpSocket> trickling_;
    qsizetype sent_ = 0;
    int owed_ = 0;
};

}  // namespace testsupport
