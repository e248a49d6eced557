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

// Whether `offered` names a later version than `own`. Both are dot-separated whole
// numbers compared part by part as numbers (2.10.0 follows 2.9.0; a missing part
// counts 0). A text that is no such version (empty, a blank before the number,
// letters) is never later.
bool IsNewerVersion(std::string_view own, std::string_view offered);

// What a download address from the page is: only a secure web address is fetched,
// since nothing else checks that the archive is the project's.
enum class DownloadAddress { Secure, Insecure, Unusable };
// Secure: https with a host; Insecure: http with a host; Unusable: anything else.
DownloadAddress ClassifyDownloadAddress(const std::string& url);

}  // namespace UpdatePage
