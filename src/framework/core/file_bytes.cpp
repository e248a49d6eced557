/*
 * Reads a file through one descriptor. The path-taking calls open it without blocking and hand it
 * to readOpenedFile, which checks with fstat that it is a regular file and stamps it. It then
 * passes 64 KiB pieces to a TakePiece until end of file or until the callback declines. The
 * whole-file reader is that loop with a callback that appends each piece. The save checks look at
 * a path with lstat and stat.
 */
#include "framework/core/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace fw {

namespace {

constexpr const char* kNotRegularFile = "Not a regular file";

// The most a read takes at once: a reader that judges the file as it comes sees
// this much before it can stop.
constexpr std::size_t kPiece = std::size_t{1} << 16;

// Closes its descriptor when it leaves scope, so every return from the path-taking readers closes
// the file; copying is deleted so nothing closes it twice.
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

int openToRead(const std::string& path)
{
    // Without O_NONBLOCK, opening a named pipe waits until something writes to it.
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

FileBytes readFileBytes(const std::string& path)
{
    const Descriptor file(openToRead(path));
    if (file.get() < 0) return failure(FileBytes::Status::CannotRead, errno);
    return readOpenedFile(file.get());
}

FileBytes readOpenedFile(int fd)
{
    std::string bytes;
    FileBytes result = readOpenedFile(fd, [&](std::string_view piece, const FileStamp& file) {
        // The first piece reserves the size fstat gave; a file that grew since then only
        // reallocates later.
        if (bytes.empty()) bytes.reserve(static_cast<std::size_t>(file.size));
        bytes.append(piece);
        return true;
    });
    if (result.ok()) result.bytes = std::move(bytes);
    return result;
}

FileBytes readFilePieces(const std::string& path, const TakePiece& take)
{
    const Descriptor file(openToRead(path));
    if (file.get() < 0) return failure(FileBytes::Status::CannotRead, errno);
    return readOpenedFile(file.get(), take);
}

FileBytes readOpenedFile(int fd, const TakePiece& take)
{
    // The type of what was opened, not of the path, so that nothing can be put in
    // its place between the test and the read.
    struct stat info {};
    if (fstat(fd, &info) != 0) return failure(FileBytes::Status::CannotRead, errno);
    if (!S_ISREG(info.st_mode)) {
        // Every kind that is not a regular file carries EISDIR as its number, but only a folder
        // keeps that text; others read "Not a regular file".
        FileBytes result = failure(FileBytes::Status::NotRegularFile, EISDIR);
        if (!S_ISDIR(info.st_mode)) result.error = kNotRegularFile;
        return result;
    }
    FileBytes result;
    result.stamp = FileStamp::of(info);
    char buffer[kPiece];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(FileBytes::Status::CannotRead, errno);
        // Stops at end of file or when take answers false; both count as Ok, so a reader that
        // stops early still gets the stamp.
        if (n == 0 || !take(std::string_view(buffer, static_cast<std::size_t>(n)), result.stamp))
            break;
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
    // Following the link fails with ELOOP only when the links loop; a dangling link fails with
    // ENOENT and gives empty.
    if (stat(path.c_str(), &info) == 0 || errno != ELOOP) return {};
    return std::strerror(ELOOP);
}

std::string saveTargetError(const std::string& path)
{
    if (std::string loop = linkLoopError(path); !loop.empty()) return loop;
    struct stat info {};
    // A missing target (stat fails) or a regular file at the end of any links lets the save go
    // ahead.
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : kNotRegularFile;
}

}  // namespace fw
