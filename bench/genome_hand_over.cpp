// A genome's text on the window's thread, driven through the real windows on the
// offscreen platform: the mutation calculator's "use template" with a genome in
// the main window's template and Calculate after it (each click up to its
// return), and a key typed into the template while its letters are counted anew
// after an alphabet change (the key up to the events it caused). Each with huge
// pages at hand and without (prctl(PR_SET_THP_DISABLE), as on a desktop whose
// memory is broken up).
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>

#include <sys/prctl.h>

#include "bench_preferences.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "controls/dna_sequence_field.h"
#include "controls/sequence_view.h"
#include "mainwindow/window_strandwright.h"
#include "science/dna_text.h"
#include "settings/alphabet_changes.h"

namespace {

// `n` bases from a fixed seed on one line, made straight into the text.
QString genome(qsizetype n)
{
    QString s(n, Qt::Uninitialized);
    std::uint32_t seed = 20261216;
    for (QChar& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = QLatin1Char("ACGT"[(seed >> 28) & 3]);
    }
    return s;
}

// The main window, shown, with a genome in its template; huge pages as asked for
// the whole run, given back to the process at its end.
struct GenomeWindow {
    BenchPreferences preferences;
    Window_Strandwright* window = nullptr;
    EF_DNA_Sequence* field = nullptr;
    bool hugePages;

    GenomeWindow(qsizetype bases, bool huge) : hugePages(huge)
    {
        if (!hugePages) prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
        window = &Window_Strandwright::instance();
        window->show();
        field = window->control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"));
        field->setText(genome(bases));
        waitForTheLength();
    }
    ~GenomeWindow()
    {
        delete window;
        if (!hugePages) prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    }
    void waitForTheLength()
    {
        while (!field->LettersCounted())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

const char* hugePagesLabel(bool huge) { return huge ? "huge pages" : "no huge pages"; }

void BM_WindowUseTemplateOnAGenome(benchmark::State& state)
{
    GenomeWindow w(state.range(1), state.range(0) != 0);
    auto& calculator = Window_CalculateEffectOfSingleBaseMutations::instance();
    calculator.show();
    auto* use = calculator.control<QPushButton>(QStringLiteral("PB_UseTemplate"));
    auto* handed = calculator.control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"));
    for (auto _ : state) {
        use->click();
        state.PauseTiming();
        if (handed->Length() != w.field->Length()) state.SkipWithError("not handed over");
        handed->setText(QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    calculator.close();
    state.SetLabel(std::string("goal < 500 ms, ") + hugePagesLabel(state.range(0) != 0));
}

// Timed: Calculate with the genome handed over, up to the click's return (the
// count then runs on a worker, which reads a snapshot of the text).
void BM_WindowCalculateOnAGenome(benchmark::State& state)
{
    GenomeWindow w(state.range(1), state.range(0) != 0);
    auto& calculator = Window_CalculateEffectOfSingleBaseMutations::instance();
    calculator.show();
    calculator.control<QPushButton>(QStringLiteral("PB_UseTemplate"))->click();
    auto* calculate = calculator.control<QPushButton>(QStringLiteral("PB_Calculate"));
    for (auto _ : state) {
        calculate->click();
        state.PauseTiming();
        if (!calculator.counting()) state.SkipWithError("no count runs");
        while (calculator.counting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
    }
    calculator.close();
    state.SetLabel(std::string("goal < 500 ms, ") + hugePagesLabel(state.range(0) != 0));
}

// Timed: one key typed into the template just after an alphabet change started
// the count of its letters anew on a worker (which reads a snapshot of the text).
void BM_WindowKeyWhileAGenomeIsCounted(benchmark::State& state)
{
    GenomeWindow w(state.range(1), state.range(0) != 0);
    SequenceView* view = w.field->sequenceView();
    view->setSelection(view->length() / 2, 0);
    const char* const alphabets[] = {"IUPAC", "GATC"};
    int turn = 0;
    double countedAfterKey = 0;  // milliseconds from the key to the letters counted
    for (auto _ : state) {
        state.PauseTiming();
        GlobalPreferences::ChangeAlphabet(
            [&] { Bio_Module::AllowedDNAcharacters = alphabets[turn++ % 2]; });
        if (w.field->LettersCounted()) state.SkipWithError("counted before the key");
        state.ResumeTiming();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(view, &key);
        QApplication::processEvents();
        state.PauseTiming();
        QElapsedTimer counting;
        counting.start();
        w.waitForTheLength();
        countedAfterKey += double(counting.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    // The count goes on through the key: it ends within its own time of the change.
    state.counters["counted_ms"] =
        benchmark::Counter(countedAfterKey, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string("goal < 150 ms, ") + hugePagesLabel(state.range(0) != 0));
}

// Arguments: huge pages at hand (1) or not (0), and the template's bases.
void genomeArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"hugePages", "bases"})
        ->Args({1, 20'000'000})
        ->Args({1, 200'000'000})
        ->Args({0, 200'000'000})
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_WindowUseTemplateOnAGenome)->Apply(genomeArguments);
BENCHMARK(BM_WindowCalculateOnAGenome)->Apply(genomeArguments);
BENCHMARK(BM_WindowKeyWhileAGenomeIsCounted)->Apply(genomeArguments);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
