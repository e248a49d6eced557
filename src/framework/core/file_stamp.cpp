/*
 * Fills a struct stat from a statx forced to ask the file system, copying device, inode, mode,
 * size and both times; other fields stay zero.
 */
#include "framework/core/file_stamp.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace fw {

bool freshStatus(int folder, const char* path, int flags, struct stat& info)
{
    struct statx fresh {};
    // Falls back to fstatat only where statx is missing or refused (ENOSYS, EPERM); any other
    // failure returns false.
    if (::statx(folder, path, flags | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh) != 0)
        return (errno == ENOSYS || errno == EPERM) && ::fstatat(folder, path, &info, flags) == 0;
    info = {};
    info.st_dev = makedev(fresh.stx_dev_major, fresh.stx_dev_minor);
    info.st_ino = fresh.stx_ino;
    info.st_mode = fresh.stx_mode;
    info.st_size = static_cast<off_t>(fresh.stx_size);
    info.st_mtim = {fresh.stx_mtime.tv_sec, fresh.stx_mtime.tv_nsec};
    info.st_ctim = {fresh.stx_ctime.tv_sec, fresh.stx_ctime.tv_nsec};
    return true;
}

}  // namespace fw
