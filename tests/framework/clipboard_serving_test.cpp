// A text too large for one property goes to another program piece by piece: every
// byte once and in order, no piece larger than asked, then one empty piece that
// ends the transfer (the reader's sign that all came), then none.
#include <gtest/gtest.h>

#include <vector>

#include "framework/clipboard_serving.h"

namespace {

TEST(PiecesOfText, EveryByteOnceInOrderThenOneEmptyPieceThenNone)
{
    constexpr qsizetype kPiece = 4;
    const struct {
        const char* name;
        qsizetype size;
        std::vector<qsizetype> pieces;
    } rows[] = {
        {"less than a piece", 3, {3}},
        {"one piece exactly", 4, {4}},
        {"a byte past a piece", 5, {4, 1}},
        {"whole pieces only", 12, {4, 4, 4}},
        {"whole pieces and a part", 14, {4, 4, 4, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray text(row.size, Qt::Uninitialized);
        for (qsizetype i = 0; i < row.size; ++i) text[i] = static_cast<char>('a' + i % 26);
        fw::PiecesOfText pieces(text, kPiece);
        QByteArray joined;
        std::vector<qsizetype> sizes;
        bool ended = false;
        for (qsizetype n = 0; n <= row.size && !ended; ++n) {
            const std::optional<QByteArrayView> piece = pieces.next();
            ASSERT_TRUE(piece) << "none before the empty piece";
            ended = piece->empty();
            if (!ended) {
                joined += *piece;
                sizes.push_back(piece->size());
            }
        }
        EXPECT_TRUE(ended) << "no empty piece";
        EXPECT_EQ(joined, text);
        EXPECT_EQ(sizes, row.pieces);
        EXPECT_FALSE(pieces.next()) << "a piece after the end";
    }
}

}  // namespace
