#include "framework/remembered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "framework/core/file_bytes.h"

namespace fw {

namespace {

// A check for change, not a seal against forgery: SHA-1 is quick and ample for it.
QByteArray digestOf(std::string_view bytes)
{
    return QCryptographicHash::hash(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
        QCryptographicHash::Sha1);
}

void closeHeld(int& fd)
{
    if (fd >= 0) ::close(std::exchange(fd, -1));
}

}  // namespace

RememberedFile::RememberedFile(std::string_view bytes)
    : known_(true), size_(static_cast<std::int64_t>(bytes.size())), digest_(digestOf(bytes))
{
}

RememberedFile::RememberedFile(const std::string& path, std::string_view bytes)
    : RememberedFile(bytes)
{
    hold(path);
}

void RememberedFile::hold(const std::string& path)
{
    release();
    const std::filesystem::path target(saveTarget(path));
    if (target.empty()) return;
    struct stat file {}, folder {};
    // O_NONBLOCK: should a named pipe have taken the file's place, it is not waited on.
    file_ = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool held = file_ >= 0 && ::fstat(file_, &file) == 0 && S_ISREG(file.st_mode);
    if (!held) {
        closeHeld(file_);
        if (::stat(target.c_str(), &file) != 0) file = {};
    }
    device_ = file.st_dev;
    inode_ = file.st_ino;
    modified_ = file.st_mtim;
    if (!held) return;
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
    device_ = other.device_;
    inode_ = other.inode_;
    size_ = other.size_;
    modified_ = other.modified_;
    digest_ = std::move(other.digest_);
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
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0)
        return errno == ENOENT || errno == ENOTDIR ? OnDisk::Removed : OnDisk::AsRemembered;
    if (!S_ISREG(now.st_mode)) return OnDisk::AsRemembered;
    if (now.st_size != size_) return OnDisk::Changed;
    const FileBytes bytes = readFileBytes(path);
    if (bytes.ok()) return digestOf(bytes.bytes) == digest_ ? OnDisk::AsRemembered : OnDisk::Changed;
    const bool same = now.st_dev == device_ && now.st_ino == inode_ &&
                      now.st_mtim.tv_sec == modified_.tv_sec &&
                      now.st_mtim.tv_nsec == modified_.tv_nsec;
    return same ? OnDisk::AsRemembered : OnDisk::Changed;
}

}  // namespace fw
