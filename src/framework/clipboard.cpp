#include "framework/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

#include "framework/convert.h"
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

private:
    // None before the application object exists (plain C++ tests).
    static QClipboard* board() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }
};

ServiceSlot<ClipboardService, SystemClipboard> installed;

}  // namespace

ClipboardService& clipboard() { return installed.get(); }

void setClipboardService(ClipboardService* service) { installed.install(service); }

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
