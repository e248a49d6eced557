#include "framework/core/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "framework/core/file_access.h"

namespace fw {

namespace {

// A temporary file that has a name: hidden, short, and telling whose it is should
// a crash leave it behind.
constexpr const char* kStem = ".strandwright-";

std::string stemIn(const std::string& folder) { return folder + '/' + kStem; }

// An unnamed file is linked into its folder through its descriptor: directly where
// the saver may (CAP_DAC_READ_SEARCH, or a kernel that lets the file's opener),
// otherwise through its entry in /proc.
int linkUnnamed(int fd, const std::string& name)
{
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != ENOENT && errno != EPERM && errno != EINVAL) return -1;
    const std::string entry = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
}

}  // namespace

bool TemporaryFile::open(const std::string& folder, mode_t mode)
{
    discard();
    folder_ = folder;
    // Without /proc an unnamed file might never be given a name.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd_ >= 0) return true;
        // A file system without unnamed files (FUSE, NFS) refuses every one; one
        // that refuses this file (no permission, a full disk) refuses a named
        // file for the same reason, which then says so.
    }
    fd_ = makeNewFile(stemIn(folder), mode, name_);
    return fd_ >= 0;
}

bool TemporaryFile::name()
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    constexpr int kTries = 100;
    for (int tries = 0; name_.empty() && tries < kTries; ++tries) {
        std::string name = randomName(stemIn(folder_));
        if (name.empty()) return false;
        if (linkUnnamed(fd_, name) == 0) name_ = std::move(name);
        else if (errno != EEXIST) return false;
    }
    if (name_.empty()) errno = EEXIST;
    return !name_.empty();
}

bool TemporaryFile::replace(const std::string& target)
{
    // A rename puts a file in another's place at once; a link cannot replace one.
    if (!name() || ::rename(name_.c_str(), target.c_str()) != 0) return false;
    name_.clear();
    return true;
}

void TemporaryFile::discard()
{
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!name_.empty()) ::unlink(std::exchange(name_, std::string()).c_str());
}

}  // namespace fw
