#include "reference/auto_update.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <climits>
#include <cmath>

#include "formats/update_page.h"
#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "framework/file_failure.h"
#include "framework/folders.h"
#include "framework/http_client.h"
#include "menubar_resources/program_version.h"
#include "menubar_resources/web_addresses.h"
#include "reference/window_auto_update.h"
#include "settings/global_preferences.h"
#include "settings/open_links.h"

namespace AutoUpdate {

std::string PageAddress()
{
    return std::string(WebAddresses::kUpdateServer) + WebAddresses::kUpdatePagePath;
}

std::string OwnVersionText()
{
    return std::to_string(ProgramVersion::Major()) + "." + std::to_string(ProgramVersion::Minor()) +
           "." + std::to_string(ProgramVersion::Bug());
}

std::string Megabytes(long long bytes)
{
    return fw::Str(std::round(static_cast<double>(bytes) / 1048576.0 * 100.0) / 100.0);
}

}  // namespace AutoUpdate

namespace {

using AutoUpdate::Megabytes;

// The progress window while it shows this updater's download; nullptr otherwise
// (an event never makes the window again).
wAutoUpdate* windowOf(const cAutoUpdate* updater)
{
    wAutoUpdate* window = wAutoUpdate::existing();
    return window && window->Updater.get() == updater ? window : nullptr;
}

// A progress bar counts in int: a total beyond that is shown in coarser steps.
void setProgress(QProgressBar& bar, long long received, long long total)
{
    int shift = 0;
    while ((total >> shift) > INT_MAX) ++shift;
    bar.setMaximum(static_cast<int>(std::max(0LL, total) >> shift));
    bar.setValue(static_cast<int>(std::clamp(received >> shift, 0LL, total >> shift)));
}

}  // namespace

cAutoUpdate::cAutoUpdate() : client_(fw::newHttpClient())
{
    fw::HttpClient* client = client_.get();
    // The client is the connections' context: they end with it, and so with the updater.
    QObject::connect(client, &fw::HttpClient::receiveProgress, client,
                     [this](qint64 received, qint64 total) {
                         Event_ReceiveProgress(received, total);
                     });
    QObject::connect(client, &fw::HttpClient::error, client,
                     [this](int code, const QString& reason) {
                         Event_Error(code, fw::fromQt(reason));
                     });
    QObject::connect(client, &fw::HttpClient::downloadComplete, client,
                     [this] { Event_DownloadComplete(); });
}

cAutoUpdate::~cAutoUpdate() = default;

void cAutoUpdate::Close() { client_->close(); }

std::string cAutoUpdate::Explanation(const std::string& ownVersion) const
{
    const std::string& cr = GlobalPreferences::CR();
    return UpdateName + cr + fw::fromQt(Localization::k_My_Version()) + ownVersion + cr +
           fw::fromQt(Localization::k_Current_Version()) + UpdateVersion + cr + cr +
           UpdateDescription;
}

