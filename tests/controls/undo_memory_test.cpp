// What a template field's text and its undo history hold, told by the process's own
// resident memory: ten thousand one-character edits through the keyboard keep the
// characters removed, not the chunks they were cut from (64 KB each); a piece kept
// of a pasted genome costs the piece, not the genome; and whole replacements hold
// the text and the steps Undo reaches, the room holding two of them whole.
#include <malloc.h>

#include <functional>
#include <map>
#include <random>

#include "controls/sequence_document.h"
#include "support/random_bases.h"
#include "support/resident_memory.h"
#include "view_fixture.h"

namespace {

constexpr int kEdits = 10'000;
// Far above what the steps' characters and bookkeeping take (a few megabytes),
// far below a chunk held per step (over 300 MB).
constexpr std::size_t kMostGrowth = std::size_t{40} << 20;
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator keeps freed memory aside and pads every allocation:
// the resident size is then its figure more than the program's, and goes unchecked.
constexpr bool kResidentSizeIsTheProgramsOwn = false;
#else
constexpr bool kResidentSizeIsTheProgramsOwn = true;
#endif

// The resident size once freed heap memory has gone back to the system.
std::size_t residentNow()
{
    malloc_trim(0);
    return testsupport::residentAnonymousBytes();
}

// `bases` random bases in lines of 60.
QString templateOf(qsizetype bases)
{
    QString t;
    t.reserve(bases + bases / 60);
    testsupport::RandomBases next(20261216);
    for (qsizetype i = 0; i < bases; ++i) {
        t.append(QLatin1Char(next()));
        if (i % 60 == 59) t.append(QLatin1Char('\n'));
    }
    return t;
}

// The blocks of characters alive, found apart from the document's own count: by
// walking the chunks the text and its history hold and collecting each block once,
// with the characters each holder keeps of it.
struct BlockFound {
    std::size_t bytes = 0;
    qsizetype text = 0;
    qsizetype kept = 0;
};

// Whether the characters held leave most of a block unused (under a quarter): the
// history then pays for it, or the text for those characters only.
bool smallPartOf(qsizetype characters, const BlockFound& block)
{
    return std::size_t(characters) * sizeof(QChar) * 4 < block.bytes;
}

// The document's count of its blocks is exactly what the blocks alive come to, both
// ways: a block counted twice (one the text and its history both keep), like one
// not counted at all, fails here, where the resident size would let either pass.
void expectExactBlockCount(const SequenceDocument& doc)
{
    std::map<const void*, BlockFound> alive;
    doc.forEachChunkHeld([&](const fw::ChunkedText::Chunk& c, fw::BlockUse::Holder holder) {
        BlockFound& block = alive[c.block.id];
        EXPECT_TRUE(block.bytes == 0 || block.bytes == c.block.bytes) << "a block of two sizes";
        block.bytes = c.block.bytes;
        (holder == fw::BlockUse::Holder::Text ? block.text : block.kept) += c.size;
    });
    std::size_t all = 0, text = 0, kept = 0;
    for (const auto& [id, block] : alive) {
        all += block.bytes;
        if (block.text > 0)
            text += smallPartOf(block.text, block) ? std::size_t(block.text) * sizeof(QChar)
                                                   : block.bytes;
        if (block.kept > 0 && (block.text == 0 || smallPartOf(block.text, block)))
            kept += block.bytes;
    }
    EXPECT_EQ(doc.blockUse().bytes(), all) << alive.size() << " blocks alive";
    EXPECT_EQ(doc.blockUse().textBytes(), text);
    EXPECT_EQ(doc.blockUse().keptBytes(), kept);
}

TEST_F(ViewFixture, TenThousandOneCharacterEditsHoldTheirSizeAndAllUndo)
{
    const struct {
        const char* name;
        qsizetype bases;
        Qt::Key key;
        bool scattered;  // each at a random place, else all at the caret in the middle
    } cases[] = {
        {"Backspace in 20 kb", 20'000, Qt::Key_Backspace, false},
        {"Backspace in 5 Mb", 5'000'000, Qt::Key_Backspace, false},
        {"Delete at scattered places of 5 Mb", 5'000'000, Qt::Key_Delete, true},
    };
    std::mt19937 rng(109);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = templateOf(c.bases);
        field->setText(text);
        view->setSelection(text.size() / 2, 0);
        QApplication::processEvents();
        const std::size_t before = testsupport::residentAnonymousBytes();
        ASSERT_GT(before, 0u);

        for (int i = 0; i < kEdits; ++i) {
            if (c.scattered) view->setSelection(rng() % (view->document().size() - 1), 0);
            key(c.key);
        }
        ASSERT_EQ(view->document().size(), text.size() - kEdits);
        expectExactBlockCount(view->document());
        const std::size_t after = testsupport::residentAnonymousBytes();
        if (kResidentSizeIsTheProgramsOwn) {
            EXPECT_LT(after - std::min(after, before), kMostGrowth)
                << "grew from " << before / 1024 << " kB to " << after / 1024 << " kB";
        }

        int undos = 0;
        for (; undos < kEdits && view->document().canUndo(); ++undos) view->undo();
        EXPECT_EQ(undos, kEdits);
        EXPECT_TRUE(view->document().equals(text));
        expectExactBlockCount(view->document());
    }
}

// The bytes of texts of `characters` in lines of 60 with their line index and chunk
// lists: a line break every 61 characters takes 2 bytes of 122, the lists a little.
std::size_t withIndex(qsizetype characters)
{
    const std::size_t bytes = static_cast<std::size_t>(characters) * sizeof(QChar);
    return bytes + bytes / 32;
}

// Memory a document holds beyond `before`: what the process's resident size says,
// which must stay near what the document says it holds.
std::size_t grewBy(std::size_t before, const SequenceDocument& doc)
{
    const std::size_t after = residentNow();
    const std::size_t grown = after - std::min(after, before);
    if (kResidentSizeIsTheProgramsOwn) {
        EXPECT_LT(grown, doc.memoryUse() + doc.memoryUse() / 100 * 15)
            << "the document says it holds " << doc.memoryUse() / 1024 << " kB";
    }
    return grown;
}

// Eight times a 50 Mb genome pasted at the end of a short template and all of it but
// its last 40,000 characters deleted: the history's room keeps the last two rounds'
// genomes (a paste and its deletion each), and what the text keeps of the older
// ones costs what it keeps, not the genome it was cut from.
TEST(DocumentMemory, APieceKeptOfAPastedGenomeCostsThePiece)
{
    constexpr qsizetype kKept = 40'000;
    constexpr int kRounds = 8;
    const QString genome = templateOf(50'000'000);
    SequenceDocument doc;
    doc.setText(templateOf(10'000));
    std::vector<QString> texts{doc.text()};  // after each round
    const std::size_t before = residentNow();
    for (int round = 0; round < kRounds; ++round) {
        const qsizetype at = doc.size();
        doc.replace(at, 0, QString(genome.constData(), genome.size()));  // a paste's own text
        expectExactBlockCount(doc);
        doc.replace(at, doc.size() - at - kKept, QString());
        texts.push_back(texts.back() + genome.last(kKept));
        expectExactBlockCount(doc);  // the genome's block: the text's piece and the step's rest
    }
    ASSERT_TRUE(doc.equals(texts.back()));

    // The room: two texts of the largest size the field held, with their line
    // indexes, and a few megabytes beside.
    const std::size_t room = 2 * withIndex(genome.size() + texts.back().size());
    const std::size_t grown = grewBy(before, doc);
    if (kResidentSizeIsTheProgramsOwn) {
        EXPECT_LT(grown, room + (std::size_t{16} << 20)) << "grew by " << grown / 1024 << " kB";
    }

    // Undo reaches the last two rounds whole, each a paste and a deletion.
    int undos = 0;
    for (; doc.canUndo(); ++undos) {
        doc.undo();
        expectExactBlockCount(doc);
    }
    EXPECT_EQ(undos, 4);
    EXPECT_TRUE(doc.equals(texts[kRounds - 2]));
}

// A 50 Mb text set, then five times replaced whole by another of its size (as Select
// All + Complement does): Undo reaches the last two replacements, and the process
// holds the text and the two texts those steps put back, nothing more (not the
// first text's buffer, which no step reaches).
TEST(DocumentMemory, WholeReplacementsHoldTheTextAndTheTwoStepsUndoReaches)
{
    constexpr int kReplacements = 5;
    SequenceDocument doc;
    const std::size_t before = residentNow();
    doc.setText(templateOf(50'000'000));
    const qsizetype size = doc.size();
    for (int round = 0; round < kReplacements; ++round) {
        QString next = doc.text();
        next[round] = QLatin1Char('N');  // each text its own: Ns at its first `round + 1` places
        doc.replace(0, size, next);
        expectExactBlockCount(doc);
    }

    const std::size_t grown = grewBy(before, doc);
    int undos = 0;
    for (; doc.canUndo(); ++undos) {
        doc.undo();
        expectExactBlockCount(doc);
    }
    EXPECT_EQ(undos, 2);
    if (kResidentSizeIsTheProgramsOwn) {
        EXPECT_LT(grown, (1 + static_cast<std::size_t>(undos)) * withIndex(size) +
                             (std::size_t{16} << 20))
            << "grew by " << grown / 1024 << " kB";
    }
    // Back at the text of the third replacement.
    EXPECT_EQ(doc.at(2), QLatin1Char('N'));
    EXPECT_NE(doc.at(3), QLatin1Char('N'));
}

// A block the text and its history both keep: the middle of a text deleted leaves
// the rest in the text and the middle in the step, both of the text's one block,
// counted once; Undo, Redo, typing and the history let go keep the count exact.
TEST(DocumentMemory, ABlockTheTextAndItsHistoryBothKeepIsCountedOnce)
{
    SequenceDocument doc;
    doc.setText(templateOf(1'000'000));
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"set", [] {}},
        {"the middle deleted", [&] { doc.replace(400'000, 200'000, QString()); }},
        {"a short part deleted", [&] { doc.replace(10, 5, QString()); }},
        {"undone", [&] { doc.undo(); }},
        {"undone again", [&] { doc.undo(); }},
        {"redone", [&] { doc.redo(); }},
        {"typed over the redo", [&] { doc.replace(5, 0, QStringLiteral("ACGT")); }},
        {"set anew", [&] { doc.setText(templateOf(1000)); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        expectExactBlockCount(doc);
    }
}

}  // namespace
