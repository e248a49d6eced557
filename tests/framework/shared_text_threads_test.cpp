// A sequence field's characters read on another thread (a count, a check) while
// the window's thread edits them and writes whole texts: each reader keeps the
// text of its snapshot, and a text is written over its old buffer only once no
// reader holds any of it. make test-tsan runs this under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "framework/shared_text.h"
#include "framework/text_work.h"

namespace {

QString bases(std::mt19937& rng, qsizetype n)
{
    QString s(n, Qt::Uninitialized);
    for (QChar& c : s) c = QLatin1Char("GATC"[rng() % 4]);
    return s;
}

// Writes `text` whole into `chunks`, over its last buffer where that is free.
void writeWhole(fw::ChunkedText& chunks, const QString& text)
{
    std::shared_ptr<fw::ChunkedText::Buffer> fresh;
    QChar* out = chunks.roomInPlace(text.size());
    if (!out) out = (fresh = fw::ChunkedText::newBuffer(text.size()))->data();
    std::copy(text.begin(), text.end(), out);
    chunks.written(std::move(fresh), text.size());
}

// Reads the snapshot on a thread of its own, letting it go before the thread
// ends as a job's worker does; `same` tells whether it read `text`.
std::thread readOn(fw::ChunkedText::Snapshot snapshot, const QString& text, std::atomic<bool>& same)
{
    return std::thread([snapshot = std::move(snapshot), &text, &same]() mutable {
        same = snapshot.pieces().toString() == text;
        snapshot = {};
    });
}

TEST(SharedText, ASnapshotReadOnAnotherThreadKeepsItsTextThroughEditsAndRewrites)
{
    std::mt19937 rng(20261216);
    fw::ChunkedText chunks;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Keys typed while a reader reads.
        writeWhole(chunks, bases(rng, 300'000));
        const QString typedOver = chunks.pieces(0, chunks.size()).toString();
        std::atomic<bool> same{false};
        std::thread reader = readOn(chunks.snapshot(), typedOver, same);
        for (int key = 0; key < 50; ++key)
            chunks.replace(static_cast<qsizetype>(rng() % chunks.size()), 1, bases(rng, 2));
        reader.join();
        EXPECT_TRUE(same);

        // A whole text written over the buffer the reader read, as soon as it
        // lets its share go.
        writeWhole(chunks, bases(rng, 300'000));
        const QString writtenOver = chunks.pieces(0, chunks.size()).toString();
        std::atomic<bool> alike{false};
        reader = readOn(chunks.snapshot(), writtenOver, alike);
        QChar* room = nullptr;
        while (!(room = chunks.roomInPlace(writtenOver.size()))) std::this_thread::yield();
        const QString last = bases(rng, writtenOver.size());
        std::copy(last.begin(), last.end(), room);
        chunks.written(nullptr, last.size());
        reader.join();
        EXPECT_TRUE(alike);
        EXPECT_EQ(chunks.pieces(0, chunks.size()).toString(), last);
    }
}

// The count of characters handled is each thread's own: a text shared with
// another holder costs nothing, a reader on another thread adds nothing here,
// and a copy on this thread adds its size.
TEST(SharedText, TheWorkCountIsTheCountingThreadsOwn)
{
    std::mt19937 rng(20261216);
    fw::ChunkedText chunks;
    writeWhole(chunks, bases(rng, 300'000));
    const QString text = chunks.pieces(0, chunks.size()).toString();
    const fw::TextWorkCounter here;
    fw::ChunkedText handed;
    handed.adopt(chunks.snapshot());
    std::atomic<bool> same{false};
    readOn(handed.snapshot(), text, same).join();
    EXPECT_TRUE(same);
    EXPECT_EQ(here.characters(), 0);
    EXPECT_EQ(handed.pieces(0, handed.size()).toString(), text);
    EXPECT_EQ(here.characters(), text.size());
}

}  // namespace
