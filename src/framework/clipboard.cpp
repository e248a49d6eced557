#include "framework/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/service_slot.h"
#include "framework/text_work.h"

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
    const QMimeData* offer(QClipboard::Mode mode) const override
    {
        return board() ? board()->mimeData(mode) : nullptr;
    }
    bool ownsOffer(QClipboard::Mode mode) const override
    {
        if (!board()) return false;
        return mode == QClipboard::Selection ? board()->ownsSelection() : board()->ownsClipboard();
    }

private:
    // None before the application object exists (plain C++ tests).
    static QClipboard* board() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }
};

ServiceSlot<ClipboardService, SystemClipboard> installed;

}  // namespace

ClipboardService& clipboard() { return installed.get(); }

void setClipboardService(ClipboardService* service) { installed.install(service); }

const QMimeData* ClipboardService::offer(QClipboard::Mode) const { return nullptr; }

bool ClipboardService::ownsOffer(QClipboard::Mode) const { return false; }

bool clipboardOffersText(QClipboard::Mode mode)
{
    const ClipboardService& service = clipboard();
    if (const QMimeData* offer = service.offer(mode)) return offer->hasText();
    return mode == QClipboard::Clipboard && service.hasText();
}

PasteText textToPaste(QClipboard::Mode mode)
{
    using Outcome = PasteText::Outcome;
    const ClipboardService& service = clipboard();
    const QMimeData* offer = service.offer(mode);
    if (!offer) {
        // A service of text alone: nothing travels, so nothing can be lost.
        if (mode != QClipboard::Clipboard || !service.hasText()) return {};
        QString text = toQt(service.text());
        if (text.isEmpty()) return {};
        return {Outcome::Text, std::move(text), nullptr};
    }
    if (const auto* copied = qobject_cast<const CopiedText*>(offer); copied && copied->part())
        return {Outcome::Text, {}, copied};
    if (!offer->hasText()) return {};
    QString text = offer->text();
    if (!text.isEmpty()) return {Outcome::Text, std::move(text), nullptr};
    // An empty text from this program's own offer is what it holds. From another
    // program it cannot be told from a transfer that ended with nothing (Qt hands
    // both as an empty text), and a paste of it would change nothing either way:
    // the user is told that no text came, and both reasons it may have.
    if (service.ownsOffer(mode)) return {};
    return {Outcome::NoneArrived, {}, nullptr};
}

void reportNoTextArrived()
{
    MsgBox("No text arrived from the program holding the clipboard: it may have offered an "
           "empty text or stopped answering. Nothing was pasted.");
}

namespace {

const QString kPlainText = QStringLiteral("text/plain");

// A run of written characters is read this many at a time: a few hundred
// kilobytes, in the processor's cache while it is encoded.
constexpr qsizetype kWrittenAtOnce = qsizetype{1} << 16;

}  // namespace

CopiedText::CopiedText(ChunkedText::Part part) : part_(std::move(part)), size_(part_->size) {}

CopiedText::CopiedText(qsizetype size, Write write) : size_(size), write_(std::move(write)) {}

QStringList CopiedText::formats() const { return {kPlainText}; }

bool CopiedText::hasFormat(const QString& mimeType) const { return mimeType == kPlainText; }

void CopiedText::read(const std::function<void(QStringView)>& take) const
{
    if (part_) {
        for (QStringView piece : part_->pieces()) {
            countTextWork(piece.size());
            take(piece);
        }
        return;
    }
    std::vector<QChar> block(static_cast<std::size_t>(std::min(kWrittenAtOnce, size_)));
    for (qsizetype at = 0; at < size_; at += kWrittenAtOnce) {
        const qsizetype n = std::min(kWrittenAtOnce, size_ - at);
        write_(at, n, block.data());
        countTextWork(n);
        take(QStringView(block.data(), n));
    }
}

QVariant CopiedText::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != kPlainText) return {};
    if (type.id() == QMetaType::QString) {
        QString text(size_, Qt::Uninitialized);
        sequence_memory::prepare(text.data(), static_cast<std::size_t>(size_) * sizeof(QChar));
        QChar* out = text.data();
        read([&out](QStringView piece) {
            std::copy(piece.begin(), piece.end(), out);
            out += piece.size();
        });
        return text;
    }
    // Another program's: UTF-8, a pair of surrogates split between pieces kept whole.
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray bytes;
    bytes.reserve(size_);
    read([&](QStringView piece) { bytes.append(encoder(piece)); });
    return bytes;
}

}  // namespace fw
