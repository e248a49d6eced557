#pragma once
// The fields of the update page on the program's web server: each value sits
// between "<key>" and "</key>" ("version", "name", "url_MacOSX", ...), and the
// version and download address the page offers are judged here.
#include <string>
#include <string_view>

namespace UpdatePage {

// The text between the first "<key>" and the first "</key>" of the page, letter
// case ignored; empty when either is missing or the closing tag comes first.
std::string ParseKey(std::string_view key, std::string_view page);

// The version the page offers: the value of its "version" key without the blanks
// and line breaks around it (the tags may stand on lines of their own).
std::string PageVersion(std::string_view page);

// Whether `text` is a version the program can compare: dot-separated whole numbers
// and nothing else ("3.0.1"; not "v3.0", "3.0.1-rc1", "9.0.0 beta", "2..1", "").
bool IsReadableVersion(std::string_view text);

// Whether `offered` names a later version than `own`. Both are readable versions
// compared part by part as numbers (2.10.0 follows 2.9.0); a missing part counts 0,
// so "1.0" and "1.0.0" are the same version. A text that is no readable version is
// never later: the caller tells the user so before asking.
bool IsNewerVersion(std::string_view own, std::string_view offered);

// What a download address from the page is: only a secure web address is fetched,
// since nothing else checks that the archive is the project's.
enum class DownloadAddress { Secure, Insecure, Unusable };
// Secure: https with a host; Insecure: http with a host; Unusable: anything else.
DownloadAddress ClassifyDownloadAddress(const std::string& url);

}  // namespace UpdatePage
