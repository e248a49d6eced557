/*
 * Both openUrl and openFolder go through the opener held in the service slot, the desktop one
 * unless another was installed; a folder's path is made absolute and turned into a file URL first.
 */
#include "framework/url_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "framework/convert.h"
#include "framework/service_slot.h"

namespace fw {

namespace {

class DesktopOpener : public UrlOpener {
public:
    bool open(const std::string& url) override
    {
        // Tolerant parsing escapes what a hand-written link leaves bare (blanks).
        const QUrl parsed(toQt(url), QUrl::TolerantMode);
        // An address that does not parse is refused without ever reaching the system's handlers.
        return parsed.isValid() && QDesktopServices::openUrl(parsed);
    }
};

ServiceSlot<UrlOpener, DesktopOpener> installed;

}  // namespace

UrlOpener& urlOpener() { return installed.get(); }

void setUrlOpener(UrlOpener* opener) { installed.install(opener); }

bool openUrl(std::string_view url) { return urlOpener().open(std::string(url)); }

bool openFolder(std::string_view path)
{
    // A relative path resolves against the current directory.
    const QString absolute = QDir(toQt(path)).absolutePath();
    return urlOpener().open(fromQt(QUrl::fromLocalFile(absolute).toString()));
}

}  // namespace fw
