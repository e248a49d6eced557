#include "framework/core/file_access.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

namespace fw {

namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

std::string quoted(const std::string& text) { return "\u201C" + text + "\u201D"; }

std::string userName(uid_t id)
{
    const passwd* user = ::getpwuid(id);
    return user ? user->pw_name : std::to_string(id);
}

std::string groupName(gid_t id)
{
    const group* found = ::getgrgid(id);
    return found ? found->gr_name : std::to_string(id);
}

std::string attributeWords(const std::string& name)
{
    return name == kAccessList ? "its access-control list"
                               : "its extended attribute " + quoted(name);
}

// One call that answers into a buffer, asked again with a larger one while the
// answer grows between asking its size and reading it.
template <typename Call>
std::optional<std::string> sized(Call call)
{
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const ssize_t got = call(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> splitNames(const std::string& list)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return names;
}

std::optional<std::string> valueAt(const std::string& file, const std::string& name)
{
    return sized([&](char* into, std::size_t size) {
        return ::getxattr(file.c_str(), name.c_str(), into, size);
    });
}

std::optional<std::string> valueOf(int fd, const std::string& name)
{
    return sized([&](char* into, std::size_t size) {
        return ::fgetxattr(fd, name.c_str(), into, size);
    });
}

// The extended attributes of `from` given to `fd`, the access-control list among
// them; what could not be read or set is added to `unkept`. An access-control
// list the new file took from its folder's default, which the old file had not,
// goes, so that the mode alone rules as it did.
void takeAttributes(const std::string& from, int fd, std::vector<std::string>& unkept)
{
    const std::optional<std::string> listed = sized([&](char* into, std::size_t size) {
        return ::listxattr(from.c_str(), into, size);
    });
    if (!listed) {
        // A file system without them has none to keep.
        if (errno != ENOTSUP) unkept.push_back("its extended attributes");
        return;
    }
    const std::vector<std::string> names = splitNames(*listed);
    if (std::find(names.begin(), names.end(), kAccessList) == names.end() &&
        valueOf(fd, kAccessList))
        ::fremovexattr(fd, kAccessList);
    for (const std::string& name : names) {
        const std::optional<std::string> value = valueAt(from, name);
        if (value && valueOf(fd, name) == value) continue;  // already so (a security label)
        if (!value || ::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0)
            unkept.push_back(attributeWords(name));
    }
}

// What the system gives any new file in `file`'s folder, given to `fd`: the mode
// and access-control list of a file made there with 0666 and removed at once.
// (Owner and group are already so: the same saver made both in the same folder.)
int takeNewFileAccess(const std::string& file, int fd)
{
    const std::filesystem::path path(file);
    std::string made;
    const int probe = makeNewFile((path.parent_path() / ".access.").string(), 0666, made);
    if (probe < 0) return errno;
    ::unlink(made.c_str());
    struct stat info {};
    int error = ::fstat(probe, &info) == 0 && ::fchmod(fd, info.st_mode & 07777) == 0 ? 0 : errno;
    if (error == 0) {
        const std::optional<std::string> list = valueOf(probe, kAccessList);
        if (list) {
            if (::fsetxattr(fd, kAccessList, list->data(), list->size(), 0) != 0) error = errno;
        } else if (valueOf(fd, kAccessList)) {
            ::fremovexattr(fd, kAccessList);
        }
    }
    ::close(probe);
    return error;
}

}  // namespace

std::string randomName(const std::string& stem)
{
    constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) return {};
    std::string name = stem;
    for (const unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
    return name;
}

int makeNewFile(const std::string& stem, mode_t mode, std::string& made)
{
    constexpr int kTries = 100;
    for (int tries = 0; tries < kTries; ++tries) {
        std::string name = randomName(stem);
        if (name.empty()) return -1;
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            made = std::move(name);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

AccessTaken takeAccessOf(const std::string& from, int fd, bool madeAsNew)
{
    AccessTaken taken;
    struct stat old {};
    if (::stat(from.c_str(), &old) != 0) {
        if (!madeAsNew) taken.error = takeNewFileAccess(from, fd);
        return taken;
    }
    // Owner and group first: changing them clears the set-user-ID and set-group-ID
    // bits, which the mode then puts back. Only a privileged saver may give the
    // file to another owner; any saver may give it a group it belongs to.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        taken.error = errno;
        return taken;
    }
    if (now.st_uid != old.st_uid) taken.unkept.push_back("its owner " + quoted(userName(old.st_uid)));
    if (now.st_gid != old.st_gid) taken.unkept.push_back("its group " + quoted(groupName(old.st_gid)));
    // The mode before the access-control list: the list's mask sets the mode's group
    // bits, which in the old file are that mask already.
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        taken.error = errno;
        return taken;
    }
    takeAttributes(from, fd, taken.unkept);
    return taken;
}

std::string joinedUnkept(const std::vector<std::string>& unkept)
{
    std::string text;
    for (std::size_t i = 0; i < unkept.size(); ++i) {
        if (i > 0) text += i + 1 == unkept.size() ? " and " : ", ";
        text += unkept[i];
    }
    return text;
}

}  // namespace fw
