#include "framework/core/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fw {

namespace {

constexpr const char* kNotRegularFile = "Not a regular file";

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileBytes failure(FileBytes::Status status, int error)
{
    FileBytes result;
    result.status = status;
    result.error = std::strerror(error);
    result.errorNumber = error;
    return result;
}

}  // namespace

FileBytes readFileBytes(const std::string& path)
{
    // Without O_NONBLOCK, opening a named pipe waits until something writes to it.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return failure(FileBytes::Status::CannotRead, errno);
    return readOpenedFile(file.get());
}

FileBytes readOpenedFile(int fd)
{
    // The type of what was opened, not of the path, so that nothing can be put in
    // its place between the test and the read.
    struct stat info {};
    if (fstat(fd, &info) != 0) return failure(FileBytes::Status::CannotRead, errno);
    if (!S_ISREG(info.st_mode)) {
        FileBytes result = failure(FileBytes::Status::NotRegularFile, EISDIR);
        if (!S_ISDIR(info.st_mode)) result.error = kNotRegularFile;
        return result;
    }
    FileBytes result;
    result.stamp = FileStamp::of(info);
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(FileBytes::Status::CannotRead, errno);
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = FileBytes::Status::Ok;
    return result;
}

bool failureMayPass(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EIO:
    case EAGAIN:
    case EBUSY:
    case EINTR:
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    case ETIMEDOUT:
    case ESTALE:
        return true;
    default:
        return false;
    }
}

std::string linkLoopError(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
    if (stat(path.c_str(), &info) == 0 || errno != ELOOP) return {};
    return std::strerror(ELOOP);
}

std::string saveTargetError(const std::string& path)
{
    if (std::string loop = linkLoopError(path); !loop.empty()) return loop;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : kNotRegularFile;
}

}  // namespace fw
