#pragma once
// Opening web pages, mail links and folders with the system's handlers. A test
// installs its own opener to record the addresses instead of starting programs.
#include <string>
#include <string_view>

namespace fw {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands `url` (a web address, a "mailto:" link or a "file:" URL) to its
    // handler; false when none took it.
    virtual bool open(const std::string& url) = 0;
};

// The opener in force (the desktop's handlers unless a test installed another).
UrlOpener& urlOpener();
// nullptr puts the desktop's handlers back.
void setUrlOpener(UrlOpener* opener);

// Opens a web page or a mail link as written: a mail link's blanks may stand
// unescaped ("mailto:a@b.org?Subject=New version&Body=Please tell me").
bool openUrl(std::string_view url);
// Shows a folder in the system's file browser.
bool openFolder(std::string_view path);

}  // namespace fw
