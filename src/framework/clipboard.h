#pragma once
// The clipboard's text. The application uses the system clipboard; a test may
// install its own service to read what was copied without touching the desktop.
#include <string>
#include <string_view>

namespace fw {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual bool hasText() const = 0;
    virtual std::string text() const = 0;   // UTF-8; empty when there is none
    virtual void setText(std::string_view text) = 0;  // replaces whatever it held
};

// The service in force (the system clipboard unless a test installed another).
ClipboardService& clipboard();
// nullptr puts the system clipboard back.
void setClipboardService(ClipboardService* service);

inline bool clipboardHasText() { return clipboard().hasText(); }
inline std::string clipboardText() { return clipboard().text(); }
inline void setClipboardText(std::string_view text) { clipboard().setText(text); }

}  // namespace fw
