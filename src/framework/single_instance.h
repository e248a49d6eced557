#pragma once
// One running copy of the program per preferences folder. Two copies on one folder
// would each write back at quit what they read at start, wiping the other's
// settings. The first start holds the folder's lock file (see InstanceLock) for its
// whole life and listens on a local socket in a folder only the user may use,
// writing into the lock file where; a later start on the same folder finds the lock
// held, reads there where to ask, asks the running copy to come to the front, and
// ends. The starts' environments need not agree on where that is.
//
// The running copy takes one form of request alone (a bounded line and a startup
// id), from a few connections at a time, each given a short while to send it; a
// later start believes only an answer from a process of its own user.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include "framework/instance_lock.h"

class QLocalSocket;

namespace fw {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a later start waits for the copy holding the lock to answer. That
    // copy listens a moment after it took the lock, so a start in the same instant
    // finds no socket yet, and answers once its event loop runs; one that does not
    // answer in that time (stopped, hung) is named to the user.
    static constexpr int kAnswerWaitMs = 5000;
    // How long the running copy waits for a connection's whole request.
    static constexpr int kRequestWaitMs = 2000;
    // The most connections the running copy keeps waiting for their request.
    static constexpr int kMostConnections = 8;
    // The longest startup id a request carries.
    static constexpr qsizetype kLongestStartupId = 1024;

    // `folder` is the preferences folder; the lock file goes in it.
    explicit SingleInstance(const QString& folder, int answerWaitMs = kAnswerWaitMs,
                            int requestWaitMs = kRequestWaitMs);
    ~SingleInstance() override;

    enum class Claim {
        Runs,           // this copy holds the lock (listenFailure() says whether it listens)
        Unguarded,      // no lock can be made (lockFailure() says why): runs unguarded
        Answered,       // a running copy holds the folder and was asked to the front
        NotAnswered,    // a running copy was reached and did not answer in time
        NotReached,     // a running copy holds the folder and could not be reached
        OnAnotherHost,  // a copy on another computer holds the folder
    };
    // Whether this copy is the one to run on the folder. Every claim but Runs and
    // Unguarded means this one is to end without reading or writing anything there.
    Claim claim();

    // The lock file in the preferences folder.
    QString lockFile() const { return lock_.file(); }
    // After Unguarded: why the lock file could not be made.
    const QString& lockFailure() const { return lockFailure_; }
    // After NotAnswered, NotReached and OnAnotherHost: the running copy's process,
    // 0 when none is known, and its host.
    qint64 runningProcess() const { return runningProcess_; }
    const QString& runningHost() const { return runningHost_; }
    // After NotReached: why.
    const QString& notReachedWhy() const { return notReached_; }
    // After Runs: why later starts cannot reach this copy, "" while they can.
    const QString& listenFailure() const { return listenFailure_; }

    // What this start passes along with its request to a running copy: its startup
    // notification id (DESKTOP_STARTUP_ID), with which that copy asks the window
    // manager for the focus; "" when it has none.
    void setStartupId(const QByteArray& id) { startupId_ = id; }

    // The folder for this user's sockets: `runtime` (XDG_RUNTIME_DIR) when it is a
    // folder of this user's alone (owned, mode 0700, no link), else the folder
    // "strandwright-<uid>" under `temporary`, made when missing; "" with `failure`
    // set when that one is not the user's alone either.
    static QString userSocketFolder(const QString& runtime, const QString& temporary,
                                    QString& failure);
    // Where the copy running on `folder` listens, in this process's environment; ""
    // with `failure` set when there is no folder for it.
    static QString serverName(const QString& folder, QString& failure);

signals:
    // A later start on the same folder asked this copy to come to the front;
    // `startupId` is the startup notification id it passed, "" for none.
    void frontRequested(const QByteArray& startupId);

private:
    enum class Asked { Answered, NoAnswer, Closed, NotConnected, OtherUser };
    void listen();
    // Listens again when the socket's place changed: removed while listening, or
    // cleared after a listen failed.
    void keepSocket();
    void takeConnections();
    // Takes the request waiting on `connection` once whole; closes it when it is
    // none.
    void read(QLocalSocket* connection);
    void drop(QLocalSocket* connection);
    // Asks the copy listening at `socket` to the front.
    Asked ask(const QString& socket, const QDeadlineTimer& deadline);

    InstanceLock lock_;
    QString folder_;
    QString name_;
    unsigned long long socketInode_ = 0;
    QString lockFailure_;
    QString listenFailure_;
    QString notReached_;
    qint64 runningProcess_ = 0;
    QString runningHost_;
    int answerWaitMs_;
    int requestWaitMs_;
    int connections_ = 0;
    QByteArray startupId_;
    QFileSystemWatcher socketFolder_;
    QLocalServer server_;
};

}  // namespace fw
