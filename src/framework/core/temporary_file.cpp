#include "framework/core/temporary_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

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

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing taken and no error: the device is full
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Every byte of the file open as `from` appended to `to`.
bool copyAll(int from, int to)
{
    std::vector<char> buffer(std::size_t{1} << 16);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            return false;
        at += n;
    }
}

}  // namespace

bool TemporaryFile::open(const std::string& folder, mode_t mode)
{
    discard();
    folder_ = folder;
    mode_ = mode;
    // Without /proc an unnamed file might never be given a name.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        linkable_ = fd_ >= 0;
        if (fd_ >= 0) return true;
        // A file system without unnamed files (FUSE, NFS) refuses every one; one
        // that refuses this file (no permission, a full disk) refuses a named
        // file for the same reason, which then says so.
    }
    fd_ = makeNewFile(stemIn(folder), mode, name_);
    return fd_ >= 0;
}

bool TemporaryFile::write(std::string_view bytes)
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return writeAll(fd_, bytes);
}

bool TemporaryFile::name()
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    if (!name_.empty()) return true;
    if (!linkable_) return copyToNamed();
    constexpr int kTries = 100;
    for (int tries = 0; name_.empty() && tries < kTries; ++tries) {
        std::string name = randomName(stemIn(folder_));
        if (name.empty()) return false;
        if (linkUnnamed(fd_, name) == 0) name_ = std::move(name);
        else if (errno != EEXIST) return false;
    }
    if (name_.empty()) errno = EEXIST;
    linkable_ = name_.empty();
    return !name_.empty();
}

// A file made with a name, or one that lost its name (its bytes then held in
// memory), cannot be linked into the folder: its bytes go to a new file there.
bool TemporaryFile::copyToNamed()
{
    std::string made;
    const int copy = makeNewFile(stemIn(folder_), mode_, made);
    if (copy < 0) return false;
    if (!copyAll(fd_, copy)) {
        const int error = errno;
        ::close(copy);
        ::unlink(made.c_str());
        errno = error;
        return false;
    }
    ::close(std::exchange(fd_, copy));
    name_ = std::move(made);
    return true;
}

bool TemporaryFile::unname()
{
    if (name_.empty()) return true;
    // A file removed while it is open stays in its folder on a network or FUSE file
    // system, under a hidden name (.nfs…, .fuse_hidden…) until it is closed: its
    // bytes wait in memory instead, the file closed and then removed.
    const int held = ::memfd_create("strandwright-save", MFD_CLOEXEC);
    if (held < 0) return false;
    if (!copyAll(fd_, held)) {
        const int error = errno;
        ::close(held);
        errno = error;
        return false;
    }
    ::close(std::exchange(fd_, held));
    if (::unlink(name_.c_str()) != 0) return false;  // discard() removes it then
    name_.clear();
    linkable_ = false;
    return true;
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
    linkable_ = false;
}

}  // namespace fw
