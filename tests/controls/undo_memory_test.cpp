// What a template field's text and its undo history hold, told by the process's own
// resident memory: ten thousand one-character edits through the keyboard keep the
// characters removed, not the chunks they were cut from (64 KB each); a piece kept
// of a pasted genome costs the piece, not the genome; and whole replacements hold
// the text and the steps Undo reaches, the room holding two of them whole.
#include <malloc.h>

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
        const std::size_t after = testsupport::residentAnonymousBytes();
        if (kResidentSizeIsTheProgramsOwn) {
            EXPECT_LT(after - std::min(after, before), kMostGrowth)
                << "grew from " << before / 1024 << " kB to " << after / 1024 << " kB";
        }

        int undos = 0;
        for (; undos < kEdits && view->document().canUndo(); ++undos) view->undo();
        EXPECT_EQ(undos, kEdits);
        EXPECT_TRUE(view->document().equals(text));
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
        doc.replace(at, doc.size() - at - kKept, QString());
        texts.push_back(texts.back() + genome.last(kKept));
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
    for (; doc.canUndo(); ++undos) doc.undo();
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
    }

    const std::size_t grown = grewBy(before, doc);
    int undos = 0;
    for (; doc.canUndo(); ++undos) doc.undo();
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

}  // namespace
