// Ten thousand one-character edits of a template through the keyboard, each its
// own undo step. What the history keeps of each is the character removed, not the
// chunk of text it was cut from (64 KB), so the process's own resident memory grows
// by a few megabytes where a chunk held per step takes hundreds; and every step
// undoes, back to the template.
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

}  // namespace
