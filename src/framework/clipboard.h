#pragma once
// The clipboard's text. The application uses the system clipboard; a test may
// install its own service to read what was copied without touching the desktop.
#include <QMimeData>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/shared_text.h"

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

// A text field's text put on the system clipboard as it stood when copied, without
// a copy of it: its chunks, shared and never changed, or runs that write it. Its
// characters (text/plain, to this program) or UTF-8 bytes (to another program) are
// made only when asked for, so a Copy or Cut of a genome costs what it touches,
// whatever the field does afterwards; a paste in this program takes the chunks
// themselves (part()). A copy handed over at the program's quit is made then.
class CopiedText : public QMimeData {
    Q_OBJECT

public:
    // Writes `count` characters of the text from `from` on to `out`, on the
    // window's thread, from what it keeps alive and unchanged.
    using Write = std::function<void(qsizetype from, qsizetype count, QChar* out)>;

    explicit CopiedText(ChunkedText::Part part);
    CopiedText(qsizetype size, Write write);

    // The copied chunks, for a paste in this program; nullptr for written runs.
    const ChunkedText::Part* part() const { return part_ ? &*part_ : nullptr; }
    qsizetype size() const { return size_; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // Gives `take` the text's consecutive pieces.
    void read(const std::function<void(QStringView)>& take) const;

    std::optional<ChunkedText::Part> part_;
    qsizetype size_ = 0;
    Write write_;
};

}  // namespace fw