void cAutoUpdate::CheckVersion()
{
    // A client of its own for the page, closed when this returns, whatever the outcome.
    const std::unique_ptr<fw::HttpClient> pageClient = fw::newHttpClient();
    const std::string own = AutoUpdate::OwnVersionText();
    const fw::PageAnswer answer = pageClient->get(PageURL, PageLimits);
    if (answer.tooLarge) {
        fw::MsgBox(fw::fromQt(k_PageTooLarge()));
        return;
    }
    const std::string& page = answer.body;
    // Only a whole page with a success status is read: an error page or one cut
    // short may hold anything, a version tag among it.
    const bool answered = answer.status != 0 || !page.empty();
    if (answered && !answer.failure.empty()) {
        fw::MsgBox(fw::fromQt(k_CouldNotCheck().arg(fw::toQt(answer.failure))));
        return;
    }
    if (page.empty()) {
        fw::MsgBox(fw::fromQt(Localization::k_NoDataReceived()));
        return;
    }

    UpdateVersion = UpdatePage::PageVersion(page);
    // A page without one (a login page of a network on the way, say), or with one
    // that cannot be compared ("9.0.0 beta"), is no answer: "No update available"
    // would tell the user something nobody said.
    if (UpdateVersion.empty()) {
        fw::MsgBox(fw::fromQt(k_CouldNotCheck().arg(k_PageHoldsNoVersion())));
        return;
    }
    if (!UpdatePage::IsReadableVersion(UpdateVersion)) {
        fw::MsgBox(fw::fromQt(
            k_CouldNotCheck().arg(k_VersionCannotBeRead().arg(fw::toQt(UpdateVersion)))));
        return;
    }
    UpdateName = UpdatePage::ParseKey("name", page);
    fw::MessageDialog dialog;
    if (!UpdatePage::IsNewerVersion(own, UpdateVersion)) {
        UpdateDescription = UpdatePage::ParseKey("description", page);
        dialog.message = fw::fromQt(Localization::kST_No_Update_available());
        dialog.explanation = Explanation(own);
        dialog.actionCaption = fw::fromQt(Localization::kPB_Close_Caption());
        fw::dialogs().messageDialog(dialog);
        return;
    }

    const bool german = fw::textEquals(fw::fromQt(GlobalPreferences::kLanguage()), "german");
    UpdateDescription =
        UpdatePage::ParseKey(german ? "description_german" : "description_english", page);
    dialog.message = fw::fromQt(Localization::kST_Update_available());
    dialog.explanation = Explanation(own);
    dialog.actionCaption = fw::fromQt(Localization::kPB_Download_Program());
    dialog.cancelCaption = fw::fromQt(Localization::kPB_Cancel_Caption());
    if (fw::dialogs().messageDialog(dialog) != fw::DialogAnswer::Action) return;

    UpdateURL = UpdatePage::ParseKey("url_MacOSX", page);
    // The page is outside the program's hands: only a secure web address is fetched
    // (over plain http anyone on the way could hand over another archive; a "file:"
    // address would copy a local file instead). Redirects never lead to less safe ones.
    switch (UpdatePage::ClassifyDownloadAddress(UpdateURL)) {
    case UpdatePage::DownloadAddress::Secure:
        break;
    case UpdatePage::DownloadAddress::Insecure:
        fw::MsgBox(fw::fromQt(k_InsecureDownloadAddress()));
        return;
    case UpdatePage::DownloadAddress::Unusable:
        fw::MsgBox(fw::fromQt(k_NoDownloadAddress()));
        return;
    }
    fw::FileDialog save;
    save.title = fw::fromQt(Localization::kST_Select_the_Save_Location());
    save.prompt = save.title;
    save.directory = fw::desktopFolder();
    save.suggestedName = AutoUpdate::kSuggestedFileName;
    SaveItem = fw::dialogs().saveFile(save);
    if (SaveItem) Update(*SaveItem);
}

void cAutoUpdate::Update(const std::string& file)
{
    wAutoUpdate& window = wAutoUpdate::instance();
    window.Associate(shared_from_this());
    window.ResetProgress();
    window.control<QLabel>(QStringLiteral("stTitle"))->setText(fw::toQt(UpdateName));
    window.showWindow();
    // The client writes a temporary file and puts it in place only when the whole
    // answer has arrived, so a stopped download never leaves a broken archive.
    client_->getToFile(UpdateURL, file);
}

void cAutoUpdate::Event_ReceiveProgress(long long bytesReceived, long long totalBytes)
{
    wAutoUpdate* window = windowOf(this);
    if (!window) return;
    setProgress(*window->control<QProgressBar>(QStringLiteral("pbDownload")), bytesReceived,
                totalBytes);
    window->control<QLabel>(QStringLiteral("stProgress"))
        ->setText(fw::toQt(Megabytes(bytesReceived) + " MB of " + Megabytes(totalBytes) + " MB"));
}

void cAutoUpdate::Event_Error(int code, const std::string& reason)
{
    // The window stays, showing the error, until the user presses Cancel.
    wAutoUpdate* window = windowOf(this);
    if (!window) return;
    window->control<QLabel>(QStringLiteral("stTitle"))
        ->setText(QStringLiteral("Error %1: There was an error").arg(code));
    // The client replaces a file only with a whole download, so whatever is there
    // now was there before.
    if (SaveItem) fw::showFileFailure("download", *SaveItem, reason, fw::saveOutcome(*SaveItem));
}

void cAutoUpdate::Event_DownloadComplete()
{
    // Closing the window releases this updater only once this event is over.
    if (wAutoUpdate* window = windowOf(this)) window->close();
    if (SaveItem)
        Global_Methods::ShowFolder(fw::fromQt(QFileInfo(fw::toQt(*SaveItem)).absolutePath()));
}
