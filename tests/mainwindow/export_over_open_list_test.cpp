// The exports never write over the open oligo list's own file, however its path
// is spelt or reaches it (its folder renamed, a bind mount); every other file takes
// them as before.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "checks_fixture.h"
#include "support/run_events.h"
#include "support/shared_folder.h"

namespace checkstest {
namespace {

const char* const kExports[] = {
    "Export_OligoListForAmplify",       "Export_OligoListForAmplify3",
    "File_ExportSuitableOligos",        "Export_SuitablePrimersForAmplify",
    "Export_SuitablePrimersForAmplify3",
};

const char* const kSpared = " is the open oligo list, which an export never replaces. "
                            "The file on disk was not changed.";

struct ExportOverOpenListTest : ChecksTest {
    // Opens the list's file `name` and checks a template that lists one of its
    // oligos, so the suitable-oligo exports have rows to write; answers the file.
    std::string openListWithASuitableOligo(const char* name)
    {
        const std::string t = randomTemplate(200);
        rows = line("1", "fw", cut(t, 21, 40).c_str(), "good") +
               line("2", "none", "GGGGGGGGGGGGGGGGGG");
        const std::string db = write(name, rows);
        open(db);
        templateField().setText(QString::fromStdString(t));
        check();
        EXPECT_EQ(suitable().ListCount(), 1);
        return db;
    }
    QByteArray rows;
};

TEST_F(ExportOverOpenListTest, AnExportNeverReplacesTheOpenListsOwnFile)
{
    const std::string db = openListWithASuitableOligo("db.text");

    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir("sub"));
    ASSERT_EQ(symlink("db.text", path("link.text").c_str()), 0);
    ASSERT_EQ(symlink(".", path("here").c_str()), 0);
    const std::string spared = "\u201Cdb.text\u201D" + std::string(kSpared);
    const struct {
        const char* what;
        std::string target;
        std::string message;
    } spellings[] = {
        {"its own path", db, spared},
        {"relative to the working folder",
         QDir::current().relativeFilePath(dir.path()).toStdString() + "/db.text", spared},
        {"through a folder and back", path("sub/../db.text"), spared},
        {"through a link to its folder", path("here/db.text"), spared},
        {"a link to it", path("link.text"),
         "\u201Clink.text\u201D leads to the open oligo list \u201Cdb.text\u201D, which an "
         "export never replaces. The file on disk was not changed."},
    };
    for (const char* command : kExports) {
        for (const auto& s : spellings) {
            SCOPED_TRACE(std::string(command) + ", " + s.what);
            dialogs.shown.clear();
            dialogs.files.push_back(s.target);
            window().runMenuHandler(command);
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{s.message});
            EXPECT_EQ(read(db), rows);
        }
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("link.text"))).isSymLink());
    EXPECT_EQ(window().windowTitle(), "db.text");
    EXPECT_FALSE(window().OligoListChanged());

    // Any other file takes the export, a hard link to the list's file too: the
    // export is a new file under that name, and the list's file keeps its rows.
    for (const char* command : kExports) {
        SCOPED_TRACE(command);
        const std::string other = path((std::string(command) + ".text").c_str());
        const std::string hardLink = path((std::string(command) + ".hard").c_str());
        ASSERT_EQ(link(db.c_str(), hardLink.c_str()), 0);
        for (const std::string& target : {other, hardLink}) {
            dialogs.shown.clear();
            dialogs.files.push_back(target);
            window().runMenuHandler(command);
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
            EXPECT_NE(read(target), "<missing>");
            EXPECT_NE(read(target), rows);
        }
        EXPECT_EQ(read(db), rows);
    }
}

