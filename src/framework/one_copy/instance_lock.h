#pragma once
// The lock file that makes one copy of the program the running one on a
// preferences folder: one file in the folder, never deleted, held by the system's
// exclusive lock (flock) for the copy's whole life. Held means a copy runs; not
// held means none does, whatever the file holds: a crash or a kill lets go of it
// with the process, so there is nothing stale to guess about.
//
// Only a regular file is opened: no link is followed, no open waits (a named pipe
// at its place), and what stands there is looked at before a byte is read. The
// holder writes into it what a later start needs to reach it (its process, its
// host, its start time and the boot's id, where it listens, or that it is quitting);
// a later start reads that back, a bounded read. What a start or the copy observed
// (the lines, the lock's answer, the lock table, the disk) goes whole into one decision
// (decideStart and decideKeep, decision.h), which says whether the lines name a copy that holds
// this very file, whether a start holds it, and what the copy does at each look; this
// class gathers those facts and carries the steps out, deciding nothing itself.
// Lines read without the empty line that ends them were cut short and name nobody;
// an older version's lines, whole without that line, name their copy by the older rule.
// The copy's listener writes into it from a thread of its own; lines written over in
// place are written back, unless another copy of this program that runs wrote them
// (through a mirror of the folder): then that copy holds the folder. Lines are
// rewritten whole and then cut to length, never cut to nothing first, and a new file
// takes its place holding them. The file a copy holds is readable by everyone who may
// enter the folder, whatever the umask, so each start tests the lock itself. In a
// folder a group shares, a member who may not write the file another member made
// holds instead a file of their own put in its place; one who may not even open it
// (left by an earlier version, or made by hand) asks the system's lock table whether
// a copy holds it, and where none does, puts a file of their own in its place. That
// file is exchanged with the one there, and what it replaced is looked at: held by
// another process (a start that took the folder the same way in the same moment), it
// is put back. The system calls themselves are in lock_file.h and lock_holders.h.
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
    // What a start carries from one look at the lock file to the next: the holder's
    // whiles (to answer, and a quitting copy's to end), judged at each look for the
    // holder that look found, and what was answered at the socket the lines named the
    // look before. Without `waits`, the whiles are as `answerWaitOver` and
    // `endWaitOver` say.
    struct Claiming {
        HolderWaits* waits = nullptr;
        bool answerWaitOver = false;
        bool endWaitOver = false;
        int endWaitSeconds = 0;
        SocketFacts socket;
    };
    // Opens the lock file, making it where none stands, tries the system's lock once,
    // without waiting, and decides with what it observed; carries out the lock file's
    // own steps (opens it again where it was replaced meanwhile, puts a file of this
    // user's in its place, puts back what that replaced). HeldByAnother: decision()
    // says what the start does next (ask, wait, or end naming the holder).
    State tryHold(const Claiming& claiming);
    State tryHold() { return tryHold(Claiming()); }
    // After tryHold: what it observed last, and what was decided.
    const OneCopyFacts& facts() const { return facts_; }
    const StartDecision& decision() const { return decision_; }

    QString file() const { return file_; }
    // After NoLock: why, in a few words.
    const QString& failure() const { return failure_; }
    // After NoLock: the user whose lock file this user may not open, "" where that is
    // not what stands in the way.
    const QString& owner() const { return owner_; }

    // While held: writes this process, its host and where it listens (`socket`, or
    // `noSocket` saying why it cannot) into the file.
    void tell(const QString& socket, const QString& noSocket = {});
    // While held: writes that this process is quitting (and no longer where it
    // listens); nothing tell() writes later replaces that.
    void tellQuitting();
    // Where the file this copy holds lies (no inode while it holds none), as a start
    // asking at its socket compares it with its own.
    LockPlace heldPlace() const;
    // The host this process runs on, as the lock file names it.
    static QString thisHost();
    // Called first in main, before any thread starts: every thread then keeps SIGCONT
    // blocked, so whether the copy was stopped is read in order with what it sees
    // (a handler may run on any thread, late on a loaded machine).
    static void holdContinues();

    // Makes and locks the file again when it was removed, and takes again a file put
    // in its place that is plainly nobody's: none holds it, and it names this copy or
    // no copy that runs, or, after a wait for lines, none. False once another copy's
    // file stands at its place (its lines name another copy, or one nothing here can
    // prove or refute; it is held; or it cannot be read), or another copy of this
    // program that runs here wrote its lines over this copy's, whether or not this
    // computer's lock table shows that copy (a mirror of the folder): the folder is
    // lost for good, never taken back (lost() says so, once). What to do is decided by
    // decideKeep; its waits end at a deadline of the clock (limitClock), however
    // often keep() runs, and the copy looks again every moment while it waits.
    bool keep();

    // How this copy lost its lock file.
    using Loss = FolderLoss;
    // After lost().
    Loss loss() const;

signals:
    // Another copy's lock file took the place of the one this copy held, or another
    // copy's lines were written into it: this copy no longer holds the folder.
    void lost();

private:
    struct PlaceLook;
    // This process, as its lines name it.
    ThisCopy self() const;
    bool holdsTheFileAtItsPlace() const;
    // Where the file this copy holds stands; `at` its path where it is not at its place.
    KeepLook::Own ownStands(QByteArray& at) const;
    // The lines of the file open as `fd`, the lock table on it and what the system shows
    // of the process they name, into `facts`; only the lines where this copy `held` the
    // file and they are its own.
    void readFile(int fd, OneCopyFacts& facts, bool held) const;
    // What stands at the lock file's place, into `facts`; the file opened, into `place`.
    void lookAtThePlace(OneCopyFacts& facts, PlaceLook& place) const;
    // Puts this copy's file, left exchanged out at `at`, back at its place, where what
    // stands there (`place`) is nothing or the file of a start that has gone. False
    // where the place changed meanwhile.
    bool putBack(const QByteArray& at, PlaceLook& place);
    void closeFile();
    // Writes `text` as all the file holds.
    void write(const QByteArray& text);
    // Where the file held cannot be written: holds instead a file of this user's,
    // holding `text`, put in its place. False, errno set, where it cannot be.
    bool takeByOwnFile(const QByteArray& text);
    // What opening and locking the file at `path` shows a start (fd_ open on it where
    // it could be opened); where none stands, one holding `lines` is put there.
    OneCopyFacts observe(const QByteArray& path, const QByteArray& lines,
                         const Claiming& claiming);
    // Puts a file of this user's holding `text`, locked (`fd`), in the place of the
    // one at `path` (held open as `held`, or -1), exchanging the two where the file
    // system can: what it replaced is then at `replaced` ("" where it was renamed
    // over). False with `why` where it cannot be done; false with no `why` where the
    // file held is no longer the one at the place, on a file system that cannot
    // exchange.
    static bool putOwnFile(const QByteArray& path, const QByteArray& text, int held, int& fd,
                           QByteArray& replaced, QString& why);
    // Another copy took the lock file this copy held: lets it go for good and says
    // so. Answers false.
    bool lose(QMutexLocker<QMutex>& locked, Loss loss);
    // The loss to the copy whose `lines` the file open as `fd` holds, as `decision`
    // named it.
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
    unsigned continuedSeen_ = 0;  // the continues counted when the file was last held
    QFileSystemWatcher folder_;
    unsigned long long watched_ = 0;
};

}  // namespace fw
