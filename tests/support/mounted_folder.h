#pragma once
// A folder on a file system a test mounts for itself (the tests run as root), to
// show what only that kind of file system does: a loop-mounted ext4 of whole-second
// times, a subvolume of a loop-mounted btrfs (whose files stat numbers apart from
// the file system), a tmpfs, or a FUSE mirror whose kernel side keeps a file's
// attributes cached as a network file system's client may. It is unmounted when it
// goes, also after a failed assertion (a loop device goes with its mount). Where this
// system lets nothing be mounted (not root, or a container without the right), or
// lacks the tool or the loop devices a kind needs, mayNotMount() and why() say so and
// the test skips; a mount that should work and does not is a failure.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <utility>

namespace testsupport {

class MountedFolder {
public:
    // An ext4 of 128-byte inodes, which hold times in whole seconds only.
    static MountedFolder wholeSecondTimes()
    {
        MountedFolder folder;
        if (!folder.mayMount()) return folder;
        const QString image = folder.work_.filePath("image");
        if (!folder.run("truncate", {"-s", "64M", image}) ||
            !folder.run("mkfs.ext4", {"-q", "-F", "-I", "128", image}) ||
            !folder.run("mount", {"-o", "loop", image, folder.mountPoint()}))
            return folder;
        folder.mounted_ = folder.ready_ = true;
        return folder;
    }

    // A btrfs on a loop device, with the subvolumes "home" (path()) and "other"
    // (other()): as a desktop's home on btrfs, each one's files have a device number
    // of their own, and inode numbers the other's files have too.
    static MountedFolder btrfsSubvolume()
    {
        MountedFolder folder;
        if (!folder.mayMount()) return folder;
        if (::access("/dev/loop-control", R_OK | W_OK) != 0) {
            folder.why_ = "no loop devices on this system (/dev/loop-control)";
            folder.mayNotMount_ = true;
            return folder;
        }
        const QString image = folder.work_.filePath("image");
        if (!folder.run("truncate", {"-s", "300M", image}) ||
            !folder.run("mkfs.btrfs", {"-q", image}) ||
            !folder.run("mount", {"-o", "loop", image, folder.mountPoint()}))
            return folder;
        folder.mounted_ = true;
        // Other users (a lab's members) reach what the test makes there.
        ::chmod(folder.work_.path().toLocal8Bit().constData(), 0711);
        if (!folder.run("btrfs", {"subvolume", "create", folder.mountPoint() + "/home"}) ||
            !folder.run("btrfs", {"subvolume", "create", folder.mountPoint() + "/other"}))
            return folder;
        folder.inside_ = "/home";
        folder.ready_ = true;
        return folder;
    }

    // A tmpfs, a disk the system keeps in memory, as a desktop mounts its temporary
    // folder or a container its home.
    static MountedFolder tmpfs()
    {
        MountedFolder folder;
        if (!folder.mayMount()) return folder;
        // Other users (a lab's members) reach what the test makes there.
        ::chmod(folder.work_.path().toLocal8Bit().constData(), 0711);
        if (!folder.run("mount", {"-t", "tmpfs", "-o", "mode=0755", "tmpfs", folder.mountPoint()}))
            return folder;
        folder.mounted_ = folder.ready_ = true;
        return folder;
    }

    // `source` seen through bindfs, its attributes and names cached for ten minutes
    // (a write to `source` itself is then a colleague's save on another computer),
    // and a file's change time taken from its modification time, as on file systems
    // whose times a program sets.
    static MountedFolder cachedMirrorOf(const std::string& source)
    {
        MountedFolder folder;
        if (!folder.mayMount()) return folder;
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            folder.why_ = "no /dev/fuse on this system";
            return folder;
        }
        if (!folder.run("bindfs", {"--ctime-from-mtime", "-o", "attr_timeout=600,entry_timeout=600",
                                   QString::fromStdString(source), folder.mountPoint()}))
            return folder;
        folder.mounted_ = folder.ready_ = true;
        return folder;
    }

    // `source` seen through bindfs, which every user may use: another path to the same
    // folder, whose locks the system's lock table lists apart from the disk's.
    static MountedFolder mirrorOf(const std::string& source)
    {
        MountedFolder folder;
        if (!folder.mayMount()) return folder;
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            folder.why_ = "no /dev/fuse on this system";
            folder.mayNotMount_ = true;
            return folder;
        }
        ::chmod(folder.work_.path().toLocal8Bit().constData(), 0711);
        if (!folder.run("bindfs", {"-o", "allow_other", QString::fromStdString(source),
                                   folder.mountPoint()}))
            return folder;
        folder.mounted_ = folder.ready_ = true;
        return folder;
    }

    MountedFolder(MountedFolder&& other) noexcept
        : work_(std::move(other.work_)), mounted_(std::exchange(other.mounted_, false)),
          ready_(std::exchange(other.ready_, false)), mayNotMount_(other.mayNotMount_),
          why_(std::move(other.why_)),
          inside_(std::move(other.inside_))
    {
    }
    MountedFolder& operator=(MountedFolder&&) = delete;
    ~MountedFolder()
    {
        // Lazily, should a test still hold a file there open.
        if (mounted_) ::umount2(mountPoint().toLocal8Bit().constData(), MNT_DETACH);
    }

    bool mounted() const { return ready_; }
    // Why nothing is mounted: a reason to skip, or the failed command and its words.
    const std::string& why() const { return why_; }
    bool mayNotMount() const { return mayNotMount_; }
    std::string path() const { return (mountPoint() + inside_).toStdString(); }
    // The btrfs's other subvolume.
    std::string other() const { return (mountPoint() + "/other").toStdString(); }

private:
    MountedFolder() = default;

    QString mountPoint() const { return work_.filePath("mounted"); }

    // False (a reason to skip) where this system lets no mount happen at all: a
    // tmpfs is mounted and unmounted to learn it.
    bool mayMount()
    {
        const std::string point = mountPoint().toStdString();
        if (!work_.isValid() || ::mkdir(point.c_str(), 0755) != 0) {
            why_ = "no folder to mount on";
            return false;
        }
        if (::geteuid() != 0 || ::mount("probe", point.c_str(), "tmpfs", 0, nullptr) != 0) {
            why_ = "this system lets the tests mount nothing (they need root with the right "
                   "to mount)";
            mayNotMount_ = true;
            return false;
        }
        ::umount(point.c_str());
        return true;
    }

    bool run(const char* program, const QStringList& arguments)
    {
        QProcess process;
        process.start(QString::fromLatin1(program), arguments);
        const bool done = process.waitForFinished(120'000);
        if (done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        // A tool not installed here: a reason to skip, not a failure.
        if (process.error() == QProcess::FailedToStart) mayNotMount_ = true;
        why_ = std::string(program) + " " + arguments.join(' ').toStdString() + " failed: " +
               (process.error() == QProcess::FailedToStart
                    ? "not installed (tools/debian-packages.txt lists it)"
                    : process.readAllStandardError().trimmed().toStdString());
        return false;
    }

    QTemporaryDir work_;
    bool mounted_ = false;  // to be unmounted
    bool ready_ = false;    // mounted, and made as asked
    bool mayNotMount_ = false;
    std::string why_;
    QString inside_;  // the folder path() names inside the mount
};

}  // namespace testsupport
