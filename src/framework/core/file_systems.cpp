#include "framework/core/file_systems.h"

#include <linux/magic.h>
#include <sys/statfs.h>

#include <iterator>

namespace fw {

namespace {

struct Known {
    unsigned long type;
    const char* names;  // as the mount table names it, each followed by a space
    FileSystemKind kind;
};

constexpr FileSystemKind kLocal{true, true, true, true};
// A local disk whose inode numbers repeat within one device: btrfs and bcachefs
// number each subvolume's from the start.
constexpr FileSystemKind kLocalSubvolumes{true, true, false, true};
// An overlay shows its layers' files, and may show their own inode numbers.
constexpr FileSystemKind kOverlay{true, true, false, false};
// A local disk whose times a program or the format may set (FAT has no change
// time of its own; NTFS and HFS+ are often driven from user space): locks are
// this computer's, times are not to be trusted.
constexpr FileSystemKind kLocalUntimed{true, false, true, true};
// A disk other computers share, or a file system of a program that may be one:
// neither its locks nor its times are this computer's alone, and its inode
// numbers are what its server or program says.
constexpr FileSystemKind kShared{false, false, false};

constexpr unsigned long kZfs = 0x2fc12fc1, kBcachefs = 0xca451a4e, kNtfs3 = 0x7366746e,
                        kHfsPlus = 0x482b, kCoda = 0x73757245, kGfs2 = 0x01161970,
                        kOcfs2 = 0x7461636f, kGpfs = 0x47504653, kLustre = 0x0bd00bd0;

constexpr Known kKinds[] = {
    {EXT4_SUPER_MAGIC, "ext4 ext3 ext2 ", kLocal},
    {XFS_SUPER_MAGIC, "xfs ", kLocal},
    {BTRFS_SUPER_MAGIC, "btrfs ", kLocalSubvolumes},
    {F2FS_SUPER_MAGIC, "f2fs ", kLocal},
    {kZfs, "zfs ", kLocal},
    {kBcachefs, "bcachefs ", kLocalSubvolumes},
    {REISERFS_SUPER_MAGIC, "reiserfs ", kLocal},
    {NILFS_SUPER_MAGIC, "nilfs2 ", kLocal},
    {TMPFS_MAGIC, "tmpfs ", kLocal},
    {RAMFS_MAGIC, "ramfs ", kLocal},
    // A container's files: its upper layer is local.
    {OVERLAYFS_SUPER_MAGIC, "overlay ", kOverlay},
    {MSDOS_SUPER_MAGIC, "vfat msdos ", kLocalUntimed},
    {EXFAT_SUPER_MAGIC, "exfat ", kLocalUntimed},
    {kNtfs3, "ntfs3 ", kLocalUntimed},
    {kHfsPlus, "hfsplus ", kLocalUntimed},
    {NFS_SUPER_MAGIC, "", kShared},
    {SMB_SUPER_MAGIC, "", kShared},
    {CIFS_SUPER_MAGIC, "", kShared},
    {SMB2_SUPER_MAGIC, "", kShared},
    {FUSE_SUPER_MAGIC, "", kShared},  // sshfs, ntfs-3g, gvfs...
    {V9FS_MAGIC, "", kShared},
    {CEPH_SUPER_MAGIC, "", kShared},
    {AFS_SUPER_MAGIC, "", kShared},
    {kCoda, "", kShared},
    {kGfs2, "", kShared},
    {kOcfs2, "", kShared},
    {kGpfs, "", kShared},
    {kLustre, "", kShared},
};

unsigned long typeSeen = 0;

unsigned long typeOf(const struct statfs& system)
{
    return typeSeen != 0 ? typeSeen : static_cast<unsigned long>(system.f_type);
}

}  // namespace

void setFileSystemTypeSeen(unsigned long type) { typeSeen = type; }

FileSystemKind fileSystemKind(unsigned long type)
{
    for (const Known& known : kKinds)
        if (known.type == type) return known.kind;
    return {};
}

FileSystemKind fileSystemNamed(std::string_view type)
{
    const auto named = [&](std::string_view names) {
        for (std::size_t at = 0, end; (end = names.find(' ', at)) != names.npos; at = end + 1)
            if (names.substr(at, end - at) == type) return true;
        return false;
    };
    // Only a local disk is known by its name: any other is taken as one that may be shared.
    for (const Known& known : kKinds)
        if (!type.empty() && named(known.names)) return known.kind;
    return {};
}

FileSystemKind fileSystemOf(int fd)
{
    struct statfs system {};
    return ::fstatfs(fd, &system) == 0 ? fileSystemKind(typeOf(system)) : FileSystemKind{};
}

FileSystemKind fileSystemAt(const char* path)
{
    struct statfs system {};
    return ::statfs(path, &system) == 0 ? fileSystemKind(typeOf(system)) : FileSystemKind{};
}

}  // namespace fw
