// The template field with a five-megabase genome on one line: loading it, typing
// and moving the caret in the middle of it, selecting and editing a selection,
// against a plain Qt text editor given the same single-line text.
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <cstdlib>
#include <random>

#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"

namespace {

constexpr int kBases = 5'000'000;

QString genome(unsigned seed, int n = kBases)
{
    std::mt19937 rng(seed);
    static const char bases[] = "GATC";
    QString s(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) s[i] = QLatin1Char(bases[rng() % 4]);
    return s;
}

// A shown template field as the main window places it.
struct Field {
    QWidget window;
    EF_DNA_Sequence* field = new EF_DNA_Sequence(&window);
    SequenceView* view = field->sequenceView();
    Field()
    {
        field->setGeometry(5, 5, 380, 300);
        field->setTextFont("Courier");
        field->setTextSize(10);
        window.resize(400, 320);
        window.show();
        view->setFocus();
        QApplication::processEvents();
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(view, &e);
        view->viewport()->repaint();
    }
};

void BM_LoadTemplate(benchmark::State& state)
{
    Field f;
    const QString texts[2] = {genome(1), genome(2)};  // the same text again would be no change
    int i = 0;
    for (auto _ : state) {
        f.field->setText(texts[i++ % 2]);
        f.view->viewport()->repaint();
    }
    state.counters["memory/text"] =
        double(f.view->document().memoryUse()) / double(f.field->Length());  // bytes per base
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

void BM_TypeInTheMiddle(benchmark::State& state)
{
    Field f;
    f.field->setText(genome(1));
    f.field->select(kBases / 2, 0);
    for (auto _ : state) f.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    state.counters["memory/text"] =
        double(f.view->document().memoryUse()) / double(f.field->Length());
}
BENCHMARK(BM_TypeInTheMiddle)->Unit(benchmark::kMicrosecond);

// Baseline for the main window's letter counts kept per edit: typing while the
// owner copies the whole text on every change.
void BM_TypeWithOwnerCopyingTheText(benchmark::State& state)
{
    Field f;
    f.field->setText(genome(1));
    std::string sequence;
    QObject::connect(f.field, &MW_EditField::TextChange, [&] { sequence = f.field->TextUtf8(); });
    f.field->select(kBases / 2, 0);
    for (auto _ : state) f.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    benchmark::DoNotOptimize(sequence);
}
BENCHMARK(BM_TypeWithOwnerCopyingTheText)->Unit(benchmark::kMillisecond);

void BM_MoveCaret(benchmark::State& state)
{
    Field f;
    f.field->setText(genome(1));
    f.field->select(kBases / 2, 0);
    const int keys[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_PageDown, Qt::Key_Up};
    int i = 0;
    for (auto _ : state) f.press(keys[i++ % 5]);
}
BENCHMARK(BM_MoveCaret)->Unit(benchmark::kMicrosecond);

void BM_SelectByMouseDrag(benchmark::State& state)
{
    Field f;
    f.field->setText(genome(1));
    f.field->select(kBases / 2, 0);
    QWidget* vp = f.view->viewport();
    const QPointF from(10, 20), to(200, 150);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, from, vp->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &press);
        QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, vp->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &release);
        vp->repaint();
    }
    benchmark::DoNotOptimize(f.field->SelLength());
}
BENCHMARK(BM_SelectByMouseDrag)->Unit(benchmark::kMicrosecond);

// Select All, then the reverse complement of all five megabases, then undo.
void invertAllAndUndo(benchmark::State& state, const QString& text)
{
    Field f;
    f.field->setText(text);
    for (auto _ : state) {
        f.field->Edit_SelectAll_Action();
        f.field->Edit_InvertSelectedSequence_Action();
        f.view->undo();
        f.view->viewport()->repaint();
    }
}

void BM_InvertWholeTemplate(benchmark::State& state) { invertAllAndUndo(state, genome(1)); }
BENCHMARK(BM_InvertWholeTemplate)->Unit(benchmark::kMillisecond);

// The five megabases as a FASTA file's text: records of `recordBases` each, a
// header line and lines of 70 bases.
QString fasta(qsizetype recordBases)
{
    const QString bases = genome(1);
    QString text;
    for (qsizetype i = 0; i < bases.size(); i += 70) {
        if (i % recordBases == 0) text += QStringLiteral(">chr%1 a generated genome\n").arg(i);
        text += bases.mid(i, 70) + QLatin1Char('\n');
    }
    return text;
}

// The same on a FASTA file's text: the header line and the line breaks stay where
// they are while the bases are reverse complemented.
void BM_InvertWholeFastaTemplate(benchmark::State& state)
{
    invertAllAndUndo(state, fasta(kBases));
}
BENCHMARK(BM_InvertWholeFastaTemplate)->Unit(benchmark::kMillisecond);

// The same in about a thousand records of 5,040 bases, each reverse complemented in its
// own place: as fast as one record.
void BM_InvertWholeFastaOfManyRecords(benchmark::State& state)
{
    invertAllAndUndo(state, fasta(72 * 70));
}
BENCHMARK(BM_InvertWholeFastaOfManyRecords)->Unit(benchmark::kMillisecond);

// Baseline: Qt's plain text editor laying out one long line.
void BM_Baseline_QPlainTextEdit_Load(benchmark::State& state)
{
    QWidget window;
    auto* edit = new QPlainTextEdit(&window);
    edit->setGeometry(5, 5, 380, 300);
    window.show();
    const QString texts[2] = {genome(1, int(state.range(0))), genome(2, int(state.range(0)))};
    int i = 0;
    for (auto _ : state) {
        edit->setPlainText(texts[i++ % 2]);
        edit->viewport()->repaint();
    }
}
BENCHMARK(BM_Baseline_QPlainTextEdit_Load)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond);

void BM_Baseline_QPlainTextEdit_TypeInTheMiddle(benchmark::State& state)
{
    QWidget window;
    auto* edit = new QPlainTextEdit(&window);
    edit->setGeometry(5, 5, 380, 300);
    window.show();
    edit->setPlainText(genome(1, int(state.range(0))));
    QTextCursor c = edit->textCursor();
    c.setPosition(int(state.range(0)) / 2);
    edit->setTextCursor(c);
    edit->setFocus();
    for (auto _ : state) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(edit, &e);
        edit->viewport()->repaint();
    }
}
BENCHMARK(BM_Baseline_QPlainTextEdit_TypeInTheMiddle)
    ->Arg(50'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
