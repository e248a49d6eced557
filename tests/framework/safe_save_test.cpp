// The one safe save under every file the program writes: what it does to the
// target's links, mode and other names, and its rule for a read-only target.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/safe_save.h"
#include "support/file_modes.h"
#include "support/folder_names.h"
#include "support/mounted_folder.h"
#include "support/shared_folder.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t modeOf(const fs::path& file)
{
    struct stat info {};
    stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

std::size_t entriesIn(const fs::path& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
    return n;
}

fs::path madeIn(const QTemporaryDir& dir, const char* name)
{
    const fs::path folder = fs::path(dir.path().toStdString()) / name;
    fs::create_directory(folder);
    return folder;
}

// A folder on a disk and one on a FUSE mirror (whose file system makes no unnamed
// files), the mirror where it may be mounted.
struct DiskAndMirror {
    QTemporaryDir dir;
    testsupport::MountedFolder mirror =
        testsupport::MountedFolder::mirrorOf(madeIn(dir, "mirrored").string());
    std::vector<fs::path> folders{madeIn(dir, "disk")};

    DiskAndMirror()
    {
        if (mirror.mounted()) folders.push_back(mirror.path());
        else if (!mirror.mayNotMount()) ADD_FAILURE() << mirror.why();
    }
};

TEST(SafeSave, KeepsLinksAndModesAndGivesOtherHardLinksTheOldContent)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path real = folder / "real.text";
    writeFile(real, "old\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.text", folder / "link.text");
    fs::create_hard_link(real, folder / "second name.text");

    std::string error;
    ASSERT_TRUE(fw::saveWhole((folder / "link.text").string(), "new\n", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder / "link.text"));  // written through, still a link
    EXPECT_EQ(readFile(real), "new\n");
    EXPECT_EQ(modeOf(real), mode_t(0640));
    // The save makes a new file: the other name keeps the old one.
    EXPECT_EQ(readFile(folder / "second name.text"), "old\n");
    EXPECT_EQ(entriesIn(folder), 3u);  // no temporary file left

    // A first save: what the umask leaves of 0666, as for any new file.
    const mode_t mask = umask(027);
    ASSERT_TRUE(fw::saveWhole((folder / "new.text").string(), "x"));
    umask(mask);
    EXPECT_EQ(modeOf(folder / "new.text"), mode_t(0640));
}

// Any name the system allows saves, as a new file or over a file of that name, and
// leaves no other file beside it, on a disk and on a FUSE mirror (whose file system
// makes no unnamed files); a name longer than the system allows is refused with
// its reason, and nothing is written.
TEST(SafeSave, AnyNameTheSystemAllowsSaves)
{
    const DiskAndMirror places;
    const struct {
        const char* what;
        std::size_t bytes;
        bool there;
        bool saved;
    } rows[] = {
        {"250 bytes, a new file", 250, false, true},
        {"255 bytes, a new file", 255, false, true},
        {"255 bytes, over the file of that name", 255, true, true},
        {"256 bytes", 256, false, false},
    };
    for (const fs::path& folder : places.folders) {
        for (const auto& row : rows) {
            SCOPED_TRACE(folder.string() + ", " + row.what);
            const fs::path file = folder / (std::string(row.bytes - 5, 'a') + ".text");
            if (row.there) writeFile(file, "old\n");
            std::string error;
            EXPECT_EQ(fw::saveWhole(file.string(), "new\n", &error), row.saved);
            EXPECT_EQ(error, row.saved ? "" : "File name too long");
            EXPECT_EQ(readFile(file), row.saved ? "new\n" : "");
            EXPECT_EQ(entriesIn(folder), row.saved ? 1u : 0u);
            std::error_code ec;
            fs::remove(file, ec);
        }
    }
}

// While the check asks, nothing of the new file stands in the folder, on a disk and
// on a FUSE mirror (whose file system makes no unnamed files, so its file had a name
// while it was written): a question left standing, or the program killed then,
// leaves nothing behind. Its answer decides; a target changed while it asked is
// judged again, the check seeing it as it stands then.
TEST(SafeSave, NothingOfTheNewFileStandsBesideTheTargetWhileTheCheckAsks)
{
    const DiskAndMirror places;
    const struct {
        const char* what;
        std::vector<bool> answers;  // one for each time the check is asked
        bool changedWhileAsked;  // someone else saves "theirs" during the first question
        std::string inFile;
    } rows[] = {
        {"Replace", {true}, false, "new\n"},
        {"Cancel", {false}, false, "old\n"},
        {"changed while asked, then Replace", {true, true}, true, "new\n"},
        {"changed while asked, then Cancel", {true, false}, true, "theirs\n"},
    };
    for (const fs::path& folder : places.folders) {
        for (const auto& row : rows) {
            SCOPED_TRACE(folder.string() + ", " + row.what);
            const fs::path file = folder / "list.text";
            writeFile(file, "old\n");
            std::vector<std::vector<std::string>> whileAsked;
            std::vector<std::string> seen;  // the target as each question found it
            const auto check = [&](const fw::SafeSave& save) {
                whileAsked.push_back(testsupport::namesIn(folder));
                seen.push_back(readFile(save.target()));
                const std::size_t asked = whileAsked.size();
                if (row.changedWhileAsked && asked == 1) {
                    const fs::path theirs = folder / "theirs.text";
                    writeFile(theirs, "theirs\n");
                    fs::rename(theirs, file);
                }
                return asked <= row.answers.size() && row.answers[asked - 1];
            };
            std::string error;
            EXPECT_EQ(fw::saveWhole(file.string(), "new\n", &error, check),
                      row.inFile == "new\n");
            EXPECT_EQ(error, "");
            EXPECT_EQ(whileAsked, std::vector<std::vector<std::string>>(row.answers.size(),
                                                                        {"list.text"}));
            std::vector<std::string> expectSeen{"old\n"};
            if (row.changedWhileAsked) expectSeen.push_back("theirs\n");
            EXPECT_EQ(seen, expectSeen);
            EXPECT_EQ(readFile(file), row.inFile);
            EXPECT_EQ(testsupport::namesIn(folder), std::vector<std::string>{"list.text"});
        }
    }
}

