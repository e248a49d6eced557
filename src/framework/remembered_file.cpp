#include "framework/remembered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "framework/core/file_bytes.h"

namespace fw {

namespace {

// A check for change within one run, not a seal against forgery: Qt's hash of the
// bytes is many times quicker than a cryptographic one and ample for it.
std::size_t digestOf(std::string_view bytes) { return qHashBits(bytes.data(), bytes.size(), 0); }

void closeHeld(int& fd)
{
    if (fd >= 0) ::close(std::exchange(fd, -1));
}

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
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? OnDisk::Removed : OnDisk::AsRemembered;
    if (!S_ISREG(info.st_mode)) return OnDisk::AsRemembered;
    const FileStamp now = FileStamp::of(info);
    if (now.size != stamp_.size) return OnDisk::Changed;
    if (stamp_.settled() && now.sameAs(stamp_)) return OnDisk::AsRemembered;
    const FileBytes bytes = readFileBytes(path);
    if (bytes.ok()) return digestOf(bytes.bytes) == digest_ ? OnDisk::AsRemembered : OnDisk::Changed;
    return now.sameAs(stamp_) ? OnDisk::AsRemembered : OnDisk::Changed;
}

}  // namespace fw
