#pragma once
// The one way the program reads a whole file from outside. Only a regular file
// (reached through any symbolic links) is read: a named pipe would wait for a
// writer for ever, a device such as /dev/zero never ends, and a folder holds no
// text, so each of these is refused at once, before a byte is read.
#include <functional>
#include <string>
#include <string_view>

#include "framework/core/file_stamp.h"

namespace fw {

struct FileBytes {
    enum class Status { Ok, CannotRead, NotRegularFile };
    Status status = Status::CannotRead;
    std::string bytes;
    std::string error;  // why the file was not read, in the system's words
    int errorNumber = 0;  // the system's error number for it
    FileStamp stamp;      // of the file read, taken before its first byte
    bool ok() const { return status == Status::Ok; }
};

FileBytes readFileBytes(const std::string& path);
// The same for a file already opened for reading, from where it stands (its
// start, when just opened); the descriptor stays open.
FileBytes readOpenedFile(int fd);

// Takes the next piece of a file as it is read (with the file's stamp, taken before
// its first byte) and answers whether to read on.
using TakePiece = std::function<bool(std::string_view piece, const FileStamp& file)>;
// The same reads a piece at a time (64 KiB at most), each handed to `take`: a
// reader that has seen enough of a file (one that is no text) stops there, and
// the rest is neither read nor held. The result holds no bytes.
FileBytes readFilePieces(const std::string& path, const TakePiece& take);
FileBytes readOpenedFile(int fd, const TakePiece& take);

// A read that failed with this error number may succeed later with the file as it
// is: permission denied (which its owner may grant), an input/output error, or a
// resource the system ran short of. Every other failure (no such file, a link
// that loops, a folder, a file that is not text) stays until someone mends it.
bool failureMayPass(int errorNumber);

// The system's reason ("Too many levels of symbolic links") when `path` is a
// symbolic link that leads round in a loop and so to no file at all; empty for
// anything else. A save refuses such a path rather than put a file in the link's
// place.
std::string linkLoopError(const std::string& path);

// Why nothing may be saved at `path`, in the system's words, or empty when a save
// may go ahead (nothing there yet, or a regular file, reached through any links): a
// link that loops, a folder ("Is a directory"), a named pipe or a device ("Not a
// regular file"). A save renames its finished file over the target, which would
// put a plain file in the place of such a thing and report it as saved.
std::string saveTargetError(const std::string& path);

}  // namespace fw
