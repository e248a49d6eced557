#pragma once
// A property-list document: the header lines of its file up to and including the
// top-level "<dict>" line, kept verbatim, and the top-level dict as the root node.
// The document holds the error flag and message that its nodes report to.
#include <memory>
#include <string>
#include <vector>

#include "plist/plist_dict.h"

class plist {
public:
    // A new document bound to no file: the default header lines and an empty root.
    plist();
    ~plist();
    plist(const plist&) = delete;
    plist& operator=(const plist&) = delete;

    plistDict& root() { return *root_; }
    const plistDict& root() const { return *root_; }

    // The whole document as XML text: the header lines, the root's entries one
    // TAB deep, "</dict>" and "</plist>", every line ended by the end-of-line.
    std::string Text() const;

    // The four header lines of a new document.
    static std::vector<std::string> DefaultHeaders();

    // True when the last load or save, or the last checking node operation, failed.
    bool error = false;
    std::string errorMessage;
    // Shows every error a node reports in a message box as well.
    bool debug = false;
    std::vector<std::string> headers;

private:
    std::unique_ptr<plistDict> root_;
};
