// A genome in the template field edited whole (200 Mb of FASTA in 80-base lines):
// Select All with Delete or a letter typed over it, a Cut's edit, a Copy and a Cut
// of all of it and a Paste of what was cut, a Paste's Undo and Redo, and the Undo
// and Redo of each cost the window's thread what they touch (the chunks at the
// edit's ends, the rows in sight), never a copy or a reading of the genome, with
// huge pages and without; after every step the text is the one the same edits make
// of a plain string, and the clipboard holds what was copied, whatever the field
// did since. bench_whole_genome_edits times them.
#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <optional>

#include "checks_fixture.h"
#include "controls/sequence_view.h"
#include "support/no_huge_pages.h"
#include "support/random_bases.h"
#include "support/text_work_of.h"

namespace checkstest {
namespace {

constexpr qsizetype kBases = 200'000'000;
constexpr qsizetype kLine = 80;
const QString kHeader = QStringLiteral(">chr\n");

// `bases` random bases in lines of kLine under a header line.
QString fastaGenome(qsizetype bases = kBases)
{
    QString t(kHeader.size() + bases + bases / kLine, Qt::Uninitialized);
    QChar* at = t.data();
    for (const QChar c : kHeader) *at++ = c;
    testsupport::RandomBases next(20261216);
    for (qsizetype i = 0; i < bases; ++i) {
        *at++ = QLatin1Char(next());
        if (i % kLine == kLine - 1) *at++ = QLatin1Char('\n');
    }
    return t;
}

// The rows a view of `columns` characters a row lays `text` out in: a line takes
// as many as its characters fill, at least one.
qsizetype rowsOf(const QString& text, qsizetype columns)
{
    qsizetype rows = 0, start = 0;
    for (qsizetype end = text.indexOf(QLatin1Char('\n')); ; end = text.indexOf(QLatin1Char('\n'), start)) {
        const qsizetype len = (end < 0 ? text.size() : end) - start;
        rows += len == 0 ? 1 : (len + columns - 1) / columns;
        if (end < 0) return rows;
        start = end + 1;
    }
}


struct WholeGenomeEditTest : ChecksTest, testing::WithParamInterface<bool> {};

TEST_P(WholeGenomeEditTest, AnEditOfTheWholeGenomeAndItsUndoAnswerAtOnce)
{
    std::optional<testsupport::NoHugePages> noHugePages;
    if (!GetParam()) noHugePages.emplace();
    window().showWindow();
    const QString genome = fastaGenome();
    templateField().setText(genome);
    SequenceView& view = *templateField().sequenceView();
    const SequenceDocument& doc = view.document();
    const qsizetype middleLine = kHeader.size() + kBases / 2 / kLine * (kLine + 1);
    const QString withoutLine = QString(genome).remove(middleLine, kLine + 1);
    // All but the header line, read where it stands in the genome.
    const QString sequenceLines =
        QString::fromRawData(genome.constData() + kHeader.size(), genome.size() - kHeader.size());

    // Each step: what it does, the text after it, and what the clipboard holds then
    // where it holds something.
    const struct {
        const char* name;
        std::function<void()> act;
        QString after;
        QString clipboard = {};
    } steps[] = {
        {"Select All + Delete", [&] { view.selectAll(); view.del(); }, QString()},
        {"its Undo", [&] { view.undo(); }, genome},
        {"its Redo", [&] { view.redo(); }, QString()},
        {"Undo again", [&] { view.undo(); }, genome},
        {"a letter typed over Select All",
         [&] {
             view.selectAll();
             QTest::keyClick(&view, Qt::Key_A);
         },
         QStringLiteral("a")},
        {"its Undo", [&] { view.undo(); }, genome},
        {"its Redo", [&] { view.redo(); }, QStringLiteral("a")},
        {"Undo again", [&] { view.undo(); }, genome},
        {"the edit of a Cut from line 2 to the end",
         [&] {
             view.setSelection(kHeader.size(), doc.size());
             view.replaceSelection(QString());
         },
         kHeader},
        {"its Undo", [&] { view.undo(); }, genome},
        {"its Redo", [&] { view.redo(); }, kHeader},
        {"Undo again", [&] { view.undo(); }, genome},
        {"a line deleted in the middle",
         [&] {
             view.setSelection(middleLine, kLine + 1);
             view.del();
         },
         withoutLine},
        {"its Undo", [&] { view.undo(); }, genome},
        {"Select All + Copy",
         [&] {
             view.selectAll();
             view.copy();
         },
         genome, genome},
        {"a Cut from line 2 to the end",
         [&] {
             view.setSelection(kHeader.size(), doc.size());
             view.cut();
         },
         kHeader, sequenceLines},
        {"a Paste of what was cut over all",
         [&] {
             view.selectAll();
             view.paste();
         },
         sequenceLines, sequenceLines},
        {"its Undo", [&] { view.undo(); }, kHeader, sequenceLines},
        {"the Cut's Undo", [&] { view.undo(); }, genome, sequenceLines},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const qsizetype touched = testsupport::textWorkOf(step.act);
        EXPECT_LT(touched, testsupport::kWorkInSight)
            << step.name << " handled " << touched << " characters";
        EXPECT_TRUE(doc.equals(step.after)) << "size " << doc.size();
        EXPECT_EQ(doc.lineBreakCount(), step.after.count(QLatin1Char('\n')));
        EXPECT_EQ(view.rowCount(), rowsOf(step.after, view.columns()));
        if (!step.clipboard.isNull()) {
            EXPECT_TRUE(QGuiApplication::clipboard()->text() == step.clipboard);
        }
    }

    // A Paste of the whole genome over a letter: its Undo and Redo move chunks too.
    view.selectAll();
    QTest::keyClick(&view, Qt::Key_A);
    QGuiApplication::clipboard()->setText(genome);
    view.selectAll();
    view.paste();
    ASSERT_TRUE(doc.equals(genome));
    for (const bool undo : {true, false}) {
        const qsizetype touched =
            testsupport::textWorkOf([&] { undo ? view.undo() : view.redo(); });
        EXPECT_LT(touched, testsupport::kWorkInSight)
            << (undo ? "Undo" : "Redo") << " of the Paste handled " << touched << " characters";
        EXPECT_TRUE(doc.equals(undo ? QStringLiteral("a") : genome));
        EXPECT_EQ(view.rowCount(), rowsOf(undo ? QStringLiteral("a") : genome, view.columns()));
    }
    QGuiApplication::clipboard()->clear();
}

INSTANTIATE_TEST_SUITE_P(Memory, WholeGenomeEditTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithHugePages" : "WithoutHugePages";
                         });

// A genome replaced by a short paste stays within Undo's reach through the edits
// after it: the history's room follows what the field has held, not the short text
// it holds now. (The genome is more than the history's least room, so that alone
// would not keep it.)
using GenomeUndoTest = ChecksTest;

TEST_F(GenomeUndoTest, AGenomeReplacedByAShortPasteIsUndoneThroughLaterEdits)
{
    window().showWindow();
    const QString genome = fastaGenome(50'000'000);
    templateField().setText(genome);
    SequenceView& view = *templateField().sequenceView();
    const SequenceDocument& doc = view.document();
    const QString paste = fastaGenome(1'000'000).mid(kHeader.size());
    QGuiApplication::clipboard()->setText(paste);
    view.selectAll();
    view.paste();
    ASSERT_TRUE(doc.equals(paste));
    constexpr int kEdits = 10;
    for (int i = 0; i < kEdits; ++i) {
        view.setSelection(100 + i * 5'000, 0);
        QTest::keyClick(&view, i % 2 == 0 ? Qt::Key_A : Qt::Key_Delete);
    }
    ASSERT_EQ(doc.size(), paste.size());

    int undos = 0;
    for (; undos <= kEdits && doc.canUndo(); ++undos) view.undo();
    EXPECT_EQ(undos, kEdits + 1);
    EXPECT_TRUE(doc.equals(genome)) << "size " << doc.size();
    EXPECT_FALSE(doc.canUndo());
    QGuiApplication::clipboard()->clear();
}

}  // namespace
}  // namespace checkstest
