#pragma once
// One running copy per preferences folder: two would each write back at quit what they read
// at start, wiping the other's settings. The first start holds the folder's lock file
// (InstanceLock) and listens on a local socket (InstanceListener); a later start finds the
// lock held, asks that copy to the front, and ends. A quitting copy stops listening and says
// so in its lock file: a start then waits for the lock (writing the preferences may be slow)
// and runs, rather than end with nothing running. Only an answer from a process of this
// user's is believed; every judgement, and the words said, are decideStart's (decision.h).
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
    // A copy listens a moment after it takes the lock, so a start in that instant finds no
    // socket yet; one that does not answer in this time (stopped) is named to the user.
    static constexpr int kAnswerWaitMs = 5000;
    // A quitting copy's preferences write may be slow (a network folder); one that has not
    // ended by then (stopped, hung) is named to the user.
    static constexpr int kEndWaitMs = 60000;
    static constexpr int kRequestWaitMs = 2000;
    static constexpr int kMostConnections = InstanceListener::kMostConnections;
    static constexpr qsizetype kLongestStartupId = instance_request::kLongestStartupId;

    explicit SingleInstance(const QString& folder, int answerWaitMs = kAnswerWaitMs,
                            int requestWaitMs = kRequestWaitMs, int endWaitMs = kEndWaitMs);
    ~SingleInstance() override;

    using Claim = fw::Claim;
    // Whether this copy is the one to run on the folder.
    Claim claim();

    QString lockFile() const { return lock_.file(); }
    // After Unguarded: why the lock file could not be made.
    const QString& lockFailure() const { return lockFailure_; }
    // After Unguarded: as InstanceLock::owner().
    QString lockOwner() const { return lock_.owner(); }
    int endWaitMs() const { return endWaitMs_; }
    // After a claim naming a holder: the copy (after NotACopy*, the process) holding the
    // lock as this start sees it (seen 0: it cannot), its host, its user where another's.
    const CopyIdentity& runningCopy() const { return decision_.holder; }
    // After NotACopy*: the process the lock file names, 0 for none.
    qint64 namedProcess() const { return decision_.named; }
    // After NotReached and NotSeen: why.
    QString notReachedWhy() const { return decision_.why.text(); }
    // What a start that ends (not Answered) says: who holds the folder, what this user can do.
    const Words& words() const { return decision_.words; }
    // After Runs: why later starts cannot reach this copy, "" while they can.
    const QString& listenFailure() const { return listenFailure_; }

    // DESKTOP_STARTUP_ID ("" for none), passed on so the window manager gives the copy focus.
    void setStartupId(const QByteArray& id) { startupId_ = id; }

    // The quit has begun, past every question that could cancel it: stops listening and
    // tells later starts to wait for the lock, which it keeps to its very end.
    void quitBegins();

    // `runtime` (XDG_RUNTIME_DIR) when it is this user's alone (owned, mode 0700, no link),
    // else "strandwright-<uid>" under `temporary`, made when missing; "" with `failure` set
    // when that is not the user's alone either.
    static QString userSocketFolder(const QString& runtime, const QString& temporary,
                                    QString& failure);
    // Where the copy holding the lock file `held` (its device and inode as stat gives them) on
    // `folder` listens, in this environment; "" with `failure` where none can.
    static QString serverName(const QString& folder, const LockPlace& held, QString& failure);

signals:
    // A later start asked this copy to the front; `startupId` is "" where it passed none.
    void frontRequested(const QByteArray& startupId);
    // Another copy took the folder (`loss` tells how and whose): write nothing there from now.
    void folderTaken(const fw::FolderLoss& loss);

private:
    static QString socketPlace(const QString& folder, const LockPlace& held);
    void listen();
    void stopListening();
    // Asks the copy at `socket` to the front: who answered, or why it was not reached.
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
