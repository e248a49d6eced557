#pragma once
// A property-list document bound to one file: the header lines of the file up to
// and including the top-level "<dict>" line, and the top-level dict as the root
// node. The document holds the error flag and message that its load, its saves
// and its nodes report to; nothing here throws.
//
// The reader takes every valid XML property list whose root is a dict, as other
// tools write them too: in UTF-8 or UTF-16, on one line or many, with "<dict/>"
// for an empty root, keys and values holding line breaks, entities, CDATA
// sections and comments. Nothing after the root dict's end is read: a missing
// "</plist>" or text after it changes nothing. Header lines that open the plist
// element are kept verbatim; any other header (a bare "<dict>", a UTF-16
// declaration, a character XML cannot hold) gives way to the four standard lines,
// so every save writes a whole list in UTF-8 that reads back. A file holding NUL
// is refused; a character XML cannot hold that a file gave a text in another way
// (another control character, a reference to one) is read as it stands, and no
// save writes it in a value (XmlStorable).
//
// After loading, a document is in one of these states:
//  - read from an XML file: saves write that file;
//  - read from a binary property list: read through an XML copy that the
//    converter made in a folder of the program's own, removed at once; saves
//    write such a copy, convert it into a binary file beside the file, which
//    then replaces it, so no copy stays;
//  - new, because the file does not exist: error set ("<path> does not exist"),
//    the default header lines, an empty root; the first save creates the file;
//  - the file exists but could not be read for a reason that may pass (permission
//    denied, an input/output error: fw::failureMayPass): error set, the default
//    header lines, an empty root; every save is refused (savesHeldBack), and the
//    file stays exactly as it is;
//  - the file exists but can never be read as it is, or is "Not a plist file" (no top-level
//    dict, or one that is not read whole: an element left open, the text cut
//    short, a tag after the dict's end other than the plist element's closing
//    tag, a key without its value, a value without its key): error set, the
//    default header lines, an empty root. The file is never overwritten: the
//    first save keeps it beside the new one, byte for byte, with ".unreadable"
//    appended.
// Saves go through the framework's one safe save (fw::SafeSave): a temporary file
// in the same folder renamed over the target, so a failed save leaves the old file
// exactly as it was; a file reached through a symbolic link is saved in the link's
// target, and the link stays; a read-only file is refused.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plist/plist_dict.h"

namespace fw {
class SafeSave;
}

class plist {
public:
    // A new document bound to no file: the default header lines and an empty root.
    plist();
    // Reads the file.
    explicit plist(const std::filesystem::path& file);
    // Reads the file, or the template when the file does not exist; saves always
    // go to the file.
    plist(const std::filesystem::path& file, const std::filesystem::path& templateFile);
    ~plist();
    plist(const plist&) = delete;
    plist& operator=(const plist&) = delete;

    plistDict& root() { return *root_; }
    const plistDict& root() const { return *root_; }

    // Writes the document. A failure sets error and errorMessage and leaves the
    // file as it was; a success leaves them as they were. With cleanup, Cleanup
    // runs afterwards.
    void Save();
    void Save(bool cleanup);
    // The hidden save. Linux has no hidden attribute (a dot name is another name,
    // not an attribute, and would lose the file for the program), so it writes as
    // Save does. The file is not used: the document always writes its own.
    void SaveAsInvisible(const std::filesystem::path& file);
    void SaveAsInvisible(const std::filesystem::path& file, bool cleanup);
    // Nothing to do: the XML copies of a binary property list never outlast the
    // load or save that made them.
    void Cleanup();

    // Searches the values (not the keys) of the tree, ignoring letter case: Find
    // starts over, FindNext gives the next hit for the same text (and starts over
    // for another text). A hit fills the found fields; false when there is none.
    bool Find(std::string_view text);
    bool FindNext(std::string_view text);
    // Clears the search marks of the node and everything under it.
    void ClearSearch(plistDict& node);

    // The whole document as XML text, as a save writes it.
    std::string Text() const;
    // The debug listing: the text with each key line followed by "<search/>" or
    // "<nosearch/>" for the entry's search mark; PlistDebug::DumpToClipboard
    // puts it on the clipboard.
    std::string Dump() const;

    // The four header lines of a new document.
    static std::vector<std::string> DefaultHeaders();

    // The file a save writes: the document's file.
    const std::filesystem::path& savePath() const { return savePath_; }
    // The file is there but could not be read for a reason that may pass
    // (permission denied, an input/output error): every save is refused, so that
    // the file stays as it is for a later run to read.
    bool savesHeldBack() const { return !heldBack_.empty(); }
    // The file was a binary property list; org() is that file.
    bool isBinary() const { return isBinary_; }
    const std::filesystem::path& org() const { return org_; }

    // True when the last load or save, or the last checking node operation, failed.
    bool error = false;
    std::string errorMessage;
    // Why the last failed load or save failed, in the system's words ("No space
    // left on device"), for the user's message; a save clears it first.
    std::string errorReason;
    // Shows every error a node reports in a message box as well.
    bool debug = false;
    std::vector<std::string> headers;

    // The last hit of the search.
    plistDict* foundDict = nullptr;
    std::string foundKey;
    std::string foundValue;
    std::string foundType;
    std::string lastSearch;

private:
    void Load(const std::filesystem::path& file, const std::filesystem::path& templateFile);
    void startOver(const std::string& message, bool keepFileAside,
                   const std::string& reason = {});
    bool moveUnreadableAside();
    // Sets the error, its message and reason, and answers false.
    bool fail(const std::string& message, const std::string& reason);
    // The error of a failed safe save, worded for the step that failed.
    bool failSave(const fw::SafeSave& file);
    // Writes the document as a binary property list through the opened save of org.
    bool saveBinary(fw::SafeSave& file);
    bool ReadStructure(plistDict& node, std::string_view text);
    std::string compose(bool searchMarks) const;

    std::unique_ptr<plistDict> root_;
    std::filesystem::path savePath_;
    std::filesystem::path org_;
    bool isBinary_ = false;
    std::filesystem::path unreadable_;  // a file to keep aside before the first save
    std::string heldBack_;  // why the file could not be read this time, when that may pass
};
