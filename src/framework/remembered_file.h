#pragma once
// A file as the program last read or wrote it, to learn before it writes there
// again whether anyone else wrote there since, and to know that very file however a
// path reaches it. It holds the file and its folder open (read-only, closed with
// it): while a file is open the system gives its identity (device and inode) to no
// other file, so a file made after it was deleted is never taken for it.
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/core/file_stamp.h"
#include "framework/core/safe_save.h"

namespace fw {

class RememberedFile {
public:
    // What a file on disk is against the remembered one.
    enum class OnDisk {
        AsRemembered,  // the same bytes (or nothing to tell otherwise: see compare)
        Changed,       // other bytes, or the file was replaced by one of other bytes
        Removed,       // no file there
    };

    RememberedFile() = default;
    // A file's bytes as read or written, and the stamp the file had then (taken
    // before the read, or just after the write); hold names the file.
    RememberedFile(std::string_view bytes, const FileStamp& stamp);
    ~RememberedFile();
    RememberedFile(RememberedFile&& other) noexcept;
    RememberedFile& operator=(RememberedFile&& other) noexcept;
    RememberedFile(const RememberedFile&) = delete;
    RememberedFile& operator=(const RememberedFile&) = delete;

    // The bytes are those of the file a save of `path` replaces, which is held from
    // now on. (A file read long before, its rows not yet taken, holds nothing
    // meanwhile; should another file have taken its place since, compare finds
    // it by its stamp.)
    void hold(const std::string& path);

    // Anything remembered.
    bool known() const { return known_; }
    // The file itself and its folder entry; unknown when the file could not be held
    // open. Valid for as long as this lives.
    const FileIdentity& identity() const { return identity_; }

    // The file a save of `path` would replace, against the remembered one, without
    // reading it where its stamp tells: another size is a change; the same file
    // with the same size and times, stamped when its times were already older
    // than the time stamps' resolution, is as remembered, on a local file system
    // whose times tell every write. Otherwise (another file in its place, other
    // times, a file written just before it was stamped, or a network, FUSE or FAT
    // file system) its bytes decide, so a file renamed over it with the same bytes
    // is as remembered and one rewritten in its place with its old times put back
    // is not. The file's size and times are asked of the file system afresh, never
    // taken from a network client's cache. A file that can no longer be read is
    // judged by its stamp. Something that is no regular file counts as remembered:
    // the save refuses it, saying what it is.
    OnDisk compare(const std::string& path) const;

private:
    void release();

    int file_ = -1;
    int folder_ = -1;
    FileIdentity identity_;
    bool known_ = false;
    FileStamp stamp_;  // of the file when it was remembered, held or not
    std::size_t digest_ = 0;
};

}  // namespace fw
