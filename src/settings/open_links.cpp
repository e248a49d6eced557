/*
 * Tries the desktop opener first and only on failure tells the user where to go by hand. A mail
 * link is named by its decoded recipient, any other link by the URL as given, and a folder by its
 * absolute path.
 */
#include "settings/open_links.h"

#include <QDir>
#include <QUrl>

#include <string>

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/text.h"
#include "framework/url_opener.h"
#include "settings/localization.h"

namespace Global_Methods {

namespace {

constexpr std::string_view kMailScheme = "mailto:";

// The recipient of a mail link: what stands between "mailto:" and the query.
std::string recipient(std::string_view link)
{
    // Reached only after the scheme test, so the link is at least as long as "mailto:".
    std::string_view address = link.substr(kMailScheme.size());
    // With no query, find gives npos and substr keeps the whole rest.
    address = address.substr(0, address.find('?'));
    return fw::fromQt(QUrl::fromPercentEncoding(QByteArray(address.data(), address.size())));
}

}  // namespace

bool OpenLink(std::string_view url)
{
    if (fw::openUrl(url)) return true;
    // Position 0 means the link starts with the scheme in any letter case, "MAILTO:" included.
    if (fw::findNoCase(url, kMailScheme) == 0)
        fw::MsgBox(fw::fromQt(Localization::k_NoMailProgram()) + recipient(url));
    else
        fw::MsgBox(fw::fromQt(Localization::k_NoWebBrowser()) + std::string(url));
    return false;
}

bool ShowFolder(std::string_view path)
{
    if (fw::openFolder(path)) return true;
    fw::MsgBox(fw::fromQt(Localization::k_NoFileBrowser()) +
               fw::fromQt(QDir(fw::toQt(path)).absolutePath()));
    return false;
}

}  // namespace Global_Methods
