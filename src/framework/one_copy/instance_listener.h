#pragma once
// The running copy's side (see SingleInstance), on a local socket in a folder only its user
// may use. Its own thread answers a start at once, whatever the windows are doing. It takes
// one bounded request from a few connections at a time, briefly, and only from its own user.
// Its socket is made again when it or its folder is removed; the lock file always says where
// it listens, or why it cannot.
#include <sys/types.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "framework/one_copy/socket_request.h"

class QFileSystemWatcher;
class QLocalServer;
class QLocalSocket;

namespace fw {

class InstanceLock;

namespace instance_request {
// The user of the process at the other end of a connected local socket, and that
// process: false when the system does not tell.
bool peer(qintptr descriptor, uid_t& user, pid_t& process);
}  // namespace instance_request

// Why the folder at `path` is not this user's alone, "" when it is.
QString notUsersAlone(const QString& path);
// Makes `folder` for this user alone where nothing stands (one standing is used only if it
// is: another user may have made it first); why it cannot hold the sockets, "" when it can.
QString makeUsersOwnFolder(const QString& folder);

class InstanceListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostConnections = 8;

    // Listens at `name` for the copy holding `lock`, which outlives it.
    InstanceListener(InstanceLock& lock, const QString& name, int requestWaitMs);
    ~InstanceListener() override;

    // Listens, in the listener's thread; why later starts cannot reach this copy,
    // "" when they can. It keeps listening from then on, until stop().
    QString listen();
    // Listens no more, and answers no request still on its way: the copy is
    // quitting, or the folder is no longer this copy's.
    void stop();

signals:
    // A later start's request was answered; `startupId` "" where it passed none.
    void frontRequested(const QByteArray& startupId);

private:
    // Listens again when the socket's place changed: it or its folder removed while
    // listening, or cleared after a listen failed.
    void keepSocket();
    // Watches the socket's folder and the folder it stands in, as far as they stand.
    void watchPlaces();
    void tellLock(const QString& failure);
    void takeConnections();
    // Takes the request on `connection` once whole; closes it when it is none.
    void read(QLocalSocket* connection);
    void drop(QLocalSocket* connection);

    InstanceLock& lock_;
    QString name_;
    int requestWaitMs_;
    QString failure_;
    bool told_ = false;
    bool stopped_ = false;
    unsigned long long socketInode_ = 0;
    int connections_ = 0;
    QLocalServer* server_ = nullptr;
    QFileSystemWatcher* places_ = nullptr;
};

}  // namespace fw
