#pragma once
// What the system says of a file without reading it: which file it is, its size
// and when its bytes and its entry last changed. Two stamps alike tell that the
// file was not written in between, unless it was written within the time stamps'
// resolution of the moment the first stamp was taken (see FileStamp::settled).
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <numeric>

namespace fw {

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    timespec modified{};
    timespec changed{};  // ctime: set by every write, and no program can set it back
    timespec taken{};    // when the stamp was taken, by the same clock as the file's times
    bool known = false;
    // Taken just after the program renamed the file it wrote into place.
    bool renamedHere = false;

    static FileStamp of(const struct stat& info)
    {
        FileStamp stamp;
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modified = info.st_mtim;
        stamp.changed = info.st_ctim;
        clock_gettime(CLOCK_REALTIME, &stamp.taken);
        stamp.known = true;
        return stamp;
    }

    // The same file, of the same size, with the same times.
    bool sameAs(const FileStamp& other) const
    {
        const auto equal = [](timespec a, timespec b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return known && other.known && device == other.device && inode == other.inode &&
               size == other.size && equal(modified, other.modified) &&
               equal(changed, other.changed);
    }

    // A write after the stamp was taken shows in the file's times when they were
    // then already further back than the times' resolution (see resolutionNs). A
    // file written just before may be written again within the same tick, its
    // times unchanged, and only its bytes tell.
    //
    // Of a file the program wrote and renamed into place, only the time of its
    // last write counts: the rename moved its ctime just before the stamp, but a
    // later write moves the mtime as well. Only a write whose mtime was then put
    // back within the rename's own clock tick would leave both as stamped (and not
    // even that where the system stamps a change after a queried ctime finer).
    bool settled() const { return known && unsettledForNs() < 0; }

    // How long until the stamp is settled, in nanoseconds; negative once it is.
    std::int64_t unsettledForNs() const
    {
        const std::int64_t latest =
            renamedHere ? ns(modified) : std::max(ns(modified), ns(changed));
        return latest + resolutionNs() - ns(taken);
    }

    // How far apart two writes must be for the file's times to tell them apart: the
    // file system's granularity, no finer than its times' nanoseconds show (whole
    // seconds may be FAT's two), and the tick of the clock the system stamps files by.
    std::int64_t resolutionNs() const
    {
        constexpr std::int64_t kSecond = 1'000'000'000;
        const auto granularity = [](timespec t) {
            return t.tv_nsec == 0 ? 2 * kSecond : std::gcd(std::int64_t(t.tv_nsec), kSecond);
        };
        timespec tick{};
        clock_getres(CLOCK_REALTIME_COARSE, &tick);
        return std::max(granularity(modified), granularity(changed)) + ns(tick);
    }

private:
    static std::int64_t ns(timespec t)
    {
        return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }
};

// What the file system itself says of a file now, never what a network file
// system's client cached of it (NFS, SMB and FUSE may answer a plain stat from
// attributes up to a minute old, from before a colleague's save on another
// computer): AT_STATX_FORCE_SYNC makes them ask. A system without statx answers by
// fstatat. Takes fstatat's arguments.
bool freshStatus(int folder, const char* path, int flags, struct stat& info);

}  // namespace fw