// A file the user may not write is refused with the system's reason and stays as
// it is, although its folder would let a save replace it; one the user may write
// is replaced. The rule is the same under every save.
TEST(SafeSave, AReadOnlyTargetIsRefusedAndStaysAsItIs)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const struct {
        const char* name;
        fs::perms mode;
        bool saved;
    } rows[] = {
        {"read-only", fs::perms::owner_read | fs::perms::group_read, false},
        {"no permissions at all", fs::perms::none, false},
        {"writable", fs::perms::owner_read | fs::perms::owner_write, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path file = folder / "db.text";
        fs::remove(file);
        writeFile(file, "old\n");
        fs::permissions(file, row.mode);
        fs::create_symlink("db.text", folder / "to-db.text");
        for (const fs::path& target : {file, folder / "to-db.text"}) {
            std::string error;
            bool saved = false;
            {
                const testsupport::FileModesBindRoot bound;
                saved = fw::saveWhole(target.string(), "new\n", &error);
            }
            EXPECT_EQ(saved, row.saved) << target;
            EXPECT_EQ(error, row.saved ? "" : "Permission denied");
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add);
            EXPECT_EQ(readFile(file), row.saved ? "new\n" : "old\n");
            writeFile(file, "old\n");
            fs::permissions(file, row.mode);
        }
        fs::remove(folder / "to-db.text");
        EXPECT_EQ(entriesIn(folder), 1u);
    }
}

// Every look before the rename refuses what the first look refuses: a file made
// read-only, replaced by a named pipe or a folder, or a folder made unwritable while
// the file was written or while a question stood (its file changed on disk, or an
// owner the new file cannot keep) is refused in the words a save onto it as it
// now stands gets at once, asked no second time, and stays as the change left
// it. Saved by a user who is not root (root's writes ignore the modes).
TEST(SafeSave, EveryLookBeforeTheRenameRefusesWhatTheFirstRefuses)
{
    using namespace testsupport;
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0711), 0);
    const fs::path folder = fs::path(dir.path().toStdString()) / "mine";
    const fs::path file = folder / "list.text";
    const struct {
        const char* what;
        std::function<void()> change;  // made by root, the file's or the folder's owner
    } changes[] = {
        {"made read-only", [&] { ASSERT_EQ(::chmod(file.c_str(), 0440), 0); }},
        {"replaced by a named pipe",
         [&] {
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0660), 0);
         }},
        {"replaced by a folder",
         [&] {
             fs::remove(file);
             fs::create_directory(file);
         }},
        {"its folder made unwritable", [&] { ASSERT_EQ(::chmod(folder.c_str(), 0550), 0); }},
    };
    enum class Road { WhileWritten, ChangedOnDisk, OwnerNotKept };
    const struct {
        const char* what;
        Road road;
        uid_t owner;  // of the file, lab's group; the saver is the lab's member
    } roads[] = {
        {"while it was written", Road::WhileWritten, kLabMember},
        {"while the question about a changed file stood", Road::ChangedOnDisk, kLabMember},
        {"while the question about its owner stood", Road::OwnerNotKept, 0},
    };
    for (const auto& road : roads) {
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(change.what) + " " + road.what);
            fs::remove_all(folder);
            fs::create_directory(folder);
            ASSERT_EQ(::chown(folder.c_str(), kLabMember, kLabMember), 0);
            writeFile(file, "old\n");
            ASSERT_EQ(::chown(file.c_str(), road.owner, kLab), 0);
            ASSERT_EQ(::chmod(file.c_str(), 0660), 0);

            std::optional<ActingAsLabMember> member(std::in_place);
            ASSERT_TRUE(member->ok());
            // The change as another program makes it, root's for the files it owns.
            const auto changeAsRoot = [&] {
                member.reset();
                change.change();
                member.emplace();
            };
            fw::SafeSave save(file.string());
            int asked = 0;
            if (road.road != Road::WhileWritten) {
                save.setCheck([&](const fw::SafeSave& written) {
                    EXPECT_EQ(written.unkept().empty(), road.road == Road::ChangedOnDisk);
                    if (++asked == 1) changeAsRoot();
                    return true;  // Replace
                });
            }
            ASSERT_TRUE(save.open() && save.write("new\n")) << save.error();
            if (road.road == Road::WhileWritten) changeAsRoot();
            EXPECT_FALSE(save.commit());
            EXPECT_EQ(asked, road.road == Road::WhileWritten ? 0 : 1);
            fw::SafeSave first(file.string());  // a save onto it as it stands now
            EXPECT_FALSE(first.open());
            EXPECT_EQ(save.error(), first.error());
            EXPECT_EQ(save.failedStep(), first.failedStep());
            member.reset();

            // As the change left it: the old bytes, the pipe, the empty folder.
            struct stat after {};
            ASSERT_EQ(::lstat(file.c_str(), &after), 0);
            if (S_ISREG(after.st_mode)) {
                EXPECT_EQ(readFile(file), "old\n");
            } else {
                EXPECT_TRUE(S_ISFIFO(after.st_mode) || fs::is_empty(file));
            }
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{"list.text"});
        }
    }
}

