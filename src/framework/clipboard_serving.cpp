#include "framework/clipboard_serving.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "framework/x11_requests.h"

namespace fw {

PiecesOfText::PiecesOfText(QByteArray bytes, qsizetype pieceSize)
    : bytes_(std::move(bytes)), pieceSize_(pieceSize)
{
}

std::optional<QByteArrayView> PiecesOfText::next()
{
    if (ended_) return std::nullopt;
    const qsizetype n = std::min(pieceSize_, bytes_.size() - sent_);
    const QByteArrayView piece(bytes_.constData() + sent_, n);
    sent_ += n;
    ended_ = n == 0;
    return piece;
}

namespace {

// A piece of a large text: small enough that a reader takes it in a moment even on
// a machine loaded twice over (a 16 MB one took more than 5 s there), large enough
// that a genome goes in a few dozen round trips.
constexpr qsizetype kPieceBytes = qsizetype{1} << 20;

// A reader that lives but has taken no piece for this long has given up: its
// transfer and the copy of the text it holds go. A reader that ends is seen at once
// (its window is destroyed).
constexpr int kReaderIdleLimitMs = 30000;

// A property change's request takes this many bytes besides its data: 24, and 4
// more in the long form a request past 256 KB takes.
constexpr qsizetype kChangePropertyHeader = 28;

const QString kPlainText = QStringLiteral("text/plain");

class ClipboardServer : public QObject, public QAbstractNativeEventFilter {
public:
    ClipboardServer(xcb_connection_t* c, QObject* parent)
        : QObject(parent),
          c_(c),
          clipboard_(x11::atom(c, "CLIPBOARD")),
          utf8String_(x11::atom(c, "UTF8_STRING")),
          text_(x11::atom(c, "TEXT")),
          plainText_(x11::atom(c, "text/plain")),
          incr_(x11::atom(c, "INCR")),
          pieceSize_(std::min(kPieceBytes, qsizetype{xcb_get_maximum_request_length(c)} * 4 -
                                               kChangePropertyHeader))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ClipboardServer() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_SELECTION_REQUEST:
            return answer(*static_cast<const xcb_selection_request_event_t*>(message));
        case XCB_PROPERTY_NOTIFY:
            return pieceTaken(*static_cast<const xcb_property_notify_event_t*>(message));
        case XCB_DESTROY_NOTIFY:
            return readerGone(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
        default:
            return false;
        }
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        for (const auto& [key, transfer] : transfers_)
            if (transfer->idle == event->timerId()) return end(key);
    }

private:
    // A reader's window and the property it reads through.
    using Key = std::pair<xcb_window_t, xcb_atom_t>;
    struct Transfer {
        xcb_atom_t type;
        PiecesOfText pieces;
        int idle = 0;
    };

