#pragma once
// One running copy of the program per preferences folder. Two copies on one folder
// would each write back at quit what they read at start, wiping the other's
// settings. The first start holds the folder's lock file (see InstanceLock) for its
// whole life and listens on a local socket in a folder only the user may use,
// writing into the lock file where; a later start on the same folder finds the lock
// held, reads there where to ask, asks the running copy to come to the front, and
// ends. The starts' environments need not agree on where that is.
//
// A copy stops listening as its quit begins, and its lock file says it is quitting:
// a start meanwhile waits for the lock (the copy's last work, writing the
// preferences, may be slow) and then runs as the one copy, rather than asking a copy
// that is going to the front and ending with nothing running.
//
// The running copy answers from a thread of its own (see InstanceListener); a
// later start believes only an answer from a process of its own user, and tells
// what it found as it is: whose copy holds the folder, or that a process other
// than the copy the lock file names holds it. What the system tells of the holder
// (its user, whether it runs this program) outweighs the lock file's lines, which name
// a copy only where the number, start time and boot they tell are all its own. The
// claim gathers what it observes (InstanceLock) and asks where it is told to, and
// leaves every judgement, and the words said, to decideStart (decision.h).
#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QThread>

#include "framework/one_copy/instance_listener.h"
#include "framework/one_copy/instance_lock.h"

namespace fw {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a later start waits for the copy holding the lock to answer. That
    // copy listens a moment after it took the lock, so a start in the same instant
    // finds no socket yet; one that does not answer in that time (stopped) is named
    // to the user.
    static constexpr int kAnswerWaitMs = 5000;
    // How long a later start waits for a copy that is quitting to let the lock go:
    // its preferences write may take long on a slow disk or a network folder. One
    // that has not ended by then (stopped, hung) is named to the user.
    static constexpr int kEndWaitMs = 60000;
    // How long the running copy waits for a connection's whole request.
    static constexpr int kRequestWaitMs = 2000;
    // The most connections the running copy keeps waiting for their request.
    static constexpr int kMostConnections = InstanceListener::kMostConnections;
    // The longest startup id a request carries.
    static constexpr qsizetype kLongestStartupId = instance_request::kLongestStartupId;

    // `folder` is the preferences folder; the lock file goes in it.
    explicit SingleInstance(const QString& folder, int answerWaitMs = kAnswerWaitMs,
                            int requestWaitMs = kRequestWaitMs, int endWaitMs = kEndWaitMs);
    ~SingleInstance() override;

    using Claim = fw::Claim;
    // Whether this copy is the one to run on the folder. Every claim but Runs and
    // Unguarded means this one is to end without reading or writing anything there.
    Claim claim();

    // The lock file in the preferences folder.
    QString lockFile() const { return lock_.file(); }
    // After Unguarded: why the lock file could not be made.
    const QString& lockFailure() const { return lockFailure_; }
    // After Unguarded: the user whose lock file this user may not open, "" where that
    // is not what stands in the way.
    QString lockOwner() const { return lock_.owner(); }
    // How long a later start waits for a copy that is quitting.
    int endWaitMs() const { return endWaitMs_; }
    // After a claim naming a holder: the running copy (or, after NotACopy and
    // NotACopyOfAnotherUser, the process holding the lock) as this start sees it (seen
    // 0 when it cannot), its host, and its user where another user's.
    const CopyIdentity& runningCopy() const { return decision_.holder; }
    // After NotACopy and NotACopyOfAnotherUser: the process the lock file names, 0
    // for none.
    qint64 namedProcess() const { return decision_.named; }
    // After NotReached and NotSeen: why.
    QString notReachedWhy() const { return decision_.why.text(); }
    // What a start that ends without running says (the claim is neither Runs,
    // Unguarded nor Answered): which copy or process holds the folder, whose it is,
    // and only what this user can do about it.
    const Words& words() const { return decision_.words; }
    // After Runs: why later starts cannot reach this copy, "" while they can.
    const QString& listenFailure() const { return listenFailure_; }

    // What this start passes along with its request to a running copy: its startup
    // notification id (DESKTOP_STARTUP_ID), with which that copy asks the window
    // manager for the focus; "" when it has none.
    void setStartupId(const QByteArray& id) { startupId_ = id; }

    // This copy's quit has begun, past every question that could cancel it: it
    // listens no more and tells later starts through its lock file that it is
    // quitting, so they wait for the lock. It keeps the lock to its very end.
    void quitBegins();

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
    // Another copy took the folder, its lock file in the place of this one's or its
    // lines in it (`loss` tells how and whose): this copy is to write nothing there
    // from now on.
    void folderTaken(const fw::FolderLoss& loss);

private:
    // Where this copy's socket goes, its folder not yet made.
    static QString socketPlace(const QString& folder);
    void listen();
    void stopListening();
    // Asks the copy listening at `socket` to the front: who answered, or why it was
    // not reached.
    SocketFacts ask(const QString& socket, const QDeadlineTimer& deadline);

    InstanceLock lock_;
    QString folder_;
    QString lockFailure_;
    QString listenFailure_;
    StartDecision decision_;
    int answerWaitMs_;
    int requestWaitMs_;
    int endWaitMs_;
    QByteArray startupId_;
    QThread listening_;
    InstanceListener* listener_ = nullptr;
    bool quitting_ = false;
};

}  // namespace fw
