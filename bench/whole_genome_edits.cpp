// A genome in the main window's template edited whole, through the real field on
// the offscreen platform: Select All with Delete or a letter typed over it, a Cut's
// edit from the second line to the end, a line deleted in the middle, and the
// Undo and Redo of each (goal: 300 ms each); a Copy and a Cut of all of it, which
// hand the clipboard the text as it stands (goal: one frame, 16 ms); a Paste of what
// was copied over a letter, and of as much text from another program, and the
// Undo of the first (goal: 300 ms, and 1 s for the text from elsewhere, whose line
// breaks are looked for); and a key typed into the field alone with a line break
// every 61 characters (goal: 0.3 ms, its repaint aside). Each step is timed up to
// the events it caused; the steps that set it up and put the text back are not. A
// FASTA text in 80-base lines, with huge pages at hand and without
// (prctl(PR_SET_THP_DISABLE), as on a desktop whose memory is broken up).
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <sys/prctl.h>

#include <functional>

#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "genome_window.h"

namespace {

// `bases` random bases under a header line, a line break after every `line` of
// them, made straight into the text from a generator that never repeats in it.
QString fasta(qsizetype bases, qsizetype line)
{
    const QString header = QStringLiteral(">chr\n");
    QString s(header.size() + bases + bases / line, Qt::Uninitialized);
    QChar* at = s.data();
    for (const QChar c : header) *at++ = c;
    std::uint64_t state = 20261216;
    for (qsizetype i = 0; i < bases; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        *at++ = QLatin1Char("ACGT"[state >> 62]);
        if (i % line == line - 1) *at++ = QLatin1Char('\n');
    }
    return s;
}

// The main window with the genome in its template and the keyboard in it.
struct EditWindow : GenomeWindow {
    SequenceView* view = field->sequenceView();
    EditWindow(qsizetype bases, bool huge) : GenomeWindow(fasta(bases, 80), huge)
    {
        view->setFocus();
        QApplication::processEvents();
    }
    ~EditWindow() { QGuiApplication::clipboard()->clear(); }
};

using Step = std::function<void(SequenceView&)>;

// Times `act` after `before`, then puts the text back with `after`, untimed.
void timeStep(benchmark::State& state, const Step& before, const Step& act, const Step& after,
              const char* goal)
{
    EditWindow w(state.range(1), state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        before(*w.view);
        QApplication::processEvents();
        state.ResumeTiming();
        act(*w.view);
        QApplication::processEvents();
        state.PauseTiming();
        after(*w.view);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(goal) + ", " + hugePagesLabel(state.range(0) != 0));
}

constexpr const char* kEditGoal = "goal < 300 ms";
constexpr const char* kFrameGoal = "goal < 16 ms";
constexpr const char* kForeignPasteGoal = "goal < 1 s";

const Step nothing = [](SequenceView&) {};
const Step undo = [](SequenceView& v) { v.undo(); };
const Step redo = [](SequenceView& v) { v.redo(); };
const Step deleteAll = [](SequenceView& v) {
    v.selectAll();
    v.del();
};
const Step typeOverAll = [](SequenceView& v) {
    v.selectAll();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    QApplication::sendEvent(&v, &e);
};
// The edit of a Cut from the second line to the end, without its clipboard copy.
const Step cutEdit = [](SequenceView& v) {
    v.setSelection(5, v.length());
    v.replaceSelection(QString());
};
const Step deleteMiddleLine = [](SequenceView& v) {
    v.setSelection(5 + v.length() / 2 / 81 * 81, 81);
    v.del();
};
Step then(const Step& a, const Step& b)
{
    return [a, b](SequenceView& v) {
        a(v);
        b(v);
    };
}

void BM_DeleteAll(benchmark::State& s) { timeStep(s, nothing, deleteAll, undo, kEditGoal); }
void BM_DeleteAllUndo(benchmark::State& s) { timeStep(s, deleteAll, undo, nothing, kEditGoal); }
void BM_DeleteAllRedo(benchmark::State& s)
{
    timeStep(s, then(deleteAll, undo), redo, undo, kEditGoal);
}
void BM_TypeOverAll(benchmark::State& s) { timeStep(s, nothing, typeOverAll, undo, kEditGoal); }
void BM_TypeOverAllUndo(benchmark::State& s)
{
    timeStep(s, typeOverAll, undo, nothing, kEditGoal);
}
void BM_TypeOverAllRedo(benchmark::State& s)
{
    timeStep(s, then(typeOverAll, undo), redo, undo, kEditGoal);
}
void BM_CutEditFromLine2(benchmark::State& s) { timeStep(s, nothing, cutEdit, undo, kEditGoal); }
void BM_CutEditFromLine2Undo(benchmark::State& s)
{
    timeStep(s, cutEdit, undo, nothing, kEditGoal);
}
void BM_DeleteMiddleLine(benchmark::State& s)
{
    timeStep(s, nothing, deleteMiddleLine, undo, kEditGoal);
}
void BM_CopyAll(benchmark::State& s)
{
    timeStep(s, [](SequenceView& v) { v.selectAll(); }, [](SequenceView& v) { v.copy(); },
             nothing, kFrameGoal);
}
void BM_CutAll(benchmark::State& s)
{
    timeStep(s, [](SequenceView& v) { v.selectAll(); }, [](SequenceView& v) { v.cut(); }, undo,
             kFrameGoal);
}
// A Paste of the whole genome over a letter, from a clipboard that holds it: as
// this program copied it, or as another program's text.
const Step letterAndCopy = [](SequenceView& v) {
    v.selectAll();
    v.copy();
    typeOverAll(v);
};
const Step letterAndForeignText = [](SequenceView& v) {
    QGuiApplication::clipboard()->setText(v.text());
    typeOverAll(v);
};
const Step pasteAll = [](SequenceView& v) {
    v.selectAll();
    v.paste();
};
void BM_PasteAll(benchmark::State& s)
{
    timeStep(s, letterAndCopy, pasteAll, then(undo, undo), kEditGoal);
}
void BM_PasteAllUndo(benchmark::State& s)
{
    timeStep(s, then(letterAndCopy, pasteAll), undo, undo, kEditGoal);
}
void BM_PasteAllFromAnotherProgram(benchmark::State& s)
{
    timeStep(s, letterAndForeignText, pasteAll, then(undo, undo), kForeignPasteGoal);
}

// Arguments: huge pages at hand (1) or not (0), and the bases: a smaller size,
// then a genome's with and without huge pages.
void genomeArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"hugePages", "bases"})
        ->Args({1, 5'000'000})
        ->Args({1, 200'000'000})
        ->Args({0, 200'000'000})
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_DeleteAll)->Apply(genomeArguments);
BENCHMARK(BM_DeleteAllUndo)->Apply(genomeArguments);
BENCHMARK(BM_DeleteAllRedo)->Apply(genomeArguments);
BENCHMARK(BM_TypeOverAll)->Apply(genomeArguments);
BENCHMARK(BM_TypeOverAllUndo)->Apply(genomeArguments);
BENCHMARK(BM_TypeOverAllRedo)->Apply(genomeArguments);
BENCHMARK(BM_CutEditFromLine2)->Apply(genomeArguments);
BENCHMARK(BM_CutEditFromLine2Undo)->Apply(genomeArguments);
BENCHMARK(BM_DeleteMiddleLine)->Apply(genomeArguments);
BENCHMARK(BM_CopyAll)->Apply(genomeArguments);
BENCHMARK(BM_CutAll)->Apply(genomeArguments);
BENCHMARK(BM_PasteAll)->Apply(genomeArguments);
BENCHMARK(BM_PasteAllUndo)->Apply(genomeArguments);
BENCHMARK(BM_PasteAllFromAnotherProgram)->Apply(genomeArguments);

// A key typed into a shown template field alone, a line break every 61
// characters: the key's handling, its repaint (the same at any size) untimed.
void BM_KeyInLinesOf61(benchmark::State& state)
{
    if (state.range(0) == 0) prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    {
        QWidget window;
        auto* field = new EF_DNA_Sequence(&window);
        field->setGeometry(5, 5, 380, 300);
        window.resize(400, 320);
        window.show();
        field->setText(fasta(state.range(1), 60));
        SequenceView* view = field->sequenceView();
        view->setFocus();
        view->setSelection(view->length() / 2, 0);
        QApplication::processEvents();
        for (auto _ : state) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
            QApplication::sendEvent(view, &e);
            state.PauseTiming();
            view->viewport()->repaint();
            state.ResumeTiming();
        }
    }
    prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    state.SetLabel(std::string("goal < 0.3 ms, ") + hugePagesLabel(state.range(0) != 0));
}
BENCHMARK(BM_KeyInLinesOf61)
    ->ArgNames({"hugePages", "bases"})
    ->Args({1, 5'000'000})
    ->Args({1, 200'000'000})
    ->Args({0, 200'000'000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
