// What an edit of a long text and its Undo and Redo cost, counted as the
// characters copied, written or read (framework/text_work.h): what the edit
// touches, however long the text and whatever it removed, so a history that kept
// a copy of a removed genome, or an edit that wrote the text out again, fails on
// any machine. bench_whole_genome_edits times the same edits at 200 Mb.
#include <gtest/gtest.h>

#include <functional>

#include "controls/sequence_document.h"
#include "support/random_bases.h"
#include "support/text_work_of.h"

namespace {

// 80 bases a line, 50 times what an edit may touch.
QString lines(qsizetype n)
{
    QString t(n, Qt::Uninitialized);
    testsupport::RandomBases next(20261216);
    for (qsizetype i = 0; i < n; ++i)
        t[i] = i % 81 == 80 ? QLatin1Char('\n') : QLatin1Char(next());
    return t;
}

TEST(SequenceDocumentWork, AnEditAndItsUndoAndRedoHandleWhatTheyTouch)
{
    const QString text = lines(50 * testsupport::kWorkInSight);
    const qsizetype middle = text.size() / 2 / 81 * 81;
    SequenceDocument doc;
    doc.setText(text);
    const QString pasted = lines(text.size() / 2);
    const struct {
        const char* what;
        qsizetype pos, removed;
        QString put;
    } edits[] = {
        {"all deleted", 0, text.size(), QString()},
        {"a letter over all", 0, text.size(), QStringLiteral("a")},
        {"all from line 2 cut", 81, text.size() - 81, QString()},
        {"a line deleted in the middle", middle, 81, QString()},
        {"a key in the middle", middle + 7, 0, QStringLiteral("T")},
        {"half of it pasted over a line", middle, 81, pasted},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        const QString after = QString(text).replace(e.pos, e.removed, e.put);
        // The edit itself reads what it puts in (its line breaks) and no more.
        const qsizetype edited =
            testsupport::textWorkOf([&] { doc.replace(e.pos, e.removed, e.put); });
        EXPECT_LT(edited, testsupport::kWorkInSight + e.put.size());
        for (const bool undo : {true, false}) {
            const qsizetype stepped =
                testsupport::textWorkOf([&] { undo ? doc.undo() : doc.redo(); });
            EXPECT_LT(stepped, testsupport::kWorkInSight) << (undo ? "Undo" : "Redo");
            EXPECT_TRUE(doc.equals(undo ? text : after)) << (undo ? "Undo" : "Redo");
        }
        ASSERT_TRUE(doc.undo());
        ASSERT_TRUE(doc.equals(text));
    }
}

}  // namespace