    bool answer(const xcb_selection_request_event_t& request)
    {
        QClipboard::Mode mode;
        if (request.selection == clipboard_)
            mode = QClipboard::Clipboard;
        else if (request.selection == XCB_ATOM_PRIMARY)
            mode = QClipboard::Selection;
        else
            return false;
        QClipboard* board = QGuiApplication::clipboard();
        if (!(mode == QClipboard::Clipboard ? board->ownsClipboard() : board->ownsSelection()))
            return false;
        const QMimeData* data = board->mimeData(mode);
        if (!data || !data->hasText()) return false;
        std::optional<QByteArray> bytes = textAs(*data, request.target);
        if (!bytes) return false;

        // An obsolete reader names no property: the target is its name (ICCCM 2.2).
        const xcb_atom_t property = request.property ? request.property : request.target;
        const Key key{request.requestor, property};
        end(key);  // a new request through the same property ends the one before
        if (bytes->size() <= pieceSize_) {
            write(key, request.target, *bytes);
        } else {
            watch(request.requestor,
                  XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            // The reader is told the size (a lower bound) and then takes piece after piece.
            const auto size = static_cast<uint32_t>(
                std::min<qsizetype>(bytes->size(), std::numeric_limits<uint32_t>::max()));
            forget(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, key.first, key.second,
                                               incr_, 32, 1, &size));
            auto transfer = std::make_unique<Transfer>(
                Transfer{request.target, PiecesOfText(std::move(*bytes), pieceSize_),
                         startTimer(kReaderIdleLimitMs)});
            transfers_.emplace(key, std::move(transfer));
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        // An event is sent as 32 bytes, more than the notify's own.
        std::array<char, 32> sent{};
        std::memcpy(sent.data(), &notify, sizeof notify);
        forget(xcb_send_event_checked(c_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                                      sent.data()));
        xcb_flush(c_);
        return true;
    }

    // The bytes Qt would send for `target`; none for a target other than text.
    std::optional<QByteArray> textAs(const QMimeData& data, xcb_atom_t target) const
    {
        if (target == utf8String_ || target == plainText_) return data.data(kPlainText);
        // STRING is Latin-1 (ICCCM), and TEXT is answered with the same bytes.
        if (target == XCB_ATOM_STRING || target == text_)
            return QString::fromUtf8(data.data(kPlainText)).toLatin1();
        return std::nullopt;
    }

    // The reader deleted what it was given: the next piece goes.
    bool pieceTaken(const xcb_property_notify_event_t& event)
    {
        if (event.state != XCB_PROPERTY_DELETE) return false;
        const Key key{event.window, event.atom};
        const auto found = transfers_.find(key);
        if (found == transfers_.end()) return false;
        Transfer& transfer = *found->second;
        const QByteArrayView piece = *transfer.pieces.next();
        write(key, transfer.type, piece);
        if (piece.empty()) {
            end(key);
        } else {
            killTimer(transfer.idle);
            transfer.idle = startTimer(kReaderIdleLimitMs);
        }
        xcb_flush(c_);
        return true;
    }

    bool readerGone(xcb_window_t window)
    {
        bool any = false;
        for (auto at = transfers_.begin(); at != transfers_.end();) {
            if (at->first.first != window) {
                ++at;
                continue;
            }
            killTimer(at->second->idle);
            at = transfers_.erase(at);
            any = true;
        }
        return any;
    }

    void end(Key key)
    {
        const auto found = transfers_.find(key);
        if (found == transfers_.end()) return;
        killTimer(found->second->idle);
        transfers_.erase(found);
        const bool watched = std::any_of(transfers_.begin(), transfers_.end(), [&](const auto& t) {
            return t.first.first == key.first;
        });
        if (!watched) watch(key.first, XCB_EVENT_MASK_NO_EVENT);
        xcb_flush(c_);
    }

    // Requests about the reader's window: the reader may be gone by the time the
    // server reads them, and the error that then comes is nobody's concern.
    void forget(xcb_void_cookie_t request) { xcb_discard_reply(c_, request.sequence); }
    void watch(xcb_window_t window, uint32_t events)
    {
        forget(xcb_change_window_attributes_checked(c_, window, XCB_CW_EVENT_MASK, &events));
    }
    void write(const Key& key, xcb_atom_t type, QByteArrayView bytes)
    {
        forget(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, key.first, key.second, type,
                                           8, static_cast<uint32_t>(bytes.size()), bytes.data()));
    }

    xcb_connection_t* c_;
    xcb_atom_t clipboard_;
    xcb_atom_t utf8String_;
    xcb_atom_t text_;
    xcb_atom_t plainText_;
    xcb_atom_t incr_;
    qsizetype pieceSize_;
    std::map<Key, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

void installClipboardServing()
{
    static bool installed = false;
    if (installed || !qGuiApp) return;
    const std::optional<x11::Display> display = x11::display();
    if (!display) return;
    installed = true;
    new ClipboardServer(display->c, qGuiApp);
}

}  // namespace fw
