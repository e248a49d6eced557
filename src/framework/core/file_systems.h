#pragma once
// What the program needs to know of the file system a file lies on, from one table
// of the kinds it knows (by the type statfs gives): whether every lock on a file
// there is listed in this computer's lock table (a local disk; not a disk other
// computers share, whose holders elsewhere the system here never sees), and whether
// a file's times there are this computer's own record of its last write (a local
// file system whose kernel sets the change time at every write and lets no program
// set it back). A kind the table does not know is neither: it may be a network disk
// or a program's file system, so a start does not take a lock file another user
// made there as free, and a save reads a same-size file back rather than trusting
// its times. Both are the safe side of their use: the first runs unguarded and
// saves nothing rather than beside a copy it cannot see, the second costs a read.
#include <string_view>

namespace fw {

struct FileSystemKind {
    bool locksSeenHere = false;   // every holder of a lock there is in /proc/locks
    bool timesTellWrites = false;  // its times tell every write
    // A device and an inode number name one file there (not so on btrfs, whose
    // subvolumes number their inodes each from the start, nor on an overlay).
    bool inodesNameOneFile = false;
    // A local disk that shows only its own files: no mirror of another file system
    // (not a program's file system, a network disk, nor an overlay of layers), so a
    // lock on another device is never on a file of this one.
    bool showsOnlyItsOwn = false;
};

// The kind of the file system holding the open file `fd` (an unknown kind where
// the system does not tell).
FileSystemKind fileSystemOf(int fd);
// The kind of the file system holding `path`.
FileSystemKind fileSystemAt(const char* path);
// The kind a statfs type names.
FileSystemKind fileSystemKind(unsigned long type);
// The kind the mount table's type names ("ext4", "fuse.bindfs"): an unknown kind
// where the table does not know the name.
FileSystemKind fileSystemNamed(std::string_view type);
// For tests: every look-up above takes `type` for the system's statfs type while it
// is set (0: the system's again), so a test meets a kind no disk here has.
void setFileSystemTypeSeen(unsigned long type);

}  // namespace fw
