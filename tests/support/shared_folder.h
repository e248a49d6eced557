#pragma once
// A lab's shared folder, as the tests of saving in one make it (they run as root):
// a folder 0770 root:lab holding a file 0660 root:lab, with users of no name, so
// nothing else on the machine owns files as they do. Access-control lists are set
// and read through libacl, in its short text form with numeric ids.
#include <acl/libacl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr uid_t kLabMember = 4301;  // its own group is 4301 too
inline constexpr gid_t kLab = 4302;
inline constexpr uid_t kOtherUser = 4303;

// "u::rw-,u:4303:rw-,g::rw-,m::rw-,o::---"; empty when it cannot be read.
inline std::string accessListOf(const std::filesystem::path& file,
                                acl_type_t type = ACL_TYPE_ACCESS)
{
    acl_t acl = acl_get_file(file.c_str(), type);
    if (!acl) return std::string();
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    std::string result = text ? text : "";
    acl_free(text);
    acl_free(acl);
    return result;
}

// False, errno set, when the file system holds no such list.
inline bool setAccessList(const std::filesystem::path& file, const char* text,
                          acl_type_t type = ACL_TYPE_ACCESS)
{
    acl_t acl = acl_from_text(text);
    if (!acl) return false;
    const bool set = acl_set_file(file.c_str(), type, acl) == 0;
    acl_free(acl);
    return set;
}

inline std::optional<std::string> attributeOf(const std::filesystem::path& file, const char* name)
{
    char value[256];
    const ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
    if (size < 0) return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

struct FileOwners {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool operator==(const FileOwners&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FileOwners& owners)
{
    return out << owners.owner << ":" << owners.group << " " << std::oct << owners.mode << std::dec;
}

inline FileOwners ownersOf(const std::filesystem::path& file)
{
    struct stat info {};
    ::stat(file.c_str(), &info);
    return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

// The folder `shared` 0770 root:lab in a temporary folder others may pass
// through, holding `name` 0660 root:lab with `bytes`.
struct SharedFolder {
    QTemporaryDir dir;
    std::filesystem::path folder;
    std::filesystem::path file;

    explicit SharedFolder(const std::string& name, const std::string& bytes)
    {
        ::chmod(dir.path().toLocal8Bit().constData(), 0711);
        folder = std::filesystem::path(dir.path().toStdString()) / "shared";
        std::filesystem::create_directory(folder);
        ::chown(folder.c_str(), 0, kLab);
        ::chmod(folder.c_str(), 0770);
        file = folder / name;
        put(bytes);
    }

    // The file as it was made: its bytes, root:lab 0660, no list or attribute.
    void put(const std::string& bytes) const
    {
        std::filesystem::remove(file);
        FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        ::chown(file.c_str(), 0, kLab);
        ::chmod(file.c_str(), 0660);
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// While it lives, the whole process (every thread) acts as the lab's member: its
// effective ids and groups are the member's, its real and saved ids stay root's,
// so it comes back.
class ActingAsLabMember {
public:
    ActingAsLabMember()
    {
        groups_.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
        ::getgroups(static_cast<int>(groups_.size()), groups_.data());
        const gid_t lab[] = {kLab};
        ok_ = ::setgroups(1, lab) == 0 && ::setresgid(-1, kLabMember, -1) == 0 &&
              ::setresuid(-1, kLabMember, -1) == 0;
    }
    ~ActingAsLabMember()
    {
        (void)::setresuid(-1, 0, -1);
        (void)::setresgid(-1, 0, -1);
        (void)::setgroups(groups_.size(), groups_.data());
    }
    ActingAsLabMember(const ActingAsLabMember&) = delete;
    ActingAsLabMember& operator=(const ActingAsLabMember&) = delete;
    bool ok() const { return ok_; }

private:
    std::vector<gid_t> groups_;
    bool ok_ = false;
};

}  // namespace testsupport
