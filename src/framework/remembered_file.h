#pragma once
// A file as the program last read or wrote it, to learn before it writes there
// again whether anyone else wrote there since, and to know that very file however a
// path reaches it. It holds the file and its folder open (read-only, closed with
// it): while a file is open the system gives its identity (device and inode) to no
// other file, so a file made after it was deleted is never taken for it.
#include <QByteArray>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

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
    // A file's bytes as read or written; hold names the file.
    explicit RememberedFile(std::string_view bytes);
    // The file a save of `path` replaces, as holding `bytes` (just written to it).
    RememberedFile(const std::string& path, std::string_view bytes);
    ~RememberedFile();
    RememberedFile(RememberedFile&& other) noexcept;
    RememberedFile& operator=(RememberedFile&& other) noexcept;
    RememberedFile(const RememberedFile&) = delete;
    RememberedFile& operator=(const RememberedFile&) = delete;

    // The bytes are those of the file a save of `path` replaces, which is held from
    // now on. (A file read long before, its rows not yet taken, holds nothing
    // meanwhile; should another file have taken its place since, compare finds
    // other bytes there.)
    void hold(const std::string& path);

    // Anything remembered.
    bool known() const { return known_; }
    // The file itself and its folder entry; unknown when the file could not be held
    // open. Valid for as long as this lives.
    const FileIdentity& identity() const { return identity_; }

    // The file a save of `path` would replace, against the remembered bytes. Its
    // size and then its bytes decide: a time or an identity cannot (a write within
    // the clock's tick leaves the time as it was, a copy may keep the old time, and
    // a program that writes a new file and renames it over the old one gives it
    // another identity with the same bytes). A file that can no longer be read is
    // judged by its identity, size and time. Something that is no regular file
    // counts as remembered: the save refuses it, saying what it is.
    OnDisk compare(const std::string& path) const;

private:
    void release();

    int file_ = -1;
    int folder_ = -1;
    FileIdentity identity_;
    bool known_ = false;
    std::uint64_t device_ = 0;  // of the file when it was remembered, held or not
    std::uint64_t inode_ = 0;
    std::int64_t size_ = 0;
    timespec modified_{};
    QByteArray digest_;
};

}  // namespace fw
