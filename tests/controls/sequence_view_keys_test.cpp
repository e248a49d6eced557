// The caret's keys in a sequence field, as every editor takes them: Up and Down
// (and Page Up and Down) go to the column the last Left, Right, word move, Home,
// End, click or edit set, through shorter rows, on lines that fit, wrap or are kept
// whole; Ctrl+Left and Ctrl+Right go by words and line ends; Shift extends the
// selection; a page key turns the view's page with the caret.
#include <QScrollBar>

#include <vector>

#include "support/text_work_of.h"
#include "view_fixture.h"

namespace {

enum class Layout {
    Fits,       // every line fits its row
    Wraps,      // rows of 20 columns
    KeptWhole,  // a line takes one row, however long
};

// Lines of 20 bases; the field is wide enough for them.
const QString kTwentyBases = QStringLiteral("ACGTACGTACGTACGTACGT\n").repeated(8).chopped(1);
// Lines of 50, 5, 50, 0 and 50 characters: rows 0-19, 20-39, 40-50 | 51-56 |
// 57-76, 77-96, 97-107 | 108 | 109-128, 129-148, 149-159 at 20 columns.
const QString kLongAndShort = QString(50, 'A') + "\n" + QString(5, 'C') + "\n" +
                              QString(50, 'G') + "\n\n" + QString(50, 'T');
const QString kHeader = QStringLiteral(">chr1 x\nACGT  \n  ACGT");

struct Step {
    const char* keys;  // as QKeySequence reads them; "Click" clicks at `cursor`
    qsizetype cursor;  // where the caret is after it
    qsizetype anchor = -1;  // the selection's other end; -1: none
    int times = 1;  // pressed so often
};

struct KeyCase {
    const char* name;
    const QString& text;
    Layout layout;
    std::vector<Step> steps;  // from the text's start
};

const KeyCase kCases[] = {
    {"UpAndDownAfterRight", kTwentyBases, Layout::Fits,
     {{"Ctrl+End", 167}, {"Ctrl+Home", 0}, {"Down", 21}, {"Down", 42}, {"Right", 47, -1, 5},
      {"Down", 68}, {"Right", 70, -1, 2}, {"Up", 49}}},
    {"UpAndDownAfterLeftHomeAndEnd", kTwentyBases, Layout::Fits,
     {{"Right", 5, -1, 5}, {"Down", 26}, {"Left", 25}, {"Down", 46}, {"End", 62}, {"Up", 41},
      {"Home", 21}, {"Down", 42}, {"Ctrl+End", 167}, {"Up", 146}}},
    {"UpAndDownAfterAWordMove", kTwentyBases, Layout::Fits,
     {{"Down", 21}, {"Right", 26, -1, 5}, {"Down", 47}, {"Ctrl+Left", 42}, {"Up", 21},
      {"Right", 24, -1, 3}, {"Ctrl+Right", 41}, {"Down", 62}}},
    {"UpAndDownAfterAClickOrAnEdit", kTwentyBases, Layout::Fits,
     {{"Down", 21}, {"Down", 42}, {"Click", 47}, {"Down", 68}, {"Right", 69}, {"G", 70},
      {"Up", 49}, {"Up", 28}}},
    {"ShiftExtendsAndKeepsTheColumn", kTwentyBases, Layout::Fits,
     {{"Down", 21}, {"Shift+Right", 24, 21, 3}, {"Shift+Down", 45, 21}, {"Shift+Left", 44, 21},
      {"Shift+Up", 23, 21}, {"Shift+Up", 2, 21}, {"Down", 23}, {"Ctrl+Shift+Right", 41, 23},
      {"Shift+Down", 62, 23}, {"Left", 23}, {"Shift+End", 41, 23}, {"Shift+Home", 21, 23},
      {"Down", 42}}},
    {"TheColumnThroughShorterRows", kLongAndShort, Layout::Wraps,
     {{"Right", 15, -1, 15}, {"Down", 35}, {"Down", 50}, {"Down", 56}, {"Down", 72},
      {"Left", 71}, {"Down", 91}, {"Down", 107}, {"Down", 108}, {"Down", 123}, {"Up", 108},
      {"Up", 107}, {"Up", 91}}},
    {"EndOfAWrappedLineThenUp", kLongAndShort, Layout::Wraps,
     {{"Down", 20}, {"Down", 40}, {"End", 50}, {"Up", 30}, {"Up", 10}, {"Down", 30}}},
    {"TheColumnThroughShorterLinesKeptWhole", kLongAndShort, Layout::KeptWhole,
     {{"Right", 30, -1, 30}, {"Down", 56}, {"Down", 87}, {"Left", 86}, {"Up", 56}, {"Up", 29},
      {"Down", 56}, {"Down", 86}, {"Down", 108}, {"Down", 138}}},
    {"WordsAndLineEndsForward", kHeader, Layout::Fits,
     {{"Ctrl+Right", 1}, {"Ctrl+Right", 6}, {"Ctrl+Right", 7}, {"Ctrl+Right", 8},
      {"Ctrl+Right", 14}, {"Ctrl+Right", 15}, {"Ctrl+Right", 17}, {"Ctrl+Right", 21},
      {"Ctrl+Right", 21}}},
    {"WordsAndLineEndsBack", kHeader, Layout::Fits,
     {{"Ctrl+End", 21}, {"Ctrl+Left", 17}, {"Ctrl+Left", 15}, {"Ctrl+Left", 14},
      {"Ctrl+Left", 8}, {"Ctrl+Left", 7}, {"Ctrl+Left", 6}, {"Ctrl+Left", 1}, {"Ctrl+Left", 0},
      {"Ctrl+Left", 0}}},
    {"WordsSelectedThenLeftGoesFromTheCaret", kHeader, Layout::Fits,
     {{"Ctrl+Shift+Right", 1, 0}, {"Ctrl+Shift+Right", 6, 0}, {"Ctrl+Left", 1},
      {"Shift+Right", 3, 1, 2}, {"Left", 1}, {"Ctrl+Shift+End", 21, 1}, {"Ctrl+Shift+Left", 17, 1},
      {"Right", 17}}},
    {"WordsAcrossWrappedRows", kLongAndShort, Layout::Wraps,
     {{"Ctrl+Right", 50}, {"Ctrl+Right", 51}, {"Ctrl+Right", 56}, {"Ctrl+Left", 51},
      {"Ctrl+Left", 50}, {"Ctrl+Left", 0}}},
};

struct SequenceViewKeys : ViewFixture, testing::WithParamInterface<KeyCase> {
    // Narrows the field until its rows hold `columns` characters.
    void wrapAt(qsizetype columns)
    {
        for (int width = field->width(); width > 0 && view->columns() > columns; --width)
            field->resize(width, field->height());
        ASSERT_EQ(view->columns(), columns);
    }
};

TEST_P(SequenceViewKeys, TheCaretGoesWhereEveryEditorTakesIt)
{
    const KeyCase& c = GetParam();
    field->setText(c.text);
    if (c.layout == Layout::Fits) {
        ASSERT_GT(view->columns(), 20) << "lines of 20 fit";
    }
    if (c.layout == Layout::Wraps) wrapAt(20);
    if (c.layout == Layout::KeptWhole) view->setWrapsLines(false);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << ": " << step.keys);
        for (int n = 0; n < step.times; ++n) {
            if (QByteArray(step.keys) == "Click")
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(step.cursor));
            else QTest::keySequence(view, QKeySequence(QString::fromLatin1(step.keys)));
        }
        ASSERT_EQ(view->cursorPosition(), step.cursor);
        const qsizetype anchor = step.anchor < 0 ? step.cursor : step.anchor;
        ASSERT_EQ(view->selectionStart(), std::min(anchor, step.cursor));
        ASSERT_EQ(view->selectionLength(), std::abs(anchor - step.cursor));
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, SequenceViewKeys, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return info.param.name;
                         });

