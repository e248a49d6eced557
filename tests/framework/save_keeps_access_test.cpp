// A save keeps who may read and write the file it replaces: saved by a member of
// a lab's group in the lab's shared folder, and by root over another user's file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "framework/core/safe_save.h"
#include "support/shared_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr const char* kListed = "u::rw-,u:4303:rw-,g::rw-,m::rw-,o::---";

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shared file with an entry for another user in its access-control list and
// an attribute of its own; skipped, saying why, where the file system has neither.
void listAndMark(const fs::path& file)
{
    if (!setAccessList(file, kListed))
        GTEST_SKIP() << "the file system of " << file << " holds no access-control list: "
                     << std::strerror(errno);
    if (::setxattr(file.c_str(), "user.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the file system of " << file << " holds no user attributes: "
                     << std::strerror(errno);
}

struct MembersSave {
    bool saved = false;
    std::string error;
    std::optional<std::string> asked;  // what the check was shown, when it was asked
};

// Saves "new\n" over `file` as the lab's member, in a child process that takes the
// member's ids and groups as a user's own program has them. `answer`: the check's
// answer; none, no check.
MembersSave saveAsLabMember(const fs::path& file, std::optional<bool> answer)
{
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const gid_t lab[] = {kLab};
        if (::setgroups(1, lab) != 0 || ::setresgid(kLabMember, kLabMember, kLabMember) != 0 ||
            ::setresuid(kLabMember, kLabMember, kLabMember) != 0)
            ::_exit(2);
        bool checked = false;
        std::string unkept;
        fw::SafeSave::Check check;
        if (answer) {
            check = [&](const fw::SafeSave& save) {
                checked = true;
                for (const std::string& words : save.unkept()) unkept.append(words).append(";");
                return *answer;
            };
        }
        std::string error;
        const bool saved = fw::saveWhole(file.string(), "new\n", &error, check);
        std::string report(saved ? "1\n" : "0\n");
        report.append(error).append(checked ? "\n+" : "\n-").append(unkept);
        const bool sent = ::write(out[1], report.data(), report.size()) == ssize_t(report.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(out[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's status " << status;
    MembersSave result;
    std::istringstream lines(report);
    std::string flag, asked;
    std::getline(lines, flag);
    std::getline(lines, result.error);
    std::getline(lines, asked);
    result.saved = flag == "1";
    if (!asked.empty() && asked[0] == '+') result.asked = asked.substr(1);
    return result;
}

// The member may give the new file the lab's group, the file's mode, its
// access-control list and its attribute, but not root's ownership: the save asks,
// naming that; Replace keeps all the rest, Cancel and a save with no one to ask
// leave the file as it was, with no temporary file left.
TEST(SaveKeepsAccess, ALabMembersSaveInTheSharedFolderKeepsItShared)
{
    const SharedFolder shared("oligos.txt", "old\n");
    listAndMark(shared.file);
    if (IsSkipped()) return;
    const struct {
        const char* what;
        std::optional<bool> answer;
        bool saved;
        std::string error;
        uid_t owner;
    } rows[] = {
        {"Replace", true, true, "", kLabMember},
        {"Cancel", false, false, "", 0},
        {"no one to ask", std::nullopt, false,
         "a new file in its place would not keep its owner \u201Croot\u201D", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        shared.put("old\n");
        listAndMark(shared.file);
        const MembersSave save = saveAsLabMember(shared.file, row.answer);
        EXPECT_EQ(save.saved, row.saved);
        EXPECT_EQ(save.error, row.error);
        if (row.answer) {
            EXPECT_EQ(save.asked, "its owner \u201Croot\u201D;");
        }
        EXPECT_EQ(readFile(shared.file), row.saved ? "new\n" : "old\n");
        EXPECT_EQ(ownersOf(shared.file), (FileOwners{row.owner, kLab, 0660}));
        EXPECT_EQ(accessListOf(shared.file), kListed);
        EXPECT_EQ(attributeOf(shared.file, "user.note"), "kept");
        EXPECT_EQ(shared.entries(), std::vector<std::string>{"oligos.txt"});
    }
}

// Root keeps every owner, and a new file made in a folder with a default
// access-control list does not take that list when the old file had none: neither
// file gains nor loses a reader.
TEST(SaveKeepsAccess, RootsSaveKeepsTheOwnerAndTheListAsTheyWere)
{
    const SharedFolder shared("oligos.txt", "old\n");
    listAndMark(shared.file);
    if (IsSkipped()) return;
    ASSERT_EQ(::chown(shared.file.c_str(), kOtherUser, kLab), 0);
    const fs::path plain = shared.folder / "plain.txt";
    std::ofstream(plain) << "old\n";
    ASSERT_EQ(::chmod(plain.c_str(), 0640), 0);
    ASSERT_TRUE(setAccessList(shared.folder, "u::rwx,u:4303:rwx,g::rwx,m::rwx,o::---",
                              ACL_TYPE_DEFAULT));
    const struct {
        const char* what;
        fs::path file;
        FileOwners owners;
        std::string list;
    } rows[] = {
        {"another user's listed file", shared.file, {kOtherUser, kLab, 0660}, kListed},
        {"root's file of no list", plain, {0, 0, 0640}, "u::rw-,g::r--,o::---"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string error;
        ASSERT_TRUE(fw::saveWhole(row.file.string(), "new\n", &error)) << error;
        EXPECT_EQ(readFile(row.file), "new\n");
        EXPECT_EQ(ownersOf(row.file), row.owners);
        EXPECT_EQ(accessListOf(row.file), row.list);
    }
    EXPECT_EQ(attributeOf(shared.file, "user.note"), "kept");
}

// A new file in a folder with a default access-control list (the lab's rw) is made
// as any new file there, umask 022 or not: as a file made there with 0666, also
// when the file it was to replace went while it was being written.
TEST(SaveKeepsAccess, ANewFileIsMadeAsAnyNewFileInItsFolder)
{
    const SharedFolder shared("touched.txt", "");
    std::filesystem::remove(shared.file);
    const char* const labsDefault = "u::rwx,g::rwx,g:4302:rwx,m::rwx,o::---";
    if (!setAccessList(shared.folder, labsDefault, ACL_TYPE_DEFAULT))
        GTEST_SKIP() << "the file system of " << shared.folder
                     << " holds no access-control list: " << std::strerror(errno);
    const mode_t umask = ::umask(022);
    const int touched = ::open(shared.file.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    ASSERT_GE(touched, 0) << std::strerror(errno);
    ::close(touched);
    for (const bool wasThere : {false, true}) {
        SCOPED_TRACE(wasThere ? "the file it replaced went meanwhile" : "a new name");
        const fs::path made = shared.folder / "made.txt";
        if (wasThere) std::ofstream(made) << "old\n";
        fw::SafeSave save(made.string());
        ASSERT_TRUE(save.open()) << save.error();
        fs::remove(made);
        ASSERT_TRUE(save.write("new\n") && save.commit()) << save.error();
        EXPECT_EQ(readFile(made), "new\n");
        EXPECT_EQ(ownersOf(made), ownersOf(shared.file));
        EXPECT_EQ(accessListOf(made), accessListOf(shared.file));
        EXPECT_EQ(shared.entries().size(), 2u);  // no temporary or other file left
    }
    ::umask(umask);
    EXPECT_EQ(accessListOf(shared.file), "u::rw-,g::rwx,g:4302:rwx,m::rw-,o::---");
}

}  // namespace
