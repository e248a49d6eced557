#include "plist/plist_document.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "framework/core/file_bytes.h"
#include "framework/core/safe_save.h"
#include "framework/core/text.h"
#include "plist/plist_converter.h"
#include "plist/xml_text.h"

namespace fs = std::filesystem;

namespace {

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

std::string reasonOf(int error) { return std::strerror(error); }

// The reason of a "Not a plist file", for the user's message.
constexpr const char* kNotAPlist = "it is not a property list";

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
        // A failure that may pass (permission denied, an input/output error) leaves
        // the file where it is, untouched by any save; only one that never passes
        // keeps it aside for a new file.
        const bool mayPass = read.status == fw::FileBytes::Status::CannotRead &&
                             fw::failureMayPass(read.errorNumber);
        startOver("Could not read " + source.string(), fileExists && !mayPass, read.error);
        if (fileExists && mayPass) heldBack_ = read.error;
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
            startOver("Not a plist file", fileExists, kNotAPlist);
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
        if (!in.malformed && readDocumentEnd(in)) {
            // Saves write a whole list: a header that does not open the plist
            // element, that declares UTF-16 or that holds a character XML cannot
            // hold (left out, it could end a comment early) gives way to the
            // standard lines.
            const bool unholdable = std::any_of(headers.begin(), headers.end(),
                [](const std::string& line) { return XmlStorable(line) != line; });
            if (!found.plistOpened || utf16 || unholdable) headers = DefaultHeaders();
            return;
        }
    }
    isBinary_ = false;
    org_.clear();
    savePath_ = file;
    startOver("Not a plist file", fileExists, kNotAPlist);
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

bool plist::failSave(const fw::SafeSave& file)
{
    using Step = fw::SafeSave::Step;
    switch (file.failedStep()) {
    case Step::Target:
        return fail("Could not save " + file.path(), file.error());
    case Step::Temporary:
        return fail("Could not open file for saving", file.error());
    case Step::Write:
        return fail("Could not write " + file.target(), file.error());
    case Step::Replace:
        return fail("Could not replace " + file.target(), file.error());
    case Step::Cancelled:  // the settings are saved without a check
    case Step::None:
        break;
    }
    return true;
}

bool plist::saveBinary(fw::SafeSave& file)
{
    // The XML goes into a copy in a folder of the program's own, which the
    // converter turns into a binary copy there; its bytes then replace the target
    // as any save does. Neither copy stays.
    const ScratchFolder scratch;
    const fs::path xml = scratch.file("copy.xml");
    const fs::path binary = scratch.file("copy.bplist");
    const std::string notConverted =
        "Could not convert " + file.target() + " to a binary property list";
    if (xml.empty()) return fail("Could not open file for saving", reasonOf(scratch.error()));
    if (std::string why; !fw::saveWhole(xml.string(), Text(), &why))
        return fail("Could not write " + file.target(), why);
    if (!PlistConverter::ToBinary(xml, binary))
        return fail(notConverted, "plistutil could not convert it to a binary property list");
    const fw::FileBytes converted = fw::readFileBytes(binary.string());
    if (!converted.ok()) return fail(notConverted, converted.error);
    return (file.write(converted.bytes) && file.commit()) || failSave(file);
}

void plist::Save() { Save(false); }

void plist::Save(bool cleanup)
{
    errorReason.clear();
    const fs::path& target = isBinary_ ? org_ : savePath_;
    if (!heldBack_.empty()) {
        fail("Could not save " + target.string(),
             "it could not be read (" + heldBack_ + ") and is left as it is");
    } else if (unreadable_.empty() || moveUnreadableAside()) {
        // Opened once a file that could not be read is kept aside: what took the
        // file's place since (a folder, a pipe, a device, a link that loops) is
        // refused, not replaced.
        fw::SafeSave file(target.string());
        if (!file.open()) failSave(file);
        else if (isBinary_) saveBinary(file);
        else if (!file.write(Text()) || !file.commit()) failSave(file);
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
