#include "framework/core/file_systems.h"

#include <linux/magic.h>
#include <sys/statfs.h>

#include <iterator>

namespace fw {

namespace {

struct Known {
    unsigned long type;
    FileSystemKind kind;
};

constexpr FileSystemKind kLocal{true, true, true};
// A local disk whose inode numbers repeat within one device: btrfs and bcachefs
// number each subvolume's from the start, an overlay may show its layers' own.
constexpr FileSystemKind kLocalSubvolumes{true, true, false};
// A local disk whose times a program or the format may set (FAT has no change
// time of its own; NTFS and HFS+ are often driven from user space): locks are
// this computer's, times are not to be trusted.
constexpr FileSystemKind kLocalUntimed{true, false, true};
// A disk other computers share, or a file system of a program that may be one:
// neither its locks nor its times are this computer's alone, and its inode
// numbers are what its server or program says.
constexpr FileSystemKind kShared{false, false, false};

constexpr unsigned long kZfs = 0x2fc12fc1, kBcachefs = 0xca451a4e, kNtfs3 = 0x7366746e,
                        kHfsPlus = 0x482b, kCoda = 0x73757245, kGfs2 = 0x01161970,
                        kOcfs2 = 0x7461636f, kGpfs = 0x47504653, kLustre = 0x0bd00bd0;

constexpr Known kKinds[] = {
    {EXT4_SUPER_MAGIC, kLocal},  // ext2 and ext3 too
    {XFS_SUPER_MAGIC, kLocal},
    {BTRFS_SUPER_MAGIC, kLocalSubvolumes},
    {F2FS_SUPER_MAGIC, kLocal},
    {kZfs, kLocal},
    {kBcachefs, kLocalSubvolumes},
    {REISERFS_SUPER_MAGIC, kLocal},
    {NILFS_SUPER_MAGIC, kLocal},
    {TMPFS_MAGIC, kLocal},
    {RAMFS_MAGIC, kLocal},
    // A container's files: its upper layer is local.
    {OVERLAYFS_SUPER_MAGIC, kLocalSubvolumes},
    {MSDOS_SUPER_MAGIC, kLocalUntimed},
    {EXFAT_SUPER_MAGIC, kLocalUntimed},
    {kNtfs3, kLocalUntimed},
    {kHfsPlus, kLocalUntimed},
    {NFS_SUPER_MAGIC, kShared},
    {SMB_SUPER_MAGIC, kShared},
    {CIFS_SUPER_MAGIC, kShared},
    {SMB2_SUPER_MAGIC, kShared},
    {FUSE_SUPER_MAGIC, kShared},  // sshfs, ntfs-3g, gvfs...
    {V9FS_MAGIC, kShared},
    {CEPH_SUPER_MAGIC, kShared},
    {AFS_SUPER_MAGIC, kShared},
    {kCoda, kShared},
    {kGfs2, kShared},
    {kOcfs2, kShared},
    {kGpfs, kShared},
    {kLustre, kShared},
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
