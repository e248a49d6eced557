#pragma once
// How another program on the X server is handed the text this program put on the
// clipboard or the X selection. Qt's own answer sends a text larger than one
// request in pieces of the server's largest request (16 MB) and gives the transfer
// up for good when a piece is not taken within 5 s; on a busy machine such a piece
// takes longer, and the reader then waits for ever. Here a text's requests are
// answered with the bytes Qt would send, a large text in pieces a reader takes in
// a moment, and a transfer ends only when it is done, its reader is gone, or the
// reader has taken nothing for a long while. Other targets stay Qt's.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace fw {

// Needs the application object; does nothing off X11; later calls do nothing.
void installClipboardServing();

// A text too large for one property, handed out as ICCCM's INCR transfer takes it:
// a piece each time the reader took the one before, then an empty piece that ends
// the transfer, then none.
class PiecesOfText {
public:
    PiecesOfText(QByteArray bytes, qsizetype pieceSize);

    std::optional<QByteArrayView> next();

private:
    QByteArray bytes_;
    qsizetype pieceSize_;
    qsizetype sent_ = 0;
    bool ended_ = false;
};

}  // namespace fw
