// Whether the list's file changed on disk since the list read or wrote it: its
// stamp tells first, without a read; its bytes decide only where the stamp cannot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "framework/core/file_bytes.h"
#include "framework/core/file_systems.h"
#include "framework/core/safe_save.h"
#include "framework/remembered_file.h"

namespace fw {
void PrintTo(RememberedFile::OnDisk state, std::ostream* out)
{
    constexpr const char* names[] = {"AsRemembered", "Changed", "Removed"};
    *out << names[static_cast<int>(state)];
}
}  // namespace fw

namespace {

using OnDisk = fw::RememberedFile::OnDisk;

void writeFile(const std::string& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each row remembers the file holding "old\n" with `remembered` as its bytes (a
// stand-in that tells whether the bytes were read: of the same size, other than
// the file's), stamped as read just now or ten seconds after its last write.
TEST(RememberedFile, TellsAChangeByTheStampAndReadsTheBytesOnlyWhereItCannot)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/db.text").toStdString();
    const struct {
        const char* what;
        const char* remembered;
        bool settled;
        std::function<void()> change;
        OnDisk expected;
    } rows[] = {
        {"unchanged, stamped long after its last write: the stamp tells, nothing is read",
         "odd\n", true, [] {}, OnDisk::AsRemembered},
        {"unchanged, stamped just after its last write: the bytes decide", "odd\n", false, [] {},
         OnDisk::Changed},
        {"unchanged, the same bytes remembered", "old\n", false, [] {}, OnDisk::AsRemembered},
        {"as many other bytes in its place, its times put back", "old\n", true,
         [&] {
             struct stat before {};
             ::stat(file.c_str(), &before);
             std::fstream(file, std::ios::binary | std::ios::in | std::ios::out) << "new\n";
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, file.c_str(), times, 0);
         },
         OnDisk::Changed},
        {"the same bytes renamed over it", "old\n", true,
         [&] {
             writeFile(file + ".new", "old\n");
             std::rename((file + ".new").c_str(), file.c_str());
         },
         OnDisk::AsRemembered},
        {"another size", "old\n", true, [&] { writeFile(file, "longer\n"); }, OnDisk::Changed},
        {"removed", "old\n", true, [&] { std::remove(file.c_str()); }, OnDisk::Removed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        writeFile(file, "old\n");
        fw::FileStamp stamp = fw::readFileBytes(file).stamp;
        ASSERT_TRUE(stamp.known);
        stamp.taken = stamp.changed;  // at once, however long the test waited to stamp it
        if (row.settled) stamp.taken.tv_sec += 10;
        fw::RememberedFile remembered(row.remembered, stamp);
        remembered.hold(file);
        row.change();
        EXPECT_EQ(remembered.compare(file), row.expected);
    }
}

// On a file system of a kind the program does not know (a program's, a network
// disk's), times may be set or kept by someone else: the bytes decide, however long
// ago the stamp was taken.
TEST(RememberedFile, OnAFileSystemOfAnUnknownKindTheBytesDecide)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/db.text").toStdString();
    writeFile(file, "old\n");
    fw::FileStamp stamp = fw::readFileBytes(file).stamp;
    ASSERT_TRUE(stamp.known);
    stamp.taken = stamp.changed;
    stamp.taken.tv_sec += 10;
    struct Unknown {
        Unknown() { fw::setFileSystemTypeSeen(0x5357'0001); }
        ~Unknown() { fw::setFileSystemTypeSeen(0); }
    } unknown;
    // Other bytes of the same size remembered: only a read tells them apart.
    fw::RememberedFile remembered("odd\n", stamp);
    remembered.hold(file);
    EXPECT_EQ(remembered.compare(file), OnDisk::Changed);
    fw::RememberedFile same("old\n", stamp);
    same.hold(file);
    EXPECT_EQ(same.compare(file), OnDisk::AsRemembered);
}

// A file the program saved is stamped in its place, just after the rename: a later
// Save tells by its times alone that it is unchanged (the stand-in bytes are not
// read), and still tells a rewrite in place just after the save.
TEST(RememberedFile, AFileTheProgramSavedIsToldByItsStampAlone)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/db.text").toStdString();
    const struct {
        const char* what;
        std::function<void()> change;
        OnDisk expected;
    } rows[] = {
        {"unchanged", [] {}, OnDisk::AsRemembered},
        {"as many other bytes written in its place at once",
         [&] { std::fstream(file, std::ios::binary | std::ios::in | std::ios::out) << "new\n"; },
         OnDisk::Changed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fw::FileStamp stamp;
        std::string error;
        ASSERT_TRUE(fw::saveWhole(file, "old\n", &error, {}, &stamp)) << error;
        fw::RememberedFile remembered("odd\n", stamp);
        remembered.hold(file);
        row.change();
        EXPECT_EQ(remembered.compare(file), row.expected);
    }
}

}  // namespace
