#pragma once
// One running copy of the program per preferences folder. Two copies on one folder
// would each write back at quit what they read at start, wiping the other's
// settings. The first start claims the folder with a lock file in it and listens
// on a local socket beside the lock (or, where that path is too long for a
// socket, in the user's runtime folder under a name made from the folder's); a
// later start on the same folder finds the lock held, asks the running copy
// through that socket to come to the front, and ends.
//
// A lock counts as held only while a running copy holds the system's lock on its
// file (QLockFile takes one for its life): a lock that no copy holds (left by a
// crash or a kill, emptied by a power loss during a start, holding other bytes) is
// taken over at once. A socket removed while the copy runs (a cleaner of
// temporary files) is made again.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

struct stat;

namespace fw {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a later start waits for the copy holding the lock to answer. That
    // copy listens a moment after it took the lock, so a start in the same instant
    // finds no socket yet, and answers once its event loop runs; one that does not
    // answer in that time (stopped, hung) is named to the user.
    static constexpr int kAnswerWaitMs = 5000;

    // `folder` is the preferences folder; the lock file goes in it.
    explicit SingleInstance(const QString& folder, int answerWaitMs = kAnswerWaitMs);

    enum class Claim {
        Runs,           // this copy took the lock and listens for later starts
        Unguarded,      // no lock can be made (lockFailure() says why): runs unguarded
        Answered,       // a running copy holds the folder and was asked to the front
        NotAnswered,    // a running copy holds the folder and did not answer in time
    };
    // Whether this copy is the one to run on the folder. Answered and NotAnswered
    // mean this one is to end without reading or writing anything there.
    Claim claim();

    // The lock file in the preferences folder.
    QString lockFile() const { return lock_.fileName(); }
    // After Unguarded: why the lock file could not be made.
    const QString& lockFailure() const { return lockFailure_; }
    // After NotAnswered: the process the lock names, 0 when it names none.
    qint64 runningProcess() const;

    // What this start passes along with its request to a running copy: its startup
    // notification id (DESKTOP_STARTUP_ID), with which that copy asks the window
    // manager for the focus; "" when it has none.
    void setStartupId(const QByteArray& id) { startupId_ = id; }

    // The full path of the local socket of the copy running on `folder`: the same
    // for every start on the folder, however the folder's path is spelt, whatever
    // the start's temporary folder.
    static QString serverName(const QString& folder);

signals:
    // A later start on the same folder asked this copy to come to the front;
    // `startupId` is the startup notification id it passed, "" for none.
    void frontRequested(const QByteArray& startupId);

private:
    enum class Holder {
        Held,        // a running copy holds it
        Free,        // no running copy holds it
        CannotTell,  // the file system keeps no such locks
        Gone,        // no lock there now
        NoLock,      // what stands there can be no lock (lockFailure_ says why)
    };
    void listen();
    // Listens again when the socket's file is no longer this copy's.
    void keepSocket();
    // Whether a running copy holds the lock file, with what stands there in `info`.
    Holder holder(struct stat& info);
    // Removes a lock that no copy holds, one start at a time; false with
    // lockFailure_ set when it cannot be removed, false alone when another start
    // is removing it.
    bool takeOver();
    // Why no file can be made in the lock's folder (the system's reason), or
    // `otherwise` when the folder may be written.
    QString folderFailure(const QString& otherwise) const;
    // Whether a running copy answered the request to come to the front.
    bool askRunningCopy(const QDeadlineTimer& deadline);

    QLockFile lock_;
    QLocalServer server_;
    QFileSystemWatcher socketFolder_;
    QString name_;
    unsigned long long socketInode_ = 0;
    QString lockFailure_;
    int answerWaitMs_;
    QByteArray startupId_;
};

}  // namespace fw
