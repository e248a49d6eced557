#pragma once
// Who may read and write a file: its owner, its group, its permission bits, its
// access-control list and its other extended attributes. A save gives them from
// the file it replaces to its new file, so a lab's shared file stays shared.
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

// Gives the file open as `fd` (just made by the saver) the owner, group, mode,
// access-control list and extended attributes of the file at `from`; where there
// is none, the mode a new file gets (0666 less the umask) and nothing else.
AccessTaken takeAccessOf(const std::string& from, int fd);

// "its owner “root” and its group “lab”"
std::string joinedUnkept(const std::vector<std::string>& unkept);

}  // namespace fw