// The list's file deleted outside the program: a file made afterwards is no file
// of the list's, even where the system gives it the deleted file's inode, and takes
// every export; the list's own path stays refused.
TEST_F(ExportOverOpenListTest, AFileMadeAfterTheListsFileWasDeletedTakesExports)
{
    const auto inodeOf = [](const std::string& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    // Files `stem`0, `stem`1 ... made until one has `inode`; the last one made.
    const auto makeFilesUntil = [&](const std::string& stem, ino_t inode) {
        constexpr int kMostFiles = 1000;
        std::string file;
        for (int n = 0; n < kMostFiles; ++n) {
            file = write((stem + std::to_string(n) + ".txt").c_str(), "x");
            if (inodeOf(file) == inode) break;
        }
        return file;
    };
    // Whether this file system gives a freed inode to a new file soon at all.
    const std::string probe = write("probe", "x");
    const ino_t freed = inodeOf(probe);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(probe)));
    if (inodeOf(makeFilesUntil("probe", freed)) != freed)
        GTEST_SKIP() << "this file system gave no new file a freed inode";

    const std::string db = openListWithASuitableOligo("db.text");
    const ino_t listInode = inodeOf(db);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(db)));
    const std::string made = makeFilesUntil("s", listInode);
    for (const char* command : kExports) {
        SCOPED_TRACE(command);
        dialogs.shown.clear();
        dialogs.files.push_back(made);
        window().runMenuHandler(command);
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
        EXPECT_NE(read(made), "x");
    }
    dialogs.shown.clear();
    dialogs.files.push_back(db);
    window().runMenuHandler("Export_OligoListForAmplify");
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"\u201Cdb.text\u201D is the open oligo list, which an "
                                       "export never replaces. No file was written."});
    EXPECT_EQ(read(db), "<missing>");
}

// A folder seen at a second place through a bind mount, made in a mount namespace of
// its own so that nothing outside the test sees it: the mount is reached through
// the namespace's root in /proc. Empty where this system lets no such namespace be
// made, with the reason in `why`.
class BindMount {
public:
    BindMount(const std::string& folder, const std::string& at)
    {
        holder_.setProcessChannelMode(QProcess::MergedChannels);
        holder_.start(QStringLiteral("unshare"),
                      {QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                       QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$0\" \"$1\" && echo mounted && exec cat"),
                       QString::fromStdString(folder), QString::fromStdString(at)});
        fw::RunEventsUntil(
            [&] { return holder_.canReadLine() || holder_.state() == QProcess::NotRunning; },
            10000);
        const QByteArray said = holder_.readAll();
        if (said == "mounted\n")
            seen_ = "/proc/" + std::to_string(holder_.processId()) + "/root" + at;
        else
            why = "no bind mount can be made here: " +
                  (said.isEmpty() ? holder_.errorString().toStdString() : said.toStdString());
    }
    ~BindMount()
    {
        holder_.closeWriteChannel();  // its cat ends, and the namespace with it
        if (!holder_.waitForFinished(10000)) holder_.kill();
    }
    // The mount's path as this process reaches it; empty for none.
    const std::string& seen() const { return seen_; }
    std::string why;

private:
    QProcess holder_;
    std::string seen_;
};

TEST_F(ExportOverOpenListTest, AnExportNeverReplacesTheListsFileThroughAnotherFolder)
{
    QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir("work"));
    ASSERT_TRUE(folder.mkdir("mnt"));
    const std::string opened = openListWithASuitableOligo("work/db.text");
    // The list's folder renamed while the list is open: the list still names the
    // old path, where no file is now.
    ASSERT_TRUE(folder.rename("work", "work2"));
    const std::string db = path("work2/db.text");
    const BindMount mount(path("work2"), path("mnt"));
    std::vector<std::pair<std::string, std::string>> targets = {{"its folder renamed", db}};
    if (!mount.seen().empty())
        targets.emplace_back("a bind mount of its folder", mount.seen() + "/db.text");

    const std::string spared = "\u201Cdb.text\u201D" + std::string(kSpared);
    for (const char* command : kExports) {
        for (const auto& [what, target] : targets) {
            SCOPED_TRACE(std::string(command) + ", " + what);
            dialogs.shown.clear();
            dialogs.files.push_back(target);
            window().runMenuHandler(command);
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{spared});
            EXPECT_EQ(read(db), rows);
        }
    }
    EXPECT_EQ(window().windowTitle(), "db.text");
    EXPECT_FALSE(window().OligoListChanged());

    // Saved as a file in another folder, the list is known by the file it saved.
    ASSERT_TRUE(folder.mkdir("saved"));
    dialogs.files.push_back(path("saved/db.text"));
    window().runMenuHandler("File_SaveOligoListAs");
    ASSERT_TRUE(folder.rename("saved", "saved2"));
    const QByteArray saved = read(path("saved2/db.text"));
    ASSERT_NE(saved, "<missing>");
    dialogs.shown.clear();
    dialogs.files.push_back(path("saved2/db.text"));
    window().runMenuHandler("Export_OligoListForAmplify");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{spared});
    EXPECT_EQ(read(path("saved2/db.text")), saved);
    EXPECT_EQ(read(opened), "<missing>");
    if (mount.seen().empty()) GTEST_SKIP() << mount.why;
}

