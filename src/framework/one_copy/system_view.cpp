/*
 * Carries out each SystemView call with the matching system call on the running machine, and keeps
 * which view is in force. MachineView's answers come in two styles: stat, statx, flock and kill
 * give 0 or the errno through answer(), while the lock file's own calls pass on the system's -1
 * with errno set. The slot hands out the machine's view until a test installs another, and each
 * install bumps a counter, so values kept per view are read again after a swap.
 */
#include "framework/one_copy/system_view.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>

#include "framework/service_slot.h"

namespace fw {

namespace {

// Turns a call's 0 or -1 into 0 or errno; it must run straight after the call, before anything
// else can overwrite errno.
int answer(int result) { return result == 0 ? 0 : errno; }

class MachineView : public SystemView {
public:
    std::optional<QByteArray> read(const QString& path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }
    QStringList filesIn(const QString& path) override { return QDir(path).entryList(QDir::Files); }
    QByteArray readLink(const QByteArray& link) override
    {
        char target[PATH_MAX];
        const ssize_t size = ::readlink(link.constData(), target, sizeof target);
        // readlink adds no terminating zero, so `size` gives the length; a failure (-1) or an
        // empty target both come back as "".
        return size > 0 ? QByteArray(target, size) : QByteArray();
    }
    int stat(const QByteArray& path, struct stat& info) override
    {
        return answer(::stat(path.constData(), &info));
    }
    int statx(int folder, const char* at, int flags, unsigned mask, struct statx& info) override
    {
        return answer(::statx(folder, at, flags, mask, &info));
    }
    FileSystemKind fileSystemOf(int fd) override { return fw::fileSystemOf(fd); }
    FileSystemKind fileSystemAt(const char* path) override { return fw::fileSystemAt(path); }
    int flock(int fd, int how) override { return answer(::flock(fd, how)); }
    int open(const QByteArray& path, int flags, mode_t mode) override
    {
        return ::open(path.constData(), flags, mode);
    }
    void close(int fd) override { ::close(fd); }
    int fstat(int fd, struct stat& info) override { return ::fstat(fd, &info); }
    int lstat(const QByteArray& path, struct stat& info) override
    {
        return ::lstat(path.constData(), &info);
    }
    int rename(const QByteArray& from, const QByteArray& to, unsigned flags) override
    {
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), flags);
    }
    int link(const QByteArray& from, const QByteArray& to) override
    {
        return ::link(from.constData(), to.constData());
    }
    int unlink(const QByteArray& path) override { return ::unlink(path.constData()); }
    ssize_t pread(int fd, QByteArray& text) override
    {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        // The advice first drops the file's cached pages, so this read of up to text.size() bytes
        // from offset 0 sees what the disk holds now. The caller sizes `text` beforehand.
        return ::pread(fd, text.data(), static_cast<size_t>(text.size()), 0);
    }
    ssize_t pwrite(int fd, const QByteArray& text) override
    {
        return ::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0);
    }
    int truncate(int fd, off_t size) override { return ::ftruncate(fd, size); }
    int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int openPidfd(pid_t process, int& error) override
    {
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
        // errno is read only on failure; on success `error` is 0.
        error = fd < 0 ? errno : 0;
        return fd;
    }
    bool pidfdEnded(int pidfd) override
    {
        pollfd ended{pidfd, POLLIN, 0};
        // A timeout of 0 never waits. A readable pidfd (1) or a failed poll (-1) both count as
        // ended.
        return ::poll(&ended, 1, 0) != 0;
    }
    void closePidfd(int pidfd) override { ::close(pidfd); }
    int signalZero(pid_t process) override { return answer(::kill(process, 0)); }
    std::optional<QString> userNamed(uid_t user) override
    {
        struct passwd entry {}, *found = nullptr;
        char buffer[4096];
        // Both checks are needed: a user with no entry gives 0 with `found` left null. A name
        // longer than the 4096-byte buffer also gives none.
        if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found)
            return QString::fromLocal8Bit(found->pw_name);
        return std::nullopt;
    }
    uid_t uid() override { return ::getuid(); }
    qint64 pid() override { return QCoreApplication::applicationPid(); }
};

ServiceSlot<SystemView, MachineView> installed;
// Starts at 1, so the machine's view counts as the first install.
std::atomic<unsigned> installs{1};

}  // namespace

SystemView& systemView() { return installed.get(); }

void setSystemView(SystemView* view)
{
    installed.install(view);
    // Counted after the swap, so a reader that sees the new count also gets the new view.
    installs.fetch_add(1);
}

unsigned systemViewInstalls() { return installs.load(); }

}  // namespace fw
