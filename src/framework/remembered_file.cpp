#include "framework/remembered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "framework/core/file_bytes.h"
#include "framework/core/file_stamp.h"
#include "framework/core/file_systems.h"

namespace fw {

namespace {

// A check for change within one run, not a seal against forgery: Qt's hash of the
// bytes is many times quicker than a cryptographic one and ample for it.
std::size_t digestOf(std::string_view bytes) { return qHashBits(bytes.data(), bytes.size(), 0); }

void closeHeld(int& fd)
{
    if (fd >= 0) ::close(std::exchange(fd, -1));
}

// A descriptor closed when it goes.
struct Opened {
    explicit Opened(int descriptor) : fd(descriptor) {}
    ~Opened()
    {
        if (fd >= 0) ::close(fd);
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    const int fd;
};

}  // namespace

RememberedFile::RememberedFile(std::string_view bytes, const FileStamp& stamp)
    : known_(true), stamp_(stamp), digest_(digestOf(bytes))
{
    stamp_.size = static_cast<std::int64_t>(bytes.size());
}

void RememberedFile::hold(const std::string& path)
{
    release();
    const std::filesystem::path target(saveTarget(path));
    if (target.empty()) return;
    struct stat file {}, folder {};
    // O_NONBLOCK: should a named pipe have taken the file's place, it is not waited on.
    file_ = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file_ < 0 || ::fstat(file_, &file) != 0 || !S_ISREG(file.st_mode)) {
        closeHeld(file_);
        return;
    }
    const std::filesystem::path parent =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    folder_ = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0 || ::fstat(folder_, &folder) != 0) {
        release();
        return;
    }
    identity_ = {file.st_dev, file.st_ino, folder.st_dev, folder.st_ino,
                 target.filename().string()};
}

RememberedFile::~RememberedFile() { release(); }

RememberedFile::RememberedFile(RememberedFile&& other) noexcept { *this = std::move(other); }

RememberedFile& RememberedFile::operator=(RememberedFile&& other) noexcept
{
    if (this == &other) return *this;
    release();
    file_ = std::exchange(other.file_, -1);
    folder_ = std::exchange(other.folder_, -1);
    identity_ = std::exchange(other.identity_, {});
    known_ = std::exchange(other.known_, false);
    stamp_ = other.stamp_;
    digest_ = other.digest_;
    return *this;
}

void RememberedFile::release()
{
    // The identity names the held file only while it is held.
    identity_ = {};
    closeHeld(file_);
    closeHeld(folder_);
}

RememberedFile::OnDisk RememberedFile::compare(const std::string& path) const
{
    if (!known_) return OnDisk::AsRemembered;
    const auto missing = [] { return errno == ENOENT || errno == ENOTDIR; };
    struct stat info {};
    // Its type first: only a regular file is opened (opening a device may act on it).
    if (!freshStatus(AT_FDCWD, path.c_str(), 0, info))
        return missing() ? OnDisk::Removed : OnDisk::AsRemembered;
    if (!S_ISREG(info.st_mode)) return OnDisk::AsRemembered;
    // Opened, it is the file its name leads to now (a network file system looks the
    // name up afresh at an open), and what is read below is that very file.
    const Opened file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0 && missing()) return OnDisk::Removed;
    if (file.fd >= 0 && !freshStatus(file.fd, "", AT_EMPTY_PATH, info))
        return OnDisk::AsRemembered;
    if (!S_ISREG(info.st_mode)) return OnDisk::AsRemembered;
    const FileStamp now = FileStamp::of(info);
    if (now.size != stamp_.size) return OnDisk::Changed;
    // Times tell only on a local file system of this computer's own record of writes
    // (see fileSystemOf); elsewhere the bytes decide.
    const bool timesTell = file.fd >= 0 && fileSystemOf(file.fd).timesTellWrites;
    if (file.fd >= 0 && !(timesTell && stamp_.settled() && now.sameAs(stamp_))) {
        const FileBytes bytes = readOpenedFile(file.fd);
        if (bytes.ok())
            return digestOf(bytes.bytes) == digest_ ? OnDisk::AsRemembered : OnDisk::Changed;
    }
    // Told by its stamp, or a file that may not be read: the stamp decides.
    return now.sameAs(stamp_) ? OnDisk::AsRemembered : OnDisk::Changed;
}

}  // namespace fw
