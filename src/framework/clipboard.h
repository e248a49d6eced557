#pragma once
// The clipboard's text. The application uses the system clipboard; a test may
// install its own service to read what was copied without touching the desktop.
#include <QClipboard>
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

    // What the clipboard (or X11's selection) offers a paste, as the platform hands
    // it: another program's data are fetched only as they are read, and that
    // transfer may end with nothing. nullptr where the service holds text alone
    // (hasText() and text() then stand for the offer).
    virtual const QMimeData* offer(QClipboard::Mode mode) const;
    // Whether this program made the offer, so its text comes without a transfer.
    virtual bool ownsOffer(QClipboard::Mode mode) const;
};

// The service in force (the system clipboard unless a test installed another).
ClipboardService& clipboard();
// nullptr puts the system clipboard back.
void setClipboardService(ClipboardService* service);

inline bool clipboardHasText() { return clipboard().hasText(); }
inline std::string clipboardText() { return clipboard().text(); }
inline void setClipboardText(std::string_view text) { clipboard().setText(text); }

class CopiedText;

// What a paste takes from the clipboard (through the service in force).
struct PasteText {
    enum class Outcome {
        Text,        // text to put in: `copied`'s chunks where set, else `text`
        NoText,      // none offered: a paste does nothing
        NoneArrived,  // another program offered text and handed none (or an empty one)
    };
    Outcome outcome = Outcome::NoText;
    QString text;
    const CopiedText* copied = nullptr;  // a copy made in this program, shared
};
// Reads the offer once. Another program's transfer that ends without data (the X
// clipboard gives up after about 5 s with nothing, also part-way through a long
// transfer) comes as an empty text of an offer that lists text, as an empty text
// that program handed at once does: NoneArrived, since the two cannot be told apart.
PasteText textToPaste(QClipboard::Mode mode = QClipboard::Clipboard);
// Whether a paste has anything to take: the offer lists text. Nothing is fetched.
bool clipboardOffersText(QClipboard::Mode mode = QClipboard::Clipboard);
// Tells the user that no text arrived, with both reasons it may have (an empty text
// offered, or a program that stopped answering), and that nothing was pasted.
void reportNoTextArrived();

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