// Page Down and Page Up move the caret a page of rows, keep its column through a
// short last line, and turn the view's page with it, so the caret keeps its place
// in the view; Shift extends the selection.
TEST_F(ViewFixture, PageKeysTurnThePageWithTheCaretAndKeepItsColumn)
{
    constexpr qsizetype kLines = 60, kLine = 21;  // 20 bases and the line end
    const QString text = QStringLiteral("ACGTACGTACGTACGTACGT\n").repeated(kLines) + "AC";
    field->setText(text);
    QScrollBar* bar = view->verticalScrollBar();
    const qsizetype page = bar->pageStep();
    ASSERT_GT(page, 2);
    ASSERT_LT(3 * page, kLines) << "three pages before the last line";
    const auto pos = [&](qsizetype line, qsizetype column) { return line * kLine + column; };

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(pos(2, 7)));
    const int caretY = view->caretPoint(pos(2, 7)).y();
    for (int turn = 1; turn <= 2; ++turn) {
        key(Qt::Key_PageDown);
        ASSERT_EQ(view->cursorPosition(), pos(2 + turn * page, 7));
        EXPECT_EQ(bar->value(), turn * page);
        EXPECT_EQ(view->caretPoint(view->cursorPosition()).y(), caretY);
    }
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Up);
    key(Qt::Key_Up);  // the column of the end, 2
    const int endY = view->caretPoint(view->cursorPosition()).y();
    key(Qt::Key_PageUp);
    ASSERT_EQ(view->cursorPosition(), pos(kLines - 2 - page, 2));
    EXPECT_EQ(view->caretPoint(view->cursorPosition()).y(), endY);

    for (int right = 0; right < 3; ++right) key(Qt::Key_Right);  // column 5
    for (int turn = 0; turn < 100 && view->cursorPosition() < pos(kLines, 0); ++turn)
        key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(view->cursorPosition(), pos(kLines, 2));  // the short last line's end
    EXPECT_EQ(view->selectionStart(), pos(kLines - 2 - page, 5));
    EXPECT_EQ(bar->value(), bar->maximum());
    key(Qt::Key_PageUp);
    EXPECT_EQ(view->cursorPosition(), pos(kLines - page, 5));
    EXPECT_EQ(view->selectionLength(), 0);
}

