// The text behind the sequence fields and the view that shows it: edits, line
// index, styled spans and undo checked against a plain string on random edits;
// then a five-megabase template loaded, navigated, selected and edited through
// the real widget.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "controls/dna_sequence_field.h"
#include "controls/sequence_document.h"
#include "controls/sequence_view.h"
#include "framework/convert.h"
#include "science/dna_text.h"
#include "support/manual_clock.h"
#include "view_fixture.h"

namespace {

QString randomBases(std::mt19937& rng, qsizetype n, const char* alphabet = "GATC")
{
    const std::size_t k = std::strlen(alphabet);
    QString s(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) s[i] = QLatin1Char(alphabet[rng() % k]);
    return s;
}

std::vector<qsizetype> breaksOf(const QString& s)
{
    std::vector<qsizetype> out;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s[i] == QLatin1Char('\n')) out.push_back(i);
    return out;
}

void expectSpansWellFormed(const SequenceDocument& doc)
{
    qsizetype end = 0;
    for (const auto& s : doc.spans()) {
        EXPECT_GT(s.length, 0);
        EXPECT_GE(s.start, end);
        end = s.end();
    }
    EXPECT_LE(end, doc.size());
}

TEST(SequenceDocument, RandomEditsMatchAPlainStringAndUndoToTheStart)
{
    std::mt19937 rng(20240607);
    SequenceDocument doc;
    const QString plainStart = randomBases(rng, 300), red = randomBases(rng, 40),
                  plainEnd = randomBases(rng, 300, "GATC\n");
    doc.setRuns({SequenceDocument::textRun(plainStart),
                 SequenceDocument::textRun(red, colour(0xFF0000, true)),
                 SequenceDocument::textRun(plainEnd)});
    QString model = plainStart + red + plainEnd;
    std::vector<QString> history{model};
    // Snapshots taken along the way (a check reads one on another thread) keep
    // the text of their moment through every later edit, undo and redo.
    std::vector<std::pair<SequenceDocument::Snapshot, QString>> snapshots;

    for (int step = 0; step < 400; ++step) {
        if (step % 40 == 0) snapshots.emplace_back(doc.snapshot(), model);
        const qsizetype pos = rng() % (model.size() + 1);
        const qsizetype len = std::min<qsizetype>(rng() % 12, model.size() - pos);
        const QString text = randomBases(rng, rng() % 9, "GATC\n");
        doc.replace(pos, len, text, step % 3 == 0);
        model.replace(pos, len, text);
        history.push_back(model);
        ASSERT_TRUE(doc.equals(model)) << "step " << step;
        ASSERT_EQ(doc.lineBreaks(), breaksOf(model)) << "step " << step;
        expectSpansWellFormed(doc);
    }
    EXPECT_EQ(doc.text(), model);
    EXPECT_EQ(doc.toUtf8(), fw::fromQt(model));
    EXPECT_EQ(doc.mid(model.size() - 5, 99), model.right(5));

    while (doc.canUndo()) doc.undo();
    EXPECT_EQ(doc.text(), history.front());  // text and colours as they were
    EXPECT_EQ(doc.spans(),
              (std::vector<SequenceDocument::Span>{{300, 40, colour(0xFF0000, true)}}));
    EXPECT_EQ(doc.lineBreaks(), breaksOf(history.front()));
    while (doc.canRedo()) doc.redo();
    EXPECT_TRUE(doc.equals(model));
    for (const auto& [snapshot, text] : snapshots) EXPECT_EQ(snapshot.pieces().toString(), text);
}

