#pragma once
// The file a save writes before it takes its target's place. It is made in the
// target's folder with no name at all (O_TMPFILE) where the file system has such
// files, so a crash while it is written leaves nothing behind, and takes a short
// name of the program's own only to be renamed over its target; elsewhere it has
// that name from the start. Either can lose its name again while the save waits
// (for a question to be answered), so that nothing of it stands in the folder
// meanwhile. Its name never grows from the target's: a name the system allows (up
// to 255 bytes) would pass the system's limit with anything added to it.
#include <sys/types.h>

#include <string>
#include <string_view>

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
    // The file open; another one once unname() or name() had to copy it.
    int fd() const { return fd_; }
    // Appends every one of `bytes` (a short write is no success). False with errno
    // set when not all of them were taken.
    bool write(std::string_view bytes);

    // Gives a file without a name a short one of its own in its folder, so that a
    // rename can put it in place (a file that has one keeps it). A file that lost
    // its name (see unname) is copied into a new file made there with its mode:
    // fd() is then that one's, its bytes not yet synced and its access still to be
    // taken. False with errno set when it could not.
    bool name();
    // Takes the file's name away, its bytes kept (in memory, where the file had a
    // name): nothing of it stands in its folder until name() gives it one again.
    // False with errno set when the name could not be removed.
    bool unname();
    // Puts the file in the place of `target`, a file of the same folder, by a
    // rename (naming it first where it has no name). False with errno set when it
    // could not; the target then stays as it was.
    bool replace(const std::string& target);

    // Closes the file; a file given a name and not put in place goes.
    void discard();

private:
    bool copyToNamed();

    std::string folder_;
    std::string name_;  // the file's path; empty while it has no name
    mode_t mode_ = 0;
    int fd_ = -1;
    bool linkable_ = false;  // made without a name and never named since
};

}  // namespace fw
