#pragma once
// Who may read and write a file: its owner, its group, its permission bits, its
// access-control list and its other extended attributes. A save gives them from
// the file it replaces to its new file, so a lab's shared file stays shared.
#include <sys/types.h>

#include <string>
#include <vector>

namespace fw {

struct AccessTaken {
    int error = 0;  // the system's error number when the file's mode could not be set
    // What the new file could not take (the saver may not give another owner, a
    // group it is not in, an attribute the file system refuses), in words: "its
    // owner “root”", "its group “lab”", "its access-control list".
    std::vector<std::string> unkept;
};

// `stem` and six characters drawn at random (letters and digits); empty, with
// errno set, when the system gives no random bytes.
std::string randomName(const std::string& stem);

// A file made new, under `stem` and six characters that no file in its folder has
// yet, open for reading and writing (O_CLOEXEC) with `mode` as open(2) takes it:
// the system's own rule for a new file there (the umask, or the folder's default
// access-control list) gives what `mode` allows. Its descriptor, its name in
// `made`; -1 with errno set when none could be made.
int makeNewFile(const std::string& stem, mode_t mode, std::string& made);

// Gives the file open as `fd` (just made by the saver) the owner, group, mode,
// access-control list and extended attributes of the file at `from`. Where there
// is none, it gets what any new file in that folder gets: nothing more when it was
// made with 0666 (`madeAsNew`), otherwise the mode and access-control list of a
// file made there so.
AccessTaken takeAccessOf(const std::string& from, int fd, bool madeAsNew);

// "its owner “root” and its group “lab”"
std::string joinedUnkept(const std::vector<std::string>& unkept);

}  // namespace fw