// Edits of a text of many chunks, most across their edges, many long (a cut or a
// paste of a hundred thousand characters, the whole text deleted), undone and
// redone at random: the text and its line index stay the plain string's.
TEST(SequenceDocument, LongEditsAcrossChunksUndoneAndRedoneMatchAPlainString)
{
    std::mt19937 rng(20261218);
    SequenceDocument doc;
    QString model = randomBases(rng, 400'000, "GATCGATC\n");
    doc.setText(model);
    std::vector<QString> undone{}, history{model};
    for (int step = 0; step < 300; ++step) {
        const unsigned what = rng() % 10;
        if (what < 2 && doc.canUndo()) {
            doc.undo();
            undone.push_back(history.back());
            history.pop_back();
            model = history.back();
        } else if (what < 3 && doc.canRedo()) {
            doc.redo();
            model = undone.back();
            undone.pop_back();
            history.push_back(model);
        } else {
            const bool large = what < 6;
            const qsizetype pos = rng() % (model.size() + 1);
            const qsizetype len = step % 50 == 49 ? model.size() - pos
                                  : std::min<qsizetype>(model.size() - pos,
                                                        rng() % (large ? 120'000 : 40'000));
            const QString text = randomBases(rng, rng() % (large ? 120'000 : 5), "GATC\n");
            if (!doc.replace(pos, len, text)) continue;
            model.replace(pos, len, text);
            history.push_back(model);
            undone.clear();
        }
        ASSERT_TRUE(doc.equals(model)) << "step " << step;
        ASSERT_EQ(doc.lineBreakCount(), model.count(QLatin1Char('\n'))) << "step " << step;
        for (int probe = 0; probe < 8; ++probe) {
            const qsizetype pos = rng() % (model.size() + 1);
            ASSERT_EQ(doc.breaksBefore(pos), QStringView(model).left(pos).count(QLatin1Char('\n')))
                << "step " << step << " at " << pos;
            if (doc.lineBreakCount() == 0) continue;
            const qsizetype i = rng() % doc.lineBreakCount();
            ASSERT_EQ(model[doc.lineBreak(i)], QLatin1Char('\n'));
            ASSERT_EQ(doc.breaksBefore(doc.lineBreak(i)), i) << "step " << step;
        }
    }
    EXPECT_EQ(doc.lineBreaks(), breaksOf(model));
    // Back as far as the history's budget keeps (the oldest steps go first).
    std::size_t undos = 0;
    for (; doc.canUndo(); ++undos) doc.undo();
    ASSERT_LT(undos, history.size());
    EXPECT_TRUE(doc.equals(history[history.size() - 1 - undos]));
}

TEST(SequenceDocument, NewTextTakesTheStyleBeforeItAndUndoRestoresColours)
{
    SequenceDocument doc;
    const fw::TextStyle blue = colour(0x0000FF, true);
    doc.setRuns({SequenceDocument::textRun("AAA"), SequenceDocument::textRun("GGG", blue),
                 SequenceDocument::textRun("CCC")});

    doc.replace(4, 0, "tt");  // inside the blue run: blue
    doc.replace(0, 0, "x");   // at the very start, before plain text: plain
    EXPECT_EQ(doc.spans(), (std::vector<SequenceDocument::Span>{{4, 5, blue}}));
    doc.replace(4, 5, QString());  // the whole blue run
    EXPECT_TRUE(doc.spans().empty());
    doc.undo();
    EXPECT_EQ(doc.spans(), (std::vector<SequenceDocument::Span>{{4, 5, blue}}));
    EXPECT_EQ(doc.text(), "xAAAGttGGCCC");
}

// Each run is read alone, its line ends made "\n": a CRLF split between two runs
// is two line ends; an empty run adds nothing.
TEST(SequenceDocument, RunsReadAsEachRunAlone)
{
    const fw::TextStyle red = colour(0xFF0000, true);
    SequenceDocument doc;
    EXPECT_TRUE(doc.setRuns({SequenceDocument::textRun("GAT\r\nC\r"),
                             SequenceDocument::textRun(QStringLiteral("\nAA\u00e9"), red),
                             SequenceDocument::textRun("", red),
                             SequenceDocument::textRun("T\rT"),
                             SequenceDocument::textRun("\r\n\r\n", red)}));
    EXPECT_EQ(doc.text(), QStringLiteral("GAT\nC\n\nAA\u00e9T\nT\n\n"));
    EXPECT_EQ(doc.spans(), (std::vector<SequenceDocument::Span>{{6, 4, red}, {13, 2, red}}));
    EXPECT_EQ(doc.lineBreaks(), breaksOf(doc.text()));
}

// A text of runs takes the place of the last; whether the text changed is told by
// each piece of it, the last one too; memory stays near the text's size; a
// snapshot keeps the text it read.
TEST(SequenceDocument, RunsTakeTheLastTextsPlace)
{
    std::mt19937 rng(20261215);
    QString genome = randomBases(rng, 100'000);  // written in several pieces
    genome[50'000] = QLatin1Char('\n');
    QString lastChanged = genome;
    lastChanged.back() = lastChanged.back() == QLatin1Char('A') ? u'C' : u'A';
    QString firstChanged = genome;
    firstChanged.front() = firstChanged.front() == QLatin1Char('A') ? u'C' : u'A';
    const fw::TextStyle blue = colour(0x0000FF, false);
    struct Step {
        const char* what;
        QString text;
        bool blueStart;
        bool snapshotHeld;
        bool changed;
    };
    const Step steps[] = {
        {"the first text", genome, true, false, true},
        {"the same text in other colours", genome, false, false, false},
        {"a change in its last piece", lastChanged, false, false, true},
        {"a change while a snapshot reads the text", firstChanged, false, true, true},
        {"the same text while a snapshot reads it", firstChanged, false, true, false},
        {"a short text", QStringLiteral("GATTACAGATTACA"), true, false, true},
        {"the long text again", genome, true, false, true},
    };
    SequenceDocument doc;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QString before = doc.text();
        const auto snapshot = step.snapshotHeld ? doc.snapshot() : SequenceDocument::Snapshot{};
        EXPECT_EQ(doc.setRuns({SequenceDocument::textRun(step.text.first(10),
                                                         step.blueStart ? blue : fw::TextStyle{}),
                               SequenceDocument::textRun(step.text.sliced(10))}),
                  step.changed);
        EXPECT_EQ(doc.text(), step.text);
        EXPECT_EQ(doc.lineBreaks(), breaksOf(step.text));
        const std::vector<SequenceDocument::Span> blueSpan{{0, 10, blue}};
        EXPECT_EQ(doc.spans(), step.blueStart ? blueSpan : std::vector<SequenceDocument::Span>{});
        // Memory stays near the text's size: a short text after a long one gives
        // the long one's memory back.
        EXPECT_LE(doc.memoryUse(), 4 * sizeof(QChar) * std::size_t(step.text.size() + 4096));
        if (step.snapshotHeld) {
            EXPECT_EQ(snapshot.pieces().toString(), before);
        }
    }
}

// Runs that read their characters elsewhere (a product's middle, read from the
// template) and read the same place in the same form as the last text's runs in
// the same place are known unchanged without being read; every other text is read
// as far as its first difference.
TEST(SequenceDocument, RunsReadingWhereTheLastOnesReadAreKnownUnchangedUnread)
{
    std::mt19937 rng(20261216);
    const std::string bases = fw::fromQt(randomBases(rng, 100'000));
    const std::string copied = bases;
    const auto length = static_cast<qsizetype>(bases.size()) - 1;
    int reads = 0;
    // The bases from `offset` on, as they stand (form 0) or in lower case (form 1).
    const auto basesRun = [&reads, length](const std::string& from, std::size_t offset, int form) {
        const char* at = from.data() + offset;
        SequenceDocument::Run run{length, {}, {}, true, at, form};
        run.write = [&reads, at, form](qsizetype first, qsizetype count, QChar* out) {
            ++reads;
            for (qsizetype i = 0; i < count; ++i)
                out[i] = QLatin1Char(form == 0 ? at[first + i] : char(at[first + i] | 0x20));
        };
        return run;
    };
    const auto product = [&](const char* primer, const std::string& from, std::size_t offset,
                             int form) {
        return std::vector<SequenceDocument::Run>{SequenceDocument::textRun(primer),
                                                  basesRun(from, offset, form)};
    };
    const std::string first = bases.substr(0, length);
    std::string lower = first;
    for (char& c : lower) c = char(c | 0x20);
    const struct {
        const char* what;
        std::vector<SequenceDocument::Run> runs;
        bool changed;
        bool read;
        std::string shown;
    } rows[] = {
        {"the same bases again", product("AC", bases, 0, 0), false, false, "AC" + first},
        {"the same bases copied elsewhere", product("AC", copied, 0, 0), false, true,
         "AC" + first},
        {"the same bases in another form", product("AC", bases, 0, 1), true, true, "AC" + lower},
        {"the bases one further on", product("AC", bases, 1, 0), true, true,
         "AC" + bases.substr(1)},
        {"another primer before the same bases", product("AG", bases, 0, 0), true, false,
         "AG" + first},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SequenceDocument doc;
        doc.setRuns(product("AC", bases, 0, 0));
        reads = 0;
        EXPECT_EQ(doc.setRuns(row.runs), row.changed);
        EXPECT_EQ(reads > 0, row.read);
        EXPECT_EQ(doc.toUtf8(), row.shown);
    }
}

// A text of many chunks held by a snapshot (a count reading it) and by another
// document (the text handed to the calculator): an edit of either writes anew
// only what it touches, so both still read the same memory far from every edit,
// and each holder keeps the text of its own moment. Edits at the ends, across a
// chunk's end, long pastes and cuts, and random keys, against a plain string.
TEST(SequenceDocument, AnEditOfASharedTextWritesAnewOnlyWhatItTouches)
{
    std::mt19937 rng(20261216);
    const QString text = randomBases(rng, 1'000'000, "GATC\n");
    SequenceDocument doc;
    doc.setText(text);
    const SequenceDocument::Snapshot snapshot = doc.snapshot();
    SequenceDocument handed;
    EXPECT_TRUE(handed.setBody(doc.body()));
    EXPECT_FALSE(handed.setBody(doc.body()));  // the very same text: no change
    EXPECT_EQ(handed.text(), text);
    EXPECT_EQ(handed.lineBreaks(), breaksOf(text));
    // Where both documents hold the character at `pos` of `text`, edits before it
    // having moved it by `moved` in `doc`.
    const auto sameMemory = [&](qsizetype pos, qsizetype moved) {
        return doc.pieces(pos + moved, 1).begin()->data() ==
               handed.pieces(pos, 1).begin()->data();
    };
    ASSERT_TRUE(sameMemory(900'000, 0));

    const struct {
        const char* what;
        qsizetype pos;
        qsizetype removed;
        QString text;
    } edits[] = {
        {"a key at the start", 0, 0, "A"},
        {"a key at the end", -1, 0, "C"},
        {"bases across a chunk's end", 65'530, 20, "TT"},
        {"a long paste", 500'000, 0, randomBases(rng, 100'000)},
        {"a long cut", 300'000, 70'000, QString()},
        {"a line end typed", 200'000, 0, "\n"},
    };
    QString model = text;
    qsizetype moved = 0;  // of the characters after every edit
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        const qsizetype pos = e.pos < 0 ? model.size() : e.pos;
        ASSERT_TRUE(doc.replace(pos, e.removed, e.text));
        model.replace(pos, e.removed, e.text);
        if (pos < 900'000) moved += e.text.size() - e.removed;
        ASSERT_EQ(doc.text(), model);
        EXPECT_EQ(doc.lineBreaks(), breaksOf(model));
        EXPECT_TRUE(sameMemory(900'000, moved));
    }
    for (int key = 0; key < 300; ++key) {
        const qsizetype pos = static_cast<qsizetype>(rng() % 800'000);
        const qsizetype removed = static_cast<qsizetype>(rng() % 3);
        const QString typed = randomBases(rng, rng() % 3, "GATC\n");
        doc.replace(pos, removed, typed, true);
        model.replace(pos, removed, typed);
        moved += typed.size() - removed;
    }
    ASSERT_EQ(doc.text(), model);
    EXPECT_EQ(doc.lineBreaks(), breaksOf(model));
    EXPECT_TRUE(sameMemory(900'000, moved));

    // The handed text edited in its turn: the other keeps its own.
    ASSERT_TRUE(handed.replace(10, 5, "GG"));
    EXPECT_EQ(handed.text(), QString(text).replace(10, 5, "GG"));
    EXPECT_EQ(doc.text(), model);
    EXPECT_TRUE(sameMemory(900'000 - 3, moved + 3));
    EXPECT_EQ(snapshot.pieces().toString(), text);
    while (doc.canUndo()) doc.undo();
    EXPECT_TRUE(doc.equals(text));
}

// A generated text (a PCR product) handed to another document goes as it is, none
// of it read; a snapshot reads it a block at a time where the snapshot is read;
// the handed text's first edit writes it out, and it is then edited as any text,
// the product and the snapshot keeping theirs.
TEST(SequenceDocument, AGeneratedTextIsHandedOnUnreadAndWrittenOutByItsFirstEdit)
{
    std::mt19937 rng(20261217);
    const QString bases = randomBases(rng, 300'000, "GATC\n");
    qsizetype read = 0;  // characters of `bases` written
    SequenceDocument::Run middle{bases.size(), {}, {}, false, bases.constData(), 0};
    middle.write = [&](qsizetype from, qsizetype count, QChar* out) {
        read += count;
        std::copy_n(bases.constData() + from, count, out);
    };
    const QString text = "ACG" + bases + "T";
    SequenceDocument product;
    product.setRuns({SequenceDocument::textRun("ACG", colour(0x0000FF, false)), middle,
                     SequenceDocument::textRun("T")});
    read = 0;

    SequenceDocument handed;
    EXPECT_TRUE(handed.setBody(product.body()));
    EXPECT_FALSE(handed.setBody(product.body()));  // the very same text: no change
    const SequenceDocument::Snapshot snapshot = handed.snapshot();
    EXPECT_EQ(read, 0);
    EXPECT_EQ(handed.size(), text.size());
    EXPECT_EQ(handed.lineBreaks(), breaksOf(text));
    QString blocks;
    EXPECT_TRUE(snapshot.read([&blocks](QStringView block) {
        blocks += block;
        return true;
    }));
    EXPECT_EQ(blocks, text);
    EXPECT_FALSE(snapshot.read([](QStringView) { return false; }));  // the reader stopped

    ASSERT_TRUE(handed.replace(100'000, 10, "\nGG"));
    const QString edited = QString(text).replace(100'000, 10, "\nGG");
    EXPECT_EQ(handed.text(), edited);
    EXPECT_EQ(handed.lineBreaks(), breaksOf(edited));
    EXPECT_EQ(product.text(), text);
    EXPECT_EQ(snapshot.pieces().toString(), text);
    handed.undo();
    EXPECT_TRUE(handed.equals(text));
}

TEST(SequenceDocument, TypingIsOneUndoStepUntilTheCaretMoves)
{
    SequenceDocument doc;
    doc.setText("GATC");
    for (int i = 0; i < 3; ++i) doc.replace(4 + i, 0, "A", true);
    doc.closeUndoStep();
    doc.replace(7, 0, "C", true);
    EXPECT_EQ(doc.text(), "GATCAAAC");
    doc.undo();
    EXPECT_EQ(doc.text(), "GATCAAA");
    const auto put = doc.undo();
    EXPECT_EQ(doc.text(), "GATC");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->start, 4);
    EXPECT_FALSE(doc.canUndo());
}

// ---- the view --------------------------------------------------------------------

TEST_F(ViewFixture, FiveMegabaseTemplateLoadsNavigatesAndEdits)
{
    std::mt19937 rng(5);
    const QString genome = randomBases(rng, 5'000'000);
    QSignalSpy changes(field, &MW_EditField::TextChange);
    field->setText(genome);
    ASSERT_EQ(field->Length(), 5'000'000);
    const qsizetype cols = view->columns();
    ASSERT_GT(cols, 10);
    EXPECT_EQ(view->rowCount(), (5'000'000 + cols - 1) / cols);
    // The text, one undo step and the line index stay near the text's own size.
    EXPECT_LT(view->document().memoryUse(), 3u * 5'000'000 * sizeof(QChar));

    field->select(2'500'000, 0);
    for (int i = 0; i < 10; ++i) key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(field->SelStart(), 2'500'000);
    EXPECT_EQ(field->SelLength(), 10);
    const QString before = field->SelText();
    fw::runMenuCommand("Edit_ComplementSelectedSequence");
    EXPECT_EQ(field->Text().mid(2'500'000, 10),
              fw::toQt(Bio_Module::ComplementDNASequence(fw::fromQt(before))));
    EXPECT_EQ(field->Length(), 5'000'000);

    key(Qt::Key_Down);  // one row further, same column
    EXPECT_EQ(view->cursorPosition(), 2'500'010 + cols);
    key(Qt::Key_Home);
    EXPECT_EQ(view->cursorPosition() % cols, 0);
    QTest::keyClicks(view, "nn");
    EXPECT_EQ(field->Length(), 5'000'002);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->cursorPosition(), 5'000'002);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());

    fw::runMenuCommand("EditUndo");
    fw::runMenuCommand("EditUndo");
    EXPECT_TRUE(view->document().equals(genome));
    EXPECT_EQ(changes.count(), 6);  // load, complement, two keys, two undos
}

TEST_F(ViewFixture, RowsWrapAtTheWidthAndLineBreaksStartNewRows)
{
    const qsizetype n = view->columns();
    const QString text = QString(2 * n, 'A') + "\n\n" + QString(n + 1, 'C');
    field->setText(text);
    EXPECT_EQ(view->rowCount(), 2 + 1 + 2);
    // The end of a line that fills its row stands at the row's end, not below it.
    EXPECT_EQ(view->caretPoint(2 * n).y(), view->caretPoint(n).y());
    EXPECT_GT(view->caretPoint(2 * n).x(), view->caretPoint(2 * n - 1).x());
    field->select(2 * n, 0);
    key(Qt::Key_Down);
    EXPECT_EQ(view->cursorPosition(), 2 * n + 1);  // the empty line
    key(Qt::Key_Down);
    EXPECT_EQ(view->cursorPosition(), 3 * n + 2);  // the column kept from the first row
    key(Qt::Key_Down);
    EXPECT_EQ(view->cursorPosition(), text.size());  // clipped to the short last row
    key(Qt::Key_Return);
    key(Qt::Key_Backspace);
    EXPECT_EQ(field->Text(), text);
}

// An edit lays out only the lines it touched: after random edits, undos and redos
// the rows are those of a view given the same text anew.
TEST_F(ViewFixture, RowsAfterEditsAreThoseOfTheSameTextLaidOutAnew)
{
    auto* fresh = place(new EF_DNA_Sequence, "EF_Fresh", {10, 220, 400, 200});
    std::mt19937 rng(11);
    field->setText(randomBases(rng, 3000, "GATC\n"));
    for (int step = 0; step < 300; ++step) {
        const qsizetype size = view->length();
        switch (rng() % 6) {
        case 0: view->undo(); break;
        case 1: view->redo(); break;
        default:
            view->setSelection(rng() % (size + 1), rng() % 3 == 0 ? rng() % 400 : rng() % 3);
            view->replaceSelection(randomBases(rng, rng() % 3 == 0 ? rng() % 300 : rng() % 3,
                                               "GATC\n\n"));
        }
        fresh->setText(field->Text());
        ASSERT_EQ(view->rowCount(), fresh->sequenceView()->rowCount()) << "step " << step;
        for (int probe = 0; probe < 5; ++probe) {
            const qsizetype pos = rng() % (view->length() + 1);
            view->verticalScrollBar()->setValue(0);
            ASSERT_EQ(view->caretPoint(pos), fresh->sequenceView()->caretPoint(pos))
                << "step " << step << " at " << pos;
        }
    }
}

// Lines kept whole take one row each through edits, scroll sideways to the caret,
// and a click lands on the character under it; wrapping again rewraps them.
TEST_F(ViewFixture, LinesKeptWholeTakeOneRowEachAndScrollSideways)
{
    const qsizetype n = view->columns();
    const QString text = QString(3 * n, 'A') + "\n" + QString(2, 'C');
    field->setText(text);
    view->setWrapsLines(false);
    EXPECT_EQ(view->rowCount(), 2);
    QScrollBar* across = view->horizontalScrollBar();
    const int range = across->maximum();
    EXPECT_GT(range, 0);

    field->select(static_cast<int>(text.size()), 0);  // the short line's end
    QTest::keyClicks(view, QString(4 * n, 'g'));
    EXPECT_EQ(view->rowCount(), 2);
    EXPECT_GT(across->maximum(), range);
    EXPECT_GT(across->value(), range);
    const QPoint caret = view->caretPoint(view->cursorPosition());
    EXPECT_TRUE(caret.x() >= 0 && caret.x() < view->viewport()->width()) << caret.x();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(text.size() + 2 * n));
    EXPECT_EQ(view->cursorPosition(), text.size() + 2 * n);

    view->setWrapsLines(true);
    EXPECT_EQ(view->rowCount(), 3 + 5);
    EXPECT_EQ(across->maximum(), 0);
}

TEST_F(ViewFixture, MouseSelectsByDragShiftClickAndDoubleClick)
{
    field->setText(QString(1000, 'G') + " ACGT " + QString(10, 'T'));
    const qsizetype n = view->columns();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(5));
    QMouseEvent move(QEvent::MouseMove, at(n + 7), view->viewport()->mapToGlobal(at(n + 7)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(n + 7));
    EXPECT_EQ(field->SelStart(), 5);
    EXPECT_EQ(field->SelLength(), n + 2);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(2));
    EXPECT_EQ(field->SelStart(), 2);
    EXPECT_EQ(field->SelLength(), 3);  // the anchor stayed at 5

    field->select(1000, 0);  // brings the word into view
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at(1003));
    EXPECT_EQ(field->SelText(), "ACGT");
}

// The left button pressed, moved with it held, or let go, at a point of the view.
void mouse(SequenceView& view, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

// A selection dragged past an edge and held there, the mouse still, scrolls on by
// itself as time passes, the selection following to the edge: past the template
// field's bottom and past the right edge of a view that keeps lines whole (the
// Alignment), and back past the top and the left. It stops when the mouse comes
// back and when it lets go.
TEST_F(ViewFixture, ADragHeldPastAnEdgeScrollsOnUntilTheMouseComesBackOrLetsGo)
{
    testsupport::ManualClock clock;
    const qsizetype n = view->columns();
    const QString rows = QString(300 * n, 'A');
    const QString wideLines = (QString(40 * n, 'C') + "\n").repeated(20);
    const struct {
        const char* edge;
        bool wraps;
        QPoint toward;  // the edge, seen from the view's centre
    } edges[] = {
        {"bottom", true, {0, 1}},
        {"top", true, {0, -1}},
        {"right, lines kept whole", false, {1, 0}},
        {"left, lines kept whole", false, {-1, 0}},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.edge);
        view->setWrapsLines(e.wraps);
        field->setText(e.wraps ? rows : wideLines);
        QScrollBar& bar = e.toward.y() != 0 ? *view->verticalScrollBar()
                                            : *view->horizontalScrollBar();
        const int sign = e.toward.x() + e.toward.y();
        bar.setValue(sign < 0 ? bar.maximum() : 0);
        const QRect inSight = view->viewport()->rect();
        const QPoint centre = inSight.center();
        const QPoint held = centre + QPoint(e.toward.x() * (inSight.width() / 2 + 20),
                                            e.toward.y() * (inSight.height() / 2 + 20));
        // A second goes by, the mouse still: how far the bar and the caret went.
        const auto aSecond = [&] {
            const int from = bar.value();
            const qsizetype reached = view->cursorPosition();
            clock.advance(1000);
            EXPECT_TRUE(inSight.contains(view->caretPoint(view->cursorPosition())));
            const qsizetype selected = (view->cursorPosition() - reached) * sign;
            return std::pair{(bar.value() - from) * sign, selected};
        };

        mouse(*view, QEvent::MouseButtonPress, centre);
        const qsizetype anchor = view->cursorPosition();
        mouse(*view, QEvent::MouseMove, held);
        auto [scrolled, selected] = aSecond();
        EXPECT_GE(scrolled, 10 * bar.singleStep());
        EXPECT_GT(selected, 0);
        mouse(*view, QEvent::MouseMove, centre);  // back in the view
        EXPECT_EQ(aSecond(), std::pair(0, qsizetype{0}));
        mouse(*view, QEvent::MouseMove, held);
        std::tie(scrolled, selected) = aSecond();
        EXPECT_GE(scrolled, 10 * bar.singleStep());
        EXPECT_GT(selected, 0);
        mouse(*view, QEvent::MouseButtonRelease, held);
        EXPECT_EQ(aSecond(), std::pair(0, qsizetype{0}));
        // One selection, from where the drag began.
        const qsizetype selectionEnd = view->selectionStart() + view->selectionLength();
        EXPECT_EQ(sign > 0 ? view->selectionStart() : selectionEnd, anchor);
    }
}

// Held further past the edge, a drag scrolls on faster.
TEST_F(ViewFixture, ADragHeldFurtherPastTheEdgeScrollsOnFaster)
{
    testsupport::ManualClock clock;
    auto* other = place(new EF_DNA_Sequence, "EF_Far", {10, 220, 400, 200});
    const QString rows = QString(5000 * view->columns(), 'A');
    SequenceView& nearer = *view;
    SequenceView& further = *other->sequenceView();
    for (auto [v, pixelsPast] : {std::pair{&nearer, 10}, std::pair{&further, 100}}) {
        v->setText(rows);
        const QRect inSight = v->viewport()->rect();
        mouse(*v, QEvent::MouseButtonPress, inSight.center());
        mouse(*v, QEvent::MouseMove, QPoint(inSight.center().x(), inSight.bottom() + pixelsPast));
    }
    clock.advance(1000);
    EXPECT_GT(nearer.verticalScrollBar()->value(), 0);
    EXPECT_GT(further.verticalScrollBar()->value(), 4 * nearer.verticalScrollBar()->value());
    for (SequenceView* v : {&nearer, &further})
        mouse(*v, QEvent::MouseButtonRelease, v->viewport()->rect().center());
}

// A text change is reported only when the text changed: an edit that leaves it as
// it was (and would clear every check result of the template) reports none.
TEST_F(ViewFixture, EditsThatLeaveTheTextAsItWasReportNoChange)
{
    QSignalSpy changes(field, &MW_EditField::TextChange);
    key(Qt::Key_Delete);  // in the empty field
    fw::runMenuCommand("EditClear");
    field->setText("GATTACA");
    ASSERT_EQ(changes.count(), 1);

    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Delete);  // forward delete at the end
    fw::runMenuCommand("EditClear");  // with nothing selected, at the end
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Backspace);  // at the start
    view->setRuns({SequenceDocument::textRun(field->Text())});  // the same text again
    field->select(0, 4);
    fw::runMenuCommand("Edit_AllUpperCase");  // already upper case
    field->select(0, 4);
    fw::runMenuCommand("Edit_KeepOnlyGATC");  // nothing to leave out
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(field->Text(), "GATTACA");
    EXPECT_FALSE(view->document().canUndo());  // and no empty undo steps

    field->select(0, 4);
    key(Qt::Key_Delete);  // a real delete still reports its change
    EXPECT_EQ(field->Text(), "ACA");
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ViewFixture, ReadOnlyFieldSelectsAndCopiesButDoesNotChange)
{
    field->setText("GATTACA");
    field->setReadOnly(true);
    QTest::keyClicks(view, "cc");
    key(Qt::Key_Backspace);
    field->select(1, 3);
    fw::runMenuCommand("Edit_InvertSelectedSequence");
    fw::runMenuCommand("EditCopy");
    EXPECT_EQ(field->Text(), "GATTACA");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ATT");
}

// A right-click offers the edit commands: in a read-only field (the PCR product)
// only Copy and Select All, which work as their keys do.
TEST_F(ViewFixture, TheContextMenuOffersTheEditCommandsTheFieldTakes)
{
    field->setText("GATTACA");
    const auto menuItems = [this] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                view->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view->viewport(), &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        std::map<QString, QAction*> items;
        if (menu)
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) items[QString(a->text()).remove('&')] = a;
        return std::pair{menu, items};
    };
    field->select(1, 3);
    auto [menu, items] = menuItems();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(items.size(), 7u);
    EXPECT_TRUE(items["Cut"]->isEnabled());
    menu->close();

    field->setReadOnly(true);
    field->select(0, 0);
    std::tie(menu, items) = menuItems();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items.at("Copy")->isEnabled());  // nothing selected
    items.at("Select All")->trigger();
    menu->close();
    EXPECT_EQ(field->SelLength(), 7);
    std::tie(menu, items) = menuItems();
    ASSERT_TRUE(items.count("Copy"));
    items.at("Copy")->trigger();
    menu->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "GATTACA");
    EXPECT_EQ(field->Text(), "GATTACA");
}

}  // namespace
