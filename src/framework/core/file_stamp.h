#pragma once
// What the system says of a file without reading it: which file it is, its size
// and when its bytes and its entry last changed. Two stamps alike tell that the
// file was not written in between, unless it was written within the time stamps'
// resolution of the moment the first stamp was taken (see FileStamp::settled).
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace fw {

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    timespec modified{};
    timespec changed{};  // ctime: set by every write, and no program can set it back
    timespec taken{};    // when the stamp was taken, by the same clock as the file's times
    bool known = false;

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

    // A write after the stamp was taken shows in the file's times: they were then
    // already further back than the coarsest time stamps in use count (FAT's two
    // seconds; other file systems tick in whole seconds or a clock tick). A file
    // written just before may be written again within the same tick, its times
    // unchanged, and only its bytes tell.
    bool settled() const
    {
        constexpr std::int64_t kResolutionNs = 2'000'000'000;
        const auto ns = [](timespec t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
        const std::int64_t latest = std::max(ns(modified), ns(changed));
        return known && ns(taken) - latest > kResolutionNs;
    }
};

}  // namespace fw
