/*
 * Pulls tagged values out of the update page and judges them. ParseKey finds a value by a
 * case-insensitive search for its tags, PageVersion trims it, and the version checks turn
 * dot-separated digits into part lists compared as numbers of any length. ClassifyDownloadAddress
 * parses the address strictly with QUrl and sorts it by scheme.
 */
#include "formats/update_page.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/convert.h"
#include "framework/core/text.h"

namespace UpdatePage {

namespace {

// The version's parts as digit strings without leading zeros ("" for 0); none when
// the text is no version. Digit strings compare as numbers of any length.
std::optional<std::vector<std::string>> versionParts(std::string_view text)
{
    std::vector<std::string> parts;
    bool partStarted = false;
    for (const char c : text) {
        if (c == '.') {
            // A dot with no digit before it, as in ".1" or "2..1", makes the text no version.
            if (!partStarted) return std::nullopt;
            partStarted = false;
        } else if (c >= '0' && c <= '9') {
            if (!partStarted) parts.emplace_back();
            partStarted = true;
            // Leading zeros are skipped, so "007" and "7" hold the same string.
            if (c != '0' || !parts.back().empty()) parts.back() += c;
        } else {
            return std::nullopt;
        }
    }
    if (!partStarted) return std::nullopt;  // empty, or ending in "."
    return parts;
}

int compareNumbers(const std::string& a, const std::string& b)
{
    // Without leading zeros a longer digit string is the larger number: "10" follows "9".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

std::string ParseKey(std::string_view key, std::string_view page)
{
    const std::string opening = std::string("<").append(key).append(">");
    const std::string closing = std::string("</").append(key).append(">");
    // Both searches start at the page's beginning, so a closing tag before the opening one is the
    // one found.
    const std::size_t p = fw::findNoCase(page, opening);
    const std::size_t q = fw::findNoCase(page, closing);
    if (p == std::string_view::npos || q == std::string_view::npos) return {};
    const std::size_t start = p + opening.size();
    if (q < start) return {};
    return std::string(page.substr(start, q - start));
}

std::string PageVersion(std::string_view page)
{
    const std::string value = ParseKey("version", page);
    constexpr const char* blanks = " \t\r\n\f\v";
    const std::size_t first = value.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

bool IsReadableVersion(std::string_view text) { return versionParts(text).has_value(); }

bool IsNewerVersion(std::string_view own, std::string_view offered)
{
    const auto mine = versionParts(own);
    const auto theirs = versionParts(offered);
    if (!mine || !theirs) return false;
    const std::size_t n = std::max(mine->size(), theirs->size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string a = i < mine->size() ? (*mine)[i] : std::string();
        const std::string b = i < theirs->size() ? (*theirs)[i] : std::string();
        // For own "2.9" and offered "2.10", the second parts "9" and "10" differ in length, so the
        // result is true.
        if (const int order = compareNumbers(a, b); order != 0) return order < 0;
    }
    return false;
}

DownloadAddress ClassifyDownloadAddress(const std::string& url)
{
    const QUrl parsed(fw::toQt(url), QUrl::StrictMode);
    // An address with no host, such as a relative path, is unusable whatever its scheme.
    if (!parsed.isValid() || parsed.host().isEmpty()) return DownloadAddress::Unusable;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == "https") return DownloadAddress::Secure;
    return scheme == "http" ? DownloadAddress::Insecure : DownloadAddress::Unusable;
}

}  // namespace UpdatePage