// An export by a member of the lab over a file of the lab's shared folder, which a
// new file could not keep as root's: it asks first (Replace or Cancel, Cancel the
// default); Cancel leaves the file as it was, Replace writes it, still the lab's.
TEST_F(ExportOverOpenListTest, AnExportOverASharedFileAsksBeforeItChangesHands)
{
    using namespace testsupport;
    openListWithASuitableOligo("db.text");
    const SharedFolder shared("export.txt", "old\n");
    const std::string question = "\u201C" "export.txt\u201D would not stay as others may share "
                                 "it: a new file in its place would not keep its owner "
                                 "\u201Croot\u201D.";
    for (const fw::DialogAnswer answer : {fw::DialogAnswer::Cancel, fw::DialogAnswer::Action}) {
        const bool replace = answer == fw::DialogAnswer::Action;
        SCOPED_TRACE(replace ? "Replace" : "Cancel");
        shared.put("old\n");
        dialogs.shown.clear();
        dialogs.files = {shared.file.string()};
        dialogs.answers = {answer};
        {
            const ActingAsLabMember member;
            ASSERT_TRUE(member.ok());
            window().runMenuHandler("File_ExportSuitableOligos");
        }
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{question});
        EXPECT_TRUE(dialogs.shown.back().dialog.cancelIsDefault);
        EXPECT_EQ(read(shared.file.string()) == "old\n", !replace);
        EXPECT_EQ(ownersOf(shared.file), (FileOwners{replace ? kLabMember : 0, kLab, 0660}));
        EXPECT_EQ(shared.entries(), std::vector<std::string>{"export.txt"});
    }
}

// A member of the lab, umask 022, saves the list as a new file in the lab's shared
// folder (set-group-ID, a default access-control list giving the lab rw) and
// exports to a new file there: each is made as any new file there is, the lab's to
// write and no one else's to read, as one the member made with touch.
TEST_F(ExportOverOpenListTest, ALabMembersNewFilesAreSharedAsTheFolderSays)
{
    using namespace testsupport;
    openListWithASuitableOligo("db.text");
    const SharedFolder shared("touched.txt", "");
    std::filesystem::remove(shared.file);
    ASSERT_EQ(::chmod(shared.folder.c_str(), 02770), 0);
    const char* const labsDefault = "u::rwx,g::rwx,g:4302:rwx,m::rwx,o::---";
    if (!setAccessList(shared.folder, labsDefault, ACL_TYPE_DEFAULT))
        GTEST_SKIP() << "the file system of " << shared.folder
                     << " holds no access-control list: " << std::strerror(errno);
    GlobalPreferences::prefs.reset();  // the settings' own folder is root's alone
    const mode_t umask = ::umask(022);
    {
        const ActingAsLabMember member;
        ASSERT_TRUE(member.ok());
        const int touched = ::open(shared.file.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
        ASSERT_GE(touched, 0) << std::strerror(errno);
        ::close(touched);
        for (const char* command : {"File_SaveOligoListAs", "File_ExportSuitableOligos"}) {
            SCOPED_TRACE(command);
            const std::filesystem::path made = shared.folder / (std::string(command) + ".txt");
            dialogs.shown.clear();
            dialogs.files = {made.string()};
            window().runMenuHandler(command);
            EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
            EXPECT_EQ(ownersOf(made), ownersOf(shared.file));
            EXPECT_EQ(accessListOf(made), accessListOf(shared.file));
        }
    }
    ::umask(umask);
    EXPECT_EQ(ownersOf(shared.file), (FileOwners{kLabMember, kLab, 0660}));
    EXPECT_EQ(accessListOf(shared.file), "u::rw-,g::rwx,g:4302:rwx,m::rw-,o::---");
}

}  // namespace
}  // namespace checkstest
