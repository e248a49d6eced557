#include "plist/plist_document.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "framework/core/file_bytes.h"
#include "framework/core/text.h"
#include "plist/plist_converter.h"
#include "plist/xml_text.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kNewFilePermissions = fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_read | fs::perms::others_read;

// The whole file, or none when it is no regular file or cannot be read.
std::optional<std::string> readWholeFile(const fs::path& file)
{
    fw::FileBytes read = fw::readFileBytes(file.string());
    if (!read.ok()) return std::nullopt;
    return std::move(read.bytes);
}

// What the header of a text showed.
struct Header {
    bool plistOpened = false;  // the plist element's opening tag came first
    bool emptyRoot = false;    // the top-level dict is "<dict/>"
};

// Moves the reader past the text that may come before the top-level dict: the XML
// declaration, the DOCTYPE, comments and the plist element's opening tag, blanks
// and line ends between them or none. The lines passed over are header lines; so
// is the dict's own line up to its tag ("<dict>" in place of "<dict/>"), and the
// reading goes on after the tag, so a file written on one line is read too. False
// when the first element is not a dict (an array) or the text ends first.
bool readHeader(PlistLineReader& in, std::vector<std::string>& headers, Header& found)
{
    if (!in.nextLine()) return false;
    // Passes over markup up to `end`, across lines if need be.
    const auto skipTo = [&](std::string_view end, std::size_t from) {
        for (std::size_t at = in.line.find(end, from);; at = in.line.find(end)) {
            if (at != std::string_view::npos) {
                in.pos = at + end.size();
                return true;
            }
            headers.emplace_back(in.line);
            if (!in.nextLine()) return false;
        }
    };
    for (;;) {
        const std::size_t open = in.line.find('<', in.pos);
        if (open == std::string_view::npos) {
            headers.emplace_back(in.line);
            if (!in.nextLine()) return false;
            continue;
        }
        const std::string_view markup = in.line.substr(open);
        if (markup.starts_with("<!--")) {
            if (!skipTo("-->", open + 4)) return false;
            continue;
        }
        if (markup.starts_with("<?") || markup.starts_with("<!")) {
            if (!skipTo(">", open)) return false;
            continue;
        }
        const std::size_t close = markup.find('>');
        std::string_view tag =
            markup.substr(1, close == std::string_view::npos ? close : close - 1);
        while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
        const bool selfClosing = tag.ends_with('/');
        const std::string_view element = tag.substr(0, tag.find_first_of(" \t/>"));
        if (fw::textEquals(element, "plist") && !selfClosing) {
            found.plistOpened = true;
            if (!skipTo(">", open)) return false;
            continue;
        }
        if (!fw::textEquals(element, "dict") || close == std::string_view::npos) return false;
        in.pos = open + close + 1;
        found.emptyRoot = selfClosing;
        headers.emplace_back(selfClosing ? std::string(in.line.substr(0, open)) + "<dict>"
                                         : std::string(in.line.substr(0, in.pos)));
        return true;
    }
}

// A folder of the program's own under the system's temporary folder, removed with
// everything in it when it goes. The converter's XML copies go there, so a binary
// property list is read wherever it lies, in a folder the program cannot write too.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "strandwright-XXXXXX").string();
        if (ec) error_ = ec.value();
        else if (mkdtemp(pattern.data())) path_ = pattern;
        else error_ = errno;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // A file in the folder; empty when the folder could not be made.
    fs::path file(const char* name) const { return path_.empty() ? fs::path() : path_ / name; }
    // The system's error number when the folder could not be made.
    int error() const { return error_; }

private:
    fs::path path_;
    int error_ = 0;
};

