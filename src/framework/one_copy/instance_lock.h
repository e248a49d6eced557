#pragma once
// The lock file that makes one copy the running one on a preferences folder: one file, never
// deleted, held by flock for the copy's whole life; a crash or a kill lets go of the lock with
// the process, so nothing stale is left to guess about. The holder writes what a later start
// needs to reach it (process, host, start, boot id, socket, or that it is quitting); the
// listener's thread writes too, hence the mutex. decision.h decides; this class gathers the
// facts and carries the steps out. In a folder a group shares, a member who may not write or
// open another's file exchanges in a file of their own, and puts back what it replaced where
// another process holds that (a start doing the same at once). System calls: lock_file.h and
// lock_holders.h.
#include <QFileSystemWatcher>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

#include "framework/one_copy/decision.h"
#include "framework/one_copy/holder_waits.h"

namespace fw {

class InstanceLock : public QObject {
    Q_OBJECT
public:
    // `folder` is the preferences folder; the lock file goes in it.
    explicit InstanceLock(const QString& folder);
    ~InstanceLock() override;

    enum class State {
        Held,       // this process holds it now
        HeldByAnother,  // another process holds it
        NoLock,     // none can be made or opened (failure() says why)
    };
    // What a start carries from one look to the next: the holder's whiles (to answer; a
    // quitting copy's to end), judged anew for each holder a look finds, and the answer at the
    // socket the lines named last time. Without `waits`, the two flags give the whiles.
    struct Claiming {
        HolderWaits* waits = nullptr;
        bool answerWaitOver = false;
        bool endWaitOver = false;
        int endWaitSeconds = 0;
        SocketFacts socket;
    };
    // Opens (or makes) the lock file, tries the lock once without waiting, decides, and carries
    // out the file's own steps. HeldByAnother: decision() says what the start does next.
    State tryHold(const Claiming& claiming);
    State tryHold() { return tryHold(Claiming()); }
    // After tryHold: the last look, and what was decided.
    const OneCopyFacts& facts() const { return facts_; }
    const StartDecision& decision() const { return decision_; }

    QString file() const { return file_; }
    // After NoLock: why, in a few words.
    const QString& failure() const { return failure_; }
    // After NoLock: the owner of the lock file this user may not open, "" if not that.
    const QString& owner() const { return owner_; }

    // While held: writes this process, its host and its socket (or `noSocket`, why none).
    void tell(const QString& socket, const QString& noSocket = {});
    // While held: writes that this process is quitting; later tell() calls change nothing.
    void tellQuitting();
    // Where the held file lies (no inode if none), for a start at the socket to compare.
    LockPlace heldPlace() const;
    static QString thisHost();
    // Called first in main, before any thread: every thread then keeps SIGCONT blocked, so a
    // stop is read in order with what the copy sees (a handler may run late, on any thread).
    static void holdContinues();

    // Makes the file again when removed, and takes back a file put in its place that is
    // plainly nobody's. False once the folder is lost for good (lost() says so, once):
    // another copy's file stands at the place, or another copy wrote its lines over this
    // copy's (through a mirror, whether or not the lock table here shows it). Waits end at a
    // limitClock deadline however often keep() runs; the copy looks every moment meanwhile.
    bool keep();

    using Loss = FolderLoss;
    // After lost().
    Loss loss() const;

signals:
    // Another copy took the folder: its file at the place, or its lines in this one's.
    void lost();

private:
    struct PlaceLook;
    ThisCopy self() const;
    // Where the file this copy holds stands; `at` its path where it is not at its place.
    KeepLook::Own ownStands(QByteArray& at) const;
    // What stands at the lock file's place, into `facts`; the file opened, into `place`.
    void lookAtThePlace(OneCopyFacts& facts, PlaceLook& place) const;
    // Puts this copy's file, exchanged out to `at`, back where `place` is nothing or a
    // gone start's file. False where the place changed meanwhile.
    bool putBack(const QByteArray& at, PlaceLook& place);
    void closeFile();
    void write(const QByteArray& text);
    // Where the file held cannot be written: holds instead a file of this user's,
    // holding `text`, put in its place. False, errno set, where it cannot be.
    bool takeByOwnFile(const QByteArray& text);
    // What opening and locking the file at `path` shows a start (fd_ open on it where
    // it could be opened); where none stands, one holding `lines` is put there.
    OneCopyFacts observe(const QByteArray& path, const QByteArray& lines,
                         const Claiming& claiming);
    // Puts a locked file of this user's (`fd`) holding `text` in place of the one at `path`
    // (held open as `held`, or -1), exchanging them where the file system can: what it
    // replaced is then at `replaced` ("" where renamed over). False with `why` where it
    // cannot be done; false without, where `held` is no longer at the place.
    static bool putOwnFile(const QByteArray& path, const QByteArray& text, int held, int& fd,
                           QByteArray& replaced, QString& why);
    // Lets the file go for good and says so. Answers false.
    bool lose(QMutexLocker<QMutex>& locked, Loss loss);
    // The loss to the copy whose `lines` the file `fd` holds, as `decision` named it.
    Loss lossTo(const HolderLines& lines, int fd, const KeepDecision& decision) const;
    // The loss `decision` gave up the folder to, as `facts` and `place` found it.
    Loss lossAt(const OneCopyFacts& facts, const KeepDecision& decision,
                const PlaceLook& place) const;
    // Holds `fd`, a file made or taken again at the lock's place, with this copy's lines.
    void holdAgain(int fd);
    // Says on standard error why the file cannot be kept, once for each reason.
    void warnOnce(const QString& why);
    // Something changed in the folder or in the file: keeps the file and its lines.
    void look();
    void watchFile();

    mutable QMutex mutex_;
    QString file_;
    QString failure_;
    QString owner_;
    OneCopyFacts facts_;        // a start's last look
    StartDecision decision_;  // ... and what it decided
    int fd_ = -1;
    bool held_ = false;
    bool lost_ = false;
    bool quitting_ = false;
    qint64 started_ = 0;     // this process's start time
    QString told_;
    Loss loss_;
    QString warned_;
    bool removedSeen_ = false;  // found removed, and not made again since
    bool waiting_ = false;      // for what stands at the place to be told or put back
    KeepWait wait_;             // the wait running
    QTimer lookAgain_;
    QTimer mirrorLook_;  // every moment, while the file lies on a disk that may mirror
    bool mayMirror_ = false;
    unsigned continuedSeen_ = 0;  // the continues counted when the file was last held
    QFileSystemWatcher folder_;
    unsigned long long watched_ = 0;
};

}  // namespace fw
