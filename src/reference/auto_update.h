#pragma once
// The update check: the update page is fetched from the program's web server, the
// version written there is compared with the program's own, and a newer version
// may be downloaded into a file the user chooses while the progress window shows
// how far it got. The download is only ever saved; nothing runs it.
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "framework/http_client.h"
#include "settings/localization.h"


namespace AutoUpdate {

// How long the menu command waits for the next data of the page, and for the
// whole page however steadily it trickles in.
inline constexpr int kPageTimeoutMs = 5000;
inline constexpr int kPageTotalTimeoutMs = 60000;
// The page holds a few short texts: anything larger is no update page.
inline constexpr qint64 kMaxPageBytes = 1 << 20;
inline constexpr const char* kSuggestedFileName = "Strandwright.zip";

// The update page's address (WebAddresses::kUpdateServer and kUpdatePagePath).
std::string PageAddress();

// The program's own version text: major, minor and bug version joined by ".".
std::string OwnVersionText();

// A byte count in megabytes (1048576 bytes) rounded to two decimals: "1.24".
std::string Megabytes(long long bytes);

}  // namespace AutoUpdate

// The updater. The menu command makes one for every check and calls CheckVersion;
// once a download has started the progress window holds it, so it must be owned
// by a shared_ptr.
class cAutoUpdate : public std::enable_shared_from_this<cAutoUpdate> {
public:
    SW_LOCALIZED_TEXT(cAutoUpdate, k_NoDownloadAddress,
                      "The update page gives no download address that can be used.")
    SW_LOCALIZED_TEXT(cAutoUpdate, k_InsecureDownloadAddress,
                      "The update page gives a download address that is not secure (https), "
                      "so nothing was downloaded.")
    SW_LOCALIZED_TEXT(cAutoUpdate, k_PageTooLarge,
                      "The update page is larger than 1 MB, so it was not read.")
    SW_LOCALIZED_TEXT(cAutoUpdate, k_CouldNotCheck, "The update could not be checked: %1.")
    SW_LOCALIZED_TEXT(cAutoUpdate, k_PageHoldsNoVersion, "the page holds no version")
    SW_LOCALIZED_TEXT(cAutoUpdate, k_VersionCannotBeRead,
                      "the page's version \xE2\x80\x9C%1\xE2\x80\x9D cannot be read")

    cAutoUpdate();
    ~cAutoUpdate();
    cAutoUpdate(const cAutoUpdate&) = delete;
    cAutoUpdate& operator=(const cAutoUpdate&) = delete;

    std::string UpdateVersion;
    std::string UpdateURL;
    std::string UpdateName;
    std::string UpdateDescription;
    std::optional<std::string> SaveItem;  // the file chosen; none when cancelled
    // Where the page is fetched from and how long and large it may be (a test
    // points these at a server of its own).
    std::string PageURL = AutoUpdate::PageAddress();
    fw::PageLimits PageLimits{AutoUpdate::kPageTimeoutMs, AutoUpdate::kPageTotalTimeoutMs,
                              AutoUpdate::kMaxPageBytes};

    // The download's events, from the updater's HTTP client.
    void Event_ReceiveProgress(long long bytesReceived, long long totalBytes);
    // Shows the error in the window and tells the user which file could not be
    // downloaded and why.
    void Event_Error(int code, const std::string& reason = {});
    void Event_DownloadComplete();
    // Shows the progress window and starts the download of UpdateURL into `file`.
    void Update(const std::string& file);
    // The whole check, from fetching the page to starting the download.
    void CheckVersion();

    // Ends the download's connection; no event follows.
    void Close();

private:
    std::string Explanation(const std::string& ownVersion) const;

    std::unique_ptr<fw::HttpClient> client_;
};
