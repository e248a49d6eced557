// Typing and moving the caret in a five-megabase template inside the real main
// window: the field's own work plus the window's handlers (length label, cursor
// line or selected range, the reset of every result, the ruler). Once with the
// genome on one line, once in 60-letter lines as FASTA files hold it.
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <random>

#include "bench_preferences.h"
#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "mainwindow/window_strandwright.h"

namespace {

constexpr int kBases = 5'000'000;
constexpr const char* kGoal = "goal: < 1 ms";

// `n` bases from a fixed seed, as one line or with a line end after every 60.
QString genome(int n, bool lines)
{
    std::mt19937 rng(20240611);
    QString s;
    s.reserve(n + n / 60 + 80);
    if (lines) s += QStringLiteral(">generated genome, seed 20240611\n");
    for (int i = 0; i < n; ++i) {
        s += QLatin1Char("GATC"[rng() % 4]);
        if (lines && i % 60 == 59) s += QLatin1Char('\n');
    }
    return s;
}

// The main window, shown, with the template in its field and the caret in the middle.
struct MainWindow {
    BenchPreferences preferences;
    Window_Strandwright* window = nullptr;
    EF_DNA_Sequence* field = nullptr;
    SequenceView* view = nullptr;

    MainWindow(int bases, bool lines)
    {
        window = &Window_Strandwright::instance();
        window->show();
        field = window->control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"));
        view = field->sequenceView();
        field->setText(genome(bases, lines));
        field->select(field->Length() / 2, 0);
        view->setFocus();
        QApplication::processEvents();
    }
    ~MainWindow() { delete window; }
    // One key as the user presses it, then the events it caused (repaints included).
    void press(int key, const QString& text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view, &e);
        QApplication::processEvents();
    }
};

void BM_MainWindow_TypeKey(benchmark::State& state)
{
    MainWindow w(int(state.range(1)), state.range(0) != 0);
    for (auto _ : state) w.press(Qt::Key_A, QStringLiteral("A"));
    state.SetLabel(kGoal);
}

// Right, Down, Left, Up in turn, so the caret stays near the middle.
void BM_MainWindow_MoveCaret(benchmark::State& state)
{
    MainWindow w(int(state.range(1)), state.range(0) != 0);
    const int keys[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
    int i = 0;
    for (auto _ : state) w.press(keys[i++ % 4]);
    state.SetLabel(kGoal);
}

// Arguments: 60-letter lines (1) or one line (0), and the bases.
BENCHMARK(BM_MainWindow_TypeKey)
    ->ArgNames({"lines", "bases"})
    ->Args({0, kBases})
    ->Args({1, kBases})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindow_MoveCaret)
    ->ArgNames({"lines", "bases"})
    ->Args({0, kBases})
    ->Args({1, kBases})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
