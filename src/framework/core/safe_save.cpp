#include "framework/core/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "framework/core/dialogs.h"
#include "framework/core/file_access.h"
#include "framework/core/file_bytes.h"

namespace fw {

namespace fs = std::filesystem;

namespace {

// The file a symbolic link finally names (the path itself when it is no link), so a
// save replaces the file the link stands for and the link stays. A relative link
// counts from the link's folder.
std::string followLinks(fs::path path)
{
    constexpr int kMostLinks = 40;  // the system's own limit on links in one path
    std::error_code ec;
    for (int hops = 0; hops < kMostLinks && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path.string();
}

fs::path folderOf(const std::string& file)
{
    const fs::path path(file);
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void syncFolderOf(const std::string& file)
{
    const fs::path folder = folderOf(file);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Waits, where a file's last write is not yet a time stamps' tick behind, until it
// is, so that a stamp taken then tells any later write by the times alone (see
// FileStamp::settled). A file system of coarse times is not waited for.
void waitUntilSettled(const FileStamp& stamp)
{
    constexpr std::int64_t kLongestWaitNs = 50'000'000;
    const std::int64_t wait = stamp.unsettledForNs() + 1;
    if (!stamp.known || wait <= 0 || wait > kLongestWaitNs) return;
    const timespec pause{0, static_cast<long>(wait)};
    ::nanosleep(&pause, nullptr);
}

// The file written, while it is still the saver's alone: the stamp taken once it
// is in place then tells a later Save by the times alone that nothing changed. (A
// file system of coarse times is not waited for: its file is read back instead.)
void waitOutLastWrite(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) return;
    FileStamp stamp = FileStamp::of(info);
    stamp.renamedHere = true;
    waitUntilSettled(stamp);
}

// The target as the file system says it stands now, from the opened file (which a
// network file system looks up afresh); unknown when there is none.
FileStamp targetNow(const std::string& target)
{
    struct stat info {};
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    bool there = false;
    if (fd >= 0) {
        there = freshStatus(fd, "", AT_EMPTY_PATH, info);
        ::close(fd);
    } else {
        there = freshStatus(AT_FDCWD, target.c_str(), 0, info);  // a file the saver may not read
    }
    return there ? FileStamp::of(info) : FileStamp();
}

// The target as the check is about to see it, taken once a write just before is a
// tick behind, so that any write after it shows in its times.
FileStamp targetSettled(const std::string& target)
{
    FileStamp stamp = targetNow(target);
    if (stamp.settled()) return stamp;
    waitUntilSettled(stamp);
    return targetNow(target);
}

bool sameTarget(const FileStamp& seen, const FileStamp& now)
{
    return seen.known ? seen.sameAs(now) : !now.known;
}

}  // namespace

SafeSave::SafeSave(std::string path) : path_(std::move(path)) {}

SafeSave::~SafeSave() { cancel(); }

bool SafeSave::fail(Step step, int errorNumber)
{
    return fail(step, std::strerror(errorNumber != 0 ? errorNumber : EIO));
}

bool SafeSave::fail(Step step, std::string reason)
{
    if (failedStep_ == Step::None) {
        failedStep_ = step;
        error_ = std::move(reason);
    }
    cancel();
    return false;
}

bool SafeSave::mayReplaceTarget()
{
    if (failed()) return false;
    if (std::string refused = saveTargetError(target_); !refused.empty())
        return fail(Step::Target, std::move(refused));
    // The folder would let the file be replaced, but a file the user made read-only
    // is meant to stay as it is. (The effective ids count, as for a real write.)
    if (::access(target_.c_str(), F_OK) == 0 &&
        ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(Step::Target, errno);
    // A folder that takes no new file: no file can be made beside the target, nor
    // renamed over it.
    const fs::path folder = folderOf(target_);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return fail(Step::Temporary, errno);
    if (!S_ISDIR(info.st_mode)) return fail(Step::Temporary, ENOTDIR);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return fail(Step::Temporary, errno);
    return true;
}

bool SafeSave::open()
{
    if (failed()) return false;
    if (path_.empty()) return fail(Step::Temporary, ENOENT);
    target_ = followLinks(path_);
    if (!mayReplaceTarget()) return false;
    const fs::path folder = folderOf(target_);
    // A name longer than the folder takes is refused before anything is written.
    const long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longestName > 0 && fs::path(target_).filename().string().size() > std::size_t(longestName))
        return fail(Step::Temporary, ENAMETOOLONG);
    // A new file gets what the system gives any new file there (the umask, or the
    // folder's default access-control list), as a file made by any other program
    // would. One that replaces a file is the saver's alone until it takes that
    // file's access, so the bytes of a private file are not shown meanwhile.
    madeAsNew_ = access(target_.c_str(), F_OK) != 0;
    if (!temporary_.open(folder.string(), madeAsNew_ ? 0666 : 0600))
        return fail(Step::Temporary, errno);
    return true;
}

bool SafeSave::write(std::string_view bytes)
{
    if (failed() || temporary_.fd() < 0) return false;
    if (!temporary_.write(bytes)) return fail(Step::Write, errno);
    return true;
}

bool SafeSave::readyToPlace()
{
    const int fd = temporary_.fd();
    // Taken as the target stands now, just before the file takes its place.
    AccessTaken access = takeAccessOf(target_, fd, madeAsNew_);
    if (access.error != 0) return fail(Step::Temporary, access.error);
    unkept_ = std::move(access.unkept);
    // A file system that cannot sync (EINVAL) or is read-only has nothing to flush.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(Step::Write, errno);
    waitOutLastWrite(fd);
    return true;
}

bool SafeSave::commit()
{
    // Looked at again before the file takes the target's access: what took the
    // target's place while the file was written has none to give.
    if (failed() || temporary_.fd() < 0 || !mayReplaceTarget() || !readyToPlace()) return false;
    if (!check_) {
        // No one to ask: a shared file is not taken from the others unasked.
        if (!unkept_.empty())
            return fail(Step::Target,
                        "a new file in its place would not keep " + joinedUnkept(unkept_));
        return place();
    }
    // While the check may ask, the file has no name: a question left standing, a
    // crash or a kill leaves nothing of it beside the target. It is named once
    // the check allows it, and the target compared with what the check saw just
    // before the rename, so that nothing but the rename follows that compare; a
    // target changed meanwhile is judged again.
    constexpr int kMostRounds = 5;  // a file rewritten without end is left as it is
    for (int round = 0; round < kMostRounds; ++round) {
        // What took the target's place or changed its access since the last look
        // (during a question, say) is refused as the first look would refuse it,
        // before anyone is asked about it.
        if (!mayReplaceTarget()) return false;
        if (!temporary_.unname()) return fail(Step::Temporary, errno);
        const FileStamp seen = targetSettled(target_);
        if (!check_(*this)) return fail(Step::Cancelled, std::string());
        const int written = temporary_.fd();
        if (!temporary_.name()) return fail(Step::Temporary, errno);
        if (temporary_.fd() != written) {
            // Copied into a new file (see TemporaryFile::name): it takes the access
            // and the sync the first one had, and what it cannot keep was asked.
            const std::vector<std::string> asked = unkept_;
            if (!readyToPlace()) return false;
            if (unkept_ != asked) continue;
        }
        if (sameTarget(seen, targetNow(target_))) return place();
    }
    return fail(Step::Target, "it was changed again and again while it was being saved");
}

bool SafeSave::place()
{
    // The last look, just before the rename: what changed since is refused in the
    // first look's words.
    if (!mayReplaceTarget()) return false;
    const int fd = temporary_.fd();
    if (!temporary_.replace(target_)) return fail(Step::Replace, errno);
    // The file as it stands in the target's place (the rename changed its ctime),
    // read from the file written, whatever took its name since.
    struct stat written {};
    if (::fstat(fd, &written) == 0) {
        stamp_ = FileStamp::of(written);
        stamp_.renamedHere = true;
    }
    temporary_.discard();  // in place and synced: nothing of it is left to fail
    syncFolderOf(target_);
    return true;
}

void SafeSave::cancel()
{
    temporary_.discard();
}

bool saveWhole(const std::string& path, std::string_view bytes, std::string* error,
               SafeSave::Check check, FileStamp* stamp)
{
    SafeSave file(path);
    file.setCheck(std::move(check));
    const bool saved = file.open() && file.write(bytes) && file.commit();
    if (!saved && error) *error = file.error();
    if (saved && stamp) *stamp = file.stamp();
    return saved;
}

MessageDialog accessQuestion(const SafeSave& file)
{
    MessageDialog question;
    question.icon = MessageDialog::Icon::Caution;
    question.message = "\u201C" + fs::path(file.target()).filename().string() +
                       "\u201D would not stay as others may share it: a new file in its "
                       "place would not keep " + joinedUnkept(file.unkept()) + ".";
    question.explanation =
        "Saving puts a new file in the old one's place, and you may not give it these. "
        "Replace the file all the same, or Cancel to leave it as it is.";
    question.actionCaption = "Replace";
    question.cancelCaption = "Cancel";
    question.cancelIsDefault = true;  // Return keeps the file as the others share it
    return question;
}

SafeSave::Check askBeforeChangingAccess()
{
    return [](const SafeSave& file) {
        return file.unkept().empty() ||
               dialogs().messageDialog(accessQuestion(file)) == DialogAnswer::Action;
    };
}

std::string saveTarget(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec || path.empty() ? std::string() : followLinks(absolute);
}

bool savesOver(const std::string& path, const std::string& file)
{
    if (path.empty() || file.empty()) return false;
    // The file each save would replace, spelt one way: a link at the end followed
    // as a save follows it, then the folders' links and dots resolved.
    const auto replaced = [](const std::string& name, std::error_code& ec) {
        const fs::path absolute = fs::absolute(name, ec);
        return ec ? fs::path() : fs::weakly_canonical(followLinks(absolute), ec);
    };
    std::error_code first, second;
    const fs::path a = replaced(path, first);
    const fs::path b = replaced(file, second);
    return !first && !second && a == b;
}

}  // namespace fw

namespace fw {

namespace {

// The file a save of `path` replaces and its folder, as they stand; false when the
// folder is not there.
bool entryOf(const std::string& path, struct stat& file, struct stat& folder, std::string& name,
             bool& fileThere)
{
    const fs::path target(saveTarget(path));
    if (target.empty()) return false;
    name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return false;
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (::stat(parent.c_str(), &folder) != 0) return false;
    fileThere = ::stat(target.c_str(), &file) == 0;
    return true;
}

}  // namespace

FileIdentity identityOf(const std::string& path)
{
    struct stat file {}, folder {};
    std::string name;
    bool fileThere = false;
    if (!entryOf(path, file, folder, name, fileThere) || !fileThere) return {};
    return {file.st_dev, file.st_ino, folder.st_dev, folder.st_ino, std::move(name)};
}

bool savesOver(const std::string& path, const FileIdentity& file)
{
    if (!file.known()) return false;
    struct stat target {}, folder {};
    std::string name;
    bool fileThere = false;
    if (!entryOf(path, target, folder, name, fileThere)) return false;
    if (folder.st_dev == file.folderDevice && folder.st_ino == file.folderInode &&
        name == file.name)
        return true;
    return fileThere && target.st_dev == file.device && target.st_ino == file.inode &&
           target.st_nlink == 1;
}

}  // namespace fw