// Whether a save of one path replaces the file another names: every spelling of
// the same file, a link to a file not there yet included, and nothing else.
TEST(SafeSave, TellsWhetherASaveReplacesAGivenFile)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path db = folder / "db.text";
    writeFile(db, "rows\n");
    fs::create_directory(folder / "sub");
    fs::create_symlink("db.text", folder / "link.text");
    fs::create_symlink("link.text", folder / "link to link.text");
    fs::create_symlink("sub/..", folder / "up");
    fs::create_symlink("gone.text", folder / "to gone.text");
    fs::create_symlink("loop.text", folder / "loop.text");
    fs::create_hard_link(db, folder / "second name.text");
    writeFile(folder / "other.text", "rows\n");
    const struct {
        const char* what;
        fs::path path;
        fs::path file;
        bool replaces;
    } rows[] = {
        {"the same path", db, db, true},
        {"dots", folder / "sub" / ".." / "." / "db.text", db, true},
        {"a link", folder / "link.text", db, true},
        {"a link to a link", folder / "link to link.text", db, true},
        {"the file named through a link", db, folder / "link.text", true},
        {"a linked folder", folder / "up" / "db.text", db, true},
        {"a link to a file not there yet", folder / "to gone.text", folder / "gone.text", true},
        {"another hard link", folder / "second name.text", db, false},
        {"another file of the same bytes", folder / "other.text", db, false},
        {"a link that loops", folder / "loop.text", db, false},
        {"no file", db, fs::path(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fw::savesOver(row.path.string(), row.file.string()), row.replaces);
    }
    // A relative path counts from the working folder.
    const fs::path relative = fs::relative(db, fs::current_path());
    EXPECT_TRUE(fw::savesOver(relative.string(), db.string()));
}

// The file known by its identity, taken before its folder was renamed: a save
// through the new path replaces it, by the entry it has in its folder (also once
// another file was put in its place); another name for the same file (a hard link,
// also of the same name in another folder) does not.
TEST(SafeSave, TellsWhetherASaveReplacesAFileKnownByItsIdentity)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    fs::create_directory(folder / "work");
    fs::create_directory(folder / "other");
    writeFile(folder / "work" / "db.text", "rows\n");
    const fw::FileIdentity db = fw::identityOf((folder / "work" / "db.text").string());
    ASSERT_TRUE(db.known());
    fs::rename(folder / "work", folder / "work2");
    fs::create_hard_link(folder / "work2" / "db.text", folder / "work2" / "second name.text");
    fs::create_hard_link(folder / "work2" / "db.text", folder / "other" / "db.text");
    fs::create_symlink("work2", folder / "link");
    writeFile(folder / "work2" / "new.text", "rows\n");
    const fw::FileIdentity replaced = fw::identityOf((folder / "work2" / "new.text").string());
    writeFile(folder / "work2" / "new.text.tmp", "rows\n");
    fs::rename(folder / "work2" / "new.text.tmp", folder / "work2" / "new.text");
    const struct {
        const char* what;
        fs::path path;
        const fw::FileIdentity& file;
        bool replaces;
    } rows[] = {
        {"its folder renamed", folder / "work2" / "db.text", db, true},
        {"through a link to the renamed folder", folder / "link" / "db.text", db, true},
        {"its old path", folder / "work" / "db.text", db, false},
        {"a hard link in its folder", folder / "work2" / "second name.text", db, false},
        {"a hard link of its name in another folder", folder / "other" / "db.text", db, false},
        {"a file put in its place", folder / "work2" / "new.text", replaced, true},
        {"no file known", folder / "work2" / "db.text", fw::FileIdentity{}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fw::savesOver(row.path.string(), row.file), row.replaces);
    }
    EXPECT_FALSE(fw::identityOf((folder / "work" / "db.text").string()).known());
}

}  // namespace
