#include "framework/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/convert.h"
#include "framework/service_slot.h"

namespace fw {

namespace {

class SystemClipboard : public ClipboardService {
public:
    bool hasText() const override
    {
        const QMimeData* data = board() ? board()->mimeData() : nullptr;
        return data && data->hasText();
    }
    std::string text() const override { return board() ? fromQt(board()->text()) : std::string(); }
    void setText(std::string_view text) override
    {
        if (board()) board()->setText(toQt(text));
    }

private:
    // None before the application object exists (plain C++ tests).
    static QClipboard* board() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }
};

ServiceSlot<ClipboardService, SystemClipboard> installed;

}  // namespace

ClipboardService& clipboard() { return installed.get(); }

void setClipboardService(ClipboardService* service) { installed.install(service); }

}  // namespace fw
