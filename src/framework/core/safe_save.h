#pragma once
// The one way the program writes a file (lists, exports, preferences, downloads):
// whole or not at all. The bytes go to a new file beside the target (unnamed where
// the file system allows, see TemporaryFile, so any name the system allows saves),
// every one of them must reach the system (a short write is a failure), the file is
// synced to the disk, and only then is it renamed over the target, so a crash or a
// full disk never leaves a cut or emptied file and a failure is never taken for a
// save. A name longer than the system allows is refused before anything is written.
//
// The rules every save keeps:
//  - the target must be a regular file or nothing yet: a folder, a named pipe, a
//    device or a link that loops is refused (renaming over it would put a plain
//    file in its place);
//  - a symbolic link stays a link: the file it finally leads to is replaced;
//  - the new file takes who may read and write the old one: its owner (where the
//    saver may give it), its group (any the saver belongs to), its permission bits,
//    its access-control list and other extended attributes (a new file: what the
//    system gives any new file there, by the umask or the folder's default
//    access-control list). Where one of them cannot be kept, the target is replaced only when
//    the save's check allows it (see setCheck); a save without one leaves it as it
//    is and fails, saying what the new file would not keep;
//  - a file the user may not write (read-only) is refused with "Permission
//    denied" and stays as it is, although its folder would let it be replaced;
//  - these are looked at again before each rename, after every question too, so
//    a target made read-only, or replaced by a folder or a pipe, while a question
//    stood is refused in the same words as at the start;
//  - the new file is a new file: another hard link to the old one keeps the old
//    content;
//  - while the check asks, nothing of the new file stands in the folder under a
//    name: a question left standing, a crash or a kill then leaves nothing behind.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/dialogs.h"
#include "framework/core/file_stamp.h"
#include "framework/core/temporary_file.h"

namespace fw {

class SafeSave {
public:
    // Where a save failed, for a caller that words each step on its own.
    enum class Step {
        None,
        Target,     // the target may not be saved (see above)
        Temporary,  // no file could be made beside the target
        Write,      // the bytes or the sync did not reach the disk
        Replace,    // the finished file could not take the target's place
        Cancelled,  // the check before the replace said no (no reason in error())
    };

    // Asked once the file is written and synced, just before it takes the target's
    // place, with the target as it stands then: true lets it. (A caller compares
    // here what is on disk with what it last read, and asks the user.) Meanwhile
    // the file has no name in the folder; should the target change between the
    // check and the rename, the check is asked again, once the target passes the
    // look a save makes before it writes (see the rules above).
    using Check = std::function<bool(const SafeSave&)>;

    explicit SafeSave(std::string path);
    ~SafeSave();  // without a commit, the temporary file goes and the target stays
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Each answers false on failure, with the reason in error(); after a failure
    // nothing more is written and commit() fails.
    bool open();
    bool write(std::string_view bytes);
    // Gives the file the target's owner, group, mode and attributes, syncs it to
    // the disk, asks the check and renames it over the target.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    void setCheck(Check check) { check_ = std::move(check); }

    const std::string& path() const { return path_; }
    // The file that a commit replaces: the path with its links followed.
    const std::string& target() const { return target_; }
    // The system's reason for the first failure ("No space left on device").
    const std::string& error() const { return error_; }
    Step failedStep() const { return failedStep_; }
    bool failed() const { return failedStep_ != Step::None; }
    // What the new file could not keep of the target's owner, group, access-control
    // list and attributes ("its group “lab”"); known when the check is asked.
    const std::vector<std::string>& unkept() const { return unkept_; }
    // The saved file's stamp, taken just after it took the target's place.
    const FileStamp& stamp() const { return stamp_; }

private:
    // The one look at the target before it is replaced, made before anything is
    // written and again before each rename (after every question too): a target no
    // longer a regular file or nothing, a file the user may not write, a folder
    // that takes no new file. Refused, the save fails with the same words whenever
    // the look finds it.
    bool mayReplaceTarget();
    bool fail(Step step, int errorNumber);
    bool fail(Step step, std::string reason);
    // Gives the file written the target's access, syncs it and waits out its last
    // write's tick; then renames it over the target.
    bool readyToPlace();
    bool place();

    std::string path_;
    std::string target_;
    TemporaryFile temporary_;
    bool madeAsNew_ = false;  // made with 0666: the target was not there
    Check check_;
    std::vector<std::string> unkept_;
    FileStamp stamp_;
    std::string error_;
    Step failedStep_ = Step::None;
};

// Writes `bytes` to `path` with a SafeSave and `check` (when given); on failure the
// reason goes to `error` (empty when the check said no), once saved the file's
// stamp to `stamp`.
bool saveWhole(const std::string& path, std::string_view bytes, std::string* error = nullptr,
               SafeSave::Check check = {}, FileStamp* stamp = nullptr);

// The check of a save the user asked for (an export, a download): where the new file
// would not keep who may read and write the old one, it asks whether to replace the
// file all the same, naming what would change (Replace or Cancel, Cancel the
// default; with no one to answer, Cancel).
SafeSave::Check askBeforeChangingAccess();
// That question, for a caller that adds its own answers.
MessageDialog accessQuestion(const SafeSave& file);

// The file a save of `path` replaces, as an absolute path: the links at its end
// followed (a relative link counts from the link's folder); empty when `path` is
// empty or cannot be made absolute.
std::string saveTarget(const std::string& path);

// Whether a save of `path` would replace the file `file` names: the same file once
// relative parts, ".." and symbolic links (in the folders or at the end, leading
// to a file or to none yet) are followed. Another hard link to it is not: a save
// puts a new file under the name it is given, and the other name keeps its bytes.
bool savesOver(const std::string& path, const std::string& file);

// A file as the system knows it rather than as a path spells it: the file itself,
// and the folder entry that holds it (its folder and its name there). A folder
// renamed, or reached through a bind mount, keeps both.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t folderDevice = 0;
    std::uint64_t folderInode = 0;
    std::string name;  // empty: no file known
    bool known() const { return !name.empty(); }
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a save of `path` would replace (its links followed as a
// save follows them); unknown when there is no such file.
FileIdentity identityOf(const std::string& path);

// Whether a save of `path` would replace the file `file` was taken from, however
// `path` reaches it: the same entry of the same folder, or (when that file has only
// the one name) the same file. Another hard link to it is not, as above.
bool savesOver(const std::string& path, const FileIdentity& file);

}  // namespace fw
