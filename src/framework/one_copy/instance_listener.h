#pragma once
// The running copy's side of the one-copy rule (see SingleInstance): it listens on a
// local socket in a folder only the user may use and answers a later start's
// request. It runs in a thread of its own with its own event loop, so a later start
// is answered at once whatever the copy's windows are doing (a long task, a slow
// machine); only bringing the window forward waits for the window's thread.
//
// It takes one form of request alone (a bounded line and a startup id), from a few
// connections at a time, each given a short while to send it, and only from a
// process of its own user. It keeps its socket: made again when it or its folder is
// removed, and listened on once something standing in its place goes; the lock
// file always says where it listens, or why it cannot.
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
// Makes `folder` for this user alone where nothing stands; why it cannot hold this
// user's sockets (one that stands there is used only when it is this user's alone:
// another user may have made it first), "" when it can.
QString makeUsersOwnFolder(const QString& folder);

class InstanceListener : public QObject {
    Q_OBJECT
public:
    // The most connections it keeps waiting for their request.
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
    // A later start's request was answered; `startupId` is the startup
    // notification id it passed, "" for none.
    void frontRequested(const QByteArray& startupId);

private:
    // Listens again when the socket's place changed: it or its folder removed while
    // listening, or cleared after a listen failed.
    void keepSocket();
    // Watches the socket's folder and the folder it stands in, as far as they stand.
    void watchPlaces();
    void tellLock(const QString& failure);
    void takeConnections();
    // Takes the request waiting on `connection` once whole; closes it when it is
    // none.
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