// The file a symbolic link finally names (the path itself when it is no link), so a
// save replaces the file the link stands for and the link stays. A relative link
// counts from the link's folder; a loop of links gives up on the path itself.
fs::path followLinks(fs::path path)
{
    constexpr int kMostLinks = 40;  // the system's own limit on links in one path
    std::error_code ec;
    for (int hops = 0; hops < kMostLinks && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// A new, empty file beside `target` whose name no other file has; empty on failure,
// with the system's error number in `error`.
fs::path makeTemporaryBeside(const fs::path& target, int& error)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name(1, '.');  // hidden while it is being written
    name += target.filename().string();
    name += ".XXXXXX";
    std::string pattern = (folder / name).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = errno;
        return {};
    }
    close(fd);
    return pattern;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;  // nothing taken and no error: the device is full
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes `text` (when given) into the file, made when missing, and syncs it to the
// disk. The system's error number when any of it did not get there, 0 when all
// of it did.
int writeWhole(const fs::path& file, std::optional<std::string_view> text)
{
    const int fd = open(file.c_str(),
                        (text ? O_WRONLY | O_TRUNC | O_CREAT : O_RDONLY) | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = 0;
    if ((text && !writeAll(fd, *text)) || fsync(fd) != 0) error = errno != 0 ? errno : EIO;
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

std::string reasonOf(int error) { return std::strerror(error); }

// Gives the new file the permissions of the one it replaces.
void takePermissions(const fs::path& file, const fs::path& replaced)
{
    std::error_code ec;
    const auto status = fs::status(replaced, ec);
    fs::permissions(file, fs::exists(status) ? status.permissions() : kNewFilePermissions, ec);
}

}  // namespace

plist::plist() : headers(DefaultHeaders()), root_(std::make_unique<plistDict>())
{
    root_->Load(nullptr, "root", false, nullptr, this, false);
}

plist::plist(const fs::path& file) : plist(file, file) {}

plist::plist(const fs::path& file, const fs::path& templateFile)
{
    Load(file, templateFile);
}

plist::~plist() = default;

std::vector<std::string> plist::DefaultHeaders()
{
    return {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
        R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
        R"(<plist version="1.0">)",
        "<dict>",
    };
}

void plist::Load(const fs::path& file, const fs::path& templateFile)
{
    root_ = std::make_unique<plistDict>();
    root_->Load(nullptr, "root", false, nullptr, this, false);
    savePath_ = file;
    std::error_code ec;
    const bool fileExists = fs::exists(fs::symlink_status(file, ec));
    const fs::path source = fileExists || templateFile.empty() ? file : templateFile;

    if (!fs::exists(source, ec)) {
        error = true;
        errorMessage = fs::absolute(source, ec).string() + " does not exist";
        headers = DefaultHeaders();
        return;
    }
    fw::FileBytes read = fw::readFileBytes(source.string());
    if (!read.ok()) {
        startOver("Could not read " + source.string(), fileExists, read.error);
        return;
    }
    std::optional<std::string> text = std::move(read.bytes);
    if (text->size() >= 6 && fw::textEquals(std::string_view(*text).substr(0, 6), "bplist")) {
        // Read through an XML copy in a folder of the program's own, gone once
        // read; saves convert back into the file.
        const ScratchFolder scratch;
        const fs::path copy = scratch.file("copy.xml");
        const bool converted =
            !copy.empty() && PlistConverter::ToXml(source, copy) && (text = readWholeFile(copy));
        if (!converted) {
            startOver("Not a plist file", fileExists);
            return;
        }
        isBinary_ = true;
        org_ = file;
    }
    // A list in UTF-16 is read as UTF-8, the encoding every save writes.
    const bool utf16 = IsUtf16Xml(*text);
    if (utf16) text = Utf16ToUtf8(*text);

    // A NUL is in no text: such a file is refused, as every reader of text does.
    // So is a file whose top-level dict is not read whole: an element left open,
    // the text cut short, a stray "</dict>" (read on, its later settings would be
    // lost with the next save), a key without its value or a value without its key.
    PlistLineReader in(text ? std::string_view(*text) : std::string_view());
    Header found;
    if (text && text->find('\0') == std::string::npos && readHeader(in, headers, found)) {
        root_->Load(&in, "root", false, nullptr, this, !found.emptyRoot);
        if (!in.malformed && readDocumentEnd(in, found.plistOpened)) {
            // Saves write a whole list: a header that does not open the plist
            // element, or that declares UTF-16, gives way to the standard lines.
            if (!found.plistOpened || utf16) headers = DefaultHeaders();
            return;
        }
    }
    isBinary_ = false;
    org_.clear();
    savePath_ = file;
    startOver("Not a plist file", fileExists);
}

void plist::startOver(const std::string& message, bool keepFileAside, const std::string& reason)
{
    fail(message, reason);
    headers = DefaultHeaders();
    root_->Load(nullptr, "root", false, nullptr, this, false);
    if (keepFileAside) unreadable_ = savePath_;
}

bool plist::moveUnreadableAside()
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(unreadable_, ec))) {
        unreadable_.clear();
        return true;
    }
    fs::path aside = unreadable_.string() + ".unreadable";
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = unreadable_.string() + ".unreadable-" + std::to_string(n);
    fs::rename(unreadable_, aside, ec);
    if (ec)
        return fail("Could not rename " + unreadable_.string() + " to " + aside.string(),
                    ec.message());
    unreadable_.clear();
    return true;
}

bool plist::fail(const std::string& message, const std::string& reason)
{
    error = true;
    errorMessage = message;
    errorReason = reason;
    return false;
}

bool plist::replace(const fs::path& temporary, const fs::path& target)
{
    std::error_code ec;
    takePermissions(temporary, target);  // the link's target: status follows links
    fs::rename(temporary, target, ec);
    if (!ec) return true;
    const std::string reason = ec.message();
    fs::remove(temporary, ec);
    return fail("Could not replace " + target.string(), reason);
}