// A genome on one line is one word: a word move passes it a stretch at a time,
// reading no more of it than what is in sight, and comes back the same way.
TEST_F(ViewFixture, AWordMoveInAGenomeOnOneLineAnswersAtOnce)
{
    constexpr qsizetype kGenome = 5'000'000;
    field->setText(QString(kGenome, QLatin1Char('A')));
    key(Qt::Key_Right, Qt::ControlModifier);
    const qsizetype stretch = view->cursorPosition();
    EXPECT_GT(stretch, 0);
    EXPECT_LE(stretch, testsupport::kWorkInSight);
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(view->cursorPosition(), 0);
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(view->cursorPosition(), kGenome - stretch);
}

}  // namespace

// A read-only pane draws no caret, so its move keys move the view instead of an
// unseen caret: a row or a page up and down, to either end, and sideways along a
// line kept whole; the selection stays as the mouse left it.
TEST_F(ViewFixture, AReadOnlyPanesMoveKeysMoveTheView)
{
    field->setText(QStringLiteral("ACGTACGTACGTACGTACGT\n").repeated(60) + QString(2000, 'T'));
    view->setWrapsLines(false);
    view->setReadOnly(true);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(3));
    QScrollBar* down = view->verticalScrollBar();
    QScrollBar* across = view->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    const struct {
        const char* keys;
        int down;    // the view's first row after them
        int across;  // its sideways scroll; -1: its end
    } steps[] = {
        {"Down", 1, 0},       {"Down", 2, 0},  {"Up", 1, 0},
        {"PgDown", 1 + down->pageStep(), 0},   {"PgUp", 1, 0},
        {"Ctrl+End", down->maximum(), 0},      {"Ctrl+Home", 0, 0},
        {"Right", 0, across->singleStep()},    {"End", 0, -1},
        {"Left", 0, across->maximum() - across->singleStep()}, {"Home", 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        QTest::keySequence(view, QKeySequence(QString::fromLatin1(step.keys)));
        EXPECT_EQ(down->value(), step.down);
        EXPECT_EQ(across->value(), step.across < 0 ? across->maximum() : step.across);
        EXPECT_EQ(view->cursorPosition(), 3);
        EXPECT_EQ(view->selectionLength(), 0);
    }
}
