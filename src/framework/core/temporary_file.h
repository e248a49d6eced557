#pragma once
// The file a save writes before it takes its target's place. It is made in the
// target's folder with no name at all (O_TMPFILE) where the file system has such
// files, so a crash while it is written leaves nothing behind, and takes a short
// name of the program's own once written; elsewhere it has that name from the
// start. Its name never grows from the target's: a name the system allows (up to
// 255 bytes) would pass the system's limit with anything added to it.
#include <sys/types.h>

#include <string>

namespace fw {

class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Makes the file in `folder`, open for reading and writing (O_CLOEXEC), with
    // `mode` as open(2) takes it: the system's rule for a new file there (the umask,
    // or the folder's default access-control list) gives what `mode` allows. False
    // with errno set when no file could be made.
    bool open(const std::string& folder, mode_t mode);
    int fd() const { return fd_; }

    // Gives a file without a name a short one of its own in its folder, so that a
    // rename can put it in place (a file that has one keeps it). False with errno
    // set when it could not.
    bool name();
    // Puts the file in the place of `target`, a file of the same folder, by a
    // rename (naming it first where it has no name). False with errno set when it
    // could not; the target then stays as it was.
    bool replace(const std::string& target);

    // Closes the file; a file given a name and not put in place goes.
    void discard();

private:
    std::string folder_;
    std::string name_;  // the file's path; empty while it has no name
    int fd_ = -1;
};

}  // namespace fw