bool plist::writeAtomically(const fs::path& file, const std::string& text)
{
    const fs::path target = followLinks(file);
    if (target.empty()) return fail("Could not open file for saving", "the document has no file");
    int why = 0;
    const fs::path temporary = makeTemporaryBeside(target, why);
    if (temporary.empty()) return fail("Could not open file for saving", reasonOf(why));
    if ((why = writeWhole(temporary, text)) != 0) {
        std::error_code ec;
        fs::remove(temporary, ec);
        return fail("Could not write " + target.string(), reasonOf(why));
    }
    return replace(temporary, target);
}

bool plist::saveBinary()
{
    // The XML goes into a copy in a folder of the program's own, which the
    // converter turns into a file beside the target under a name no other file
    // has; that file then replaces the target. Neither copy stays.
    const fs::path target = followLinks(org_);
    const ScratchFolder scratch;
    const fs::path xml = scratch.file("copy.xml");
    int why = scratch.error();
    const fs::path binary = xml.empty() ? fs::path() : makeTemporaryBeside(target, why);
    bool saved = false;
    if (binary.empty()) fail("Could not open file for saving", reasonOf(why));
    else if ((why = writeWhole(xml, Text())) != 0)
        fail("Could not write " + target.string(), reasonOf(why));
    else if (!PlistConverter::ToBinary(xml, binary))
        fail("Could not convert " + target.string() + " to a binary property list",
             "plistutil could not convert it to a binary property list");
    else if ((why = writeWhole(binary, std::nullopt)) != 0)
        fail("Could not convert " + target.string() + " to a binary property list",
             reasonOf(why));
    else saved = replace(binary, target);
    std::error_code ec;
    if (!saved && !binary.empty()) fs::remove(binary, ec);
    return saved;
}

void plist::Save() { Save(false); }

void plist::Save(bool cleanup)
{
    errorReason.clear();
    // A link that loops leads to no file: it is refused, not replaced by one.
    const fs::path& target = isBinary_ ? org_ : savePath_;
    if (const std::string loop = fw::linkLoopError(target.string()); !loop.empty()) {
        fail("Could not save " + target.string(), loop);
    } else if (unreadable_.empty() || moveUnreadableAside()) {
        // Checked once a file that could not be read is kept aside: what took the
        // file's place since (a folder, a pipe, a device) is refused, not replaced.
        if (const std::string refused = fw::saveTargetError(target.string()); !refused.empty())
            fail("Could not save " + target.string(), refused);
        else if (isBinary_) saveBinary();
        else writeAtomically(savePath_, Text());
    }
    if (cleanup) Cleanup();
}

void plist::SaveAsInvisible(const std::filesystem::path& file) { SaveAsInvisible(file, false); }

void plist::SaveAsInvisible(const std::filesystem::path&, bool cleanup) { Save(cleanup); }

// The XML copies of a binary file live only while it is read or saved.
void plist::Cleanup() {}

std::string plist::compose(bool searchMarks) const
{
    const std::string& eol = fw::EndOfLine();
    std::string text;
    for (const auto& line : headers) text += line + eol;
    if (searchMarks) text += root_->Dump(1);
    else root_->Write(text, 1);
    text += "</dict>" + eol + "</plist>" + eol;
    return text;
}

std::string plist::Text() const { return compose(false); }

std::string plist::Dump() const { return compose(true); }

bool plist::Find(std::string_view text)
{
    foundDict = nullptr;
    foundKey.clear();
    foundValue.clear();
    foundType.clear();
    ClearSearch(*root_);
    lastSearch = std::string(text);
    return ReadStructure(*root_, text);
}

bool plist::FindNext(std::string_view text)
{
    if (!fw::textEquals(text, lastSearch)) {
        ClearSearch(*root_);
        lastSearch = std::string(text);
    }
    return ReadStructure(*root_, text);
}

void plist::ClearSearch(plistDict& node)
{
    for (const auto& entry : node.entries()) {
        if (entry->node) ClearSearch(*entry->node);
        else entry->searched = false;
    }
}

bool plist::ReadStructure(plistDict& node, std::string_view text)
{
    const auto& entries = node.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        plistDict::Entry& entry = *entries[i];
        if (entry.node) {
            if (ReadStructure(*entry.node, text)) return true;
            continue;
        }
        const std::string value = node.GetValue(entry.key);
        if (!fw::inStr(value, text) || entry.searched.value_or(false)) continue;
        foundDict = &node;
        foundKey = entry.key;
        foundValue = value;
        foundType = entry.type;
        entry.searched = true;
        return true;
    }
    return false;
}
