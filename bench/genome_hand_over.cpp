// A genome's text on the window's thread, driven through the real windows on the
// offscreen platform: the mutation calculator's "use template" with a genome in
// the main window's template and Calculate after it (each click up to its
// return), "use PCR Product" with a long product and Calculate after it, an
// alphabet change (as Preferences' Ok makes it, up to its return), and a key
// typed into the template while its letters are counted anew after an alphabet
// change (the key up to the events it caused). Each with huge
// pages at hand and without (prctl(PR_SET_THP_DISABLE), as on a desktop whose
// memory is broken up).
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>

#include <sys/prctl.h>

#include <memory>
#include <string>

#include "genome_window.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "controls/dna_sequence_field.h"
#include "controls/edit_field.h"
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

void BM_WindowUseTemplateOnAGenome(benchmark::State& state)
{
    GenomeWindow w(genome(state.range(1)), state.range(0) != 0);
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

// "use PCR Product" with a product of `bases` in the main window, kept as the
// main window keeps one (its bases a run read where they lie, a primer before
// them), and Calculate after it; each click up to its return.
void BM_WindowUsePcrProductOnAGenome(benchmark::State& state)
{
    GenomeWindow w(genome(1000), state.range(0) != 0);
    const auto bases = std::make_shared<const std::string>(genome(state.range(1)).toStdString());
    SequenceDocument::Run middle{static_cast<qsizetype>(bases->size()), {}, {}, true,
                                 bases->data(), 0};
    middle.write = [bases](qsizetype from, qsizetype count, QChar* out) {
        for (qsizetype i = 0; i < count; ++i)
            out[i] = QLatin1Char((*bases)[static_cast<std::size_t>(from + i)]);
    };
    w.window->control<MW_EditField>(QStringLiteral("EF_PCR_Product"))
        ->sequenceView()
        ->setRuns({SequenceDocument::textRun(QStringLiteral("ACGTACGTACGTACGTACGT")), middle});
    auto& calculator = Window_CalculateEffectOfSingleBaseMutations::instance();
    calculator.show();
    auto* use = calculator.control<QPushButton>(QStringLiteral("PB_UsePCRproduct"));
    auto* calculate = calculator.control<QPushButton>(QStringLiteral("PB_Calculate"));
    auto* handed = calculator.control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"));
    double calculateMs = 0;
    for (auto _ : state) {
        use->click();
        state.PauseTiming();
        if (handed->sequenceView()->length() != state.range(1) + 20)
            state.SkipWithError("not handed over");
        QElapsedTimer clock;
        clock.start();
        calculate->click();
        calculateMs += double(clock.nsecsElapsed()) / 1e6;
        while (calculator.counting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        handed->setText(QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    calculator.close();
    state.counters["calculate_ms"] =
        benchmark::Counter(calculateMs, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string("goal < 500 ms, ") + hugePagesLabel(state.range(0) != 0));
}

// Timed: Calculate with the genome handed over, up to the click's return (the
// count then runs on a worker, which reads a snapshot of the text).
void BM_WindowCalculateOnAGenome(benchmark::State& state)
{
    GenomeWindow w(genome(state.range(1)), state.range(0) != 0);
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
    GenomeWindow w(genome(state.range(1)), state.range(0) != 0);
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

// Timed: an alphabet change with a genome in the template, up to its return: the
// window drops what it read under the old alphabet and starts the count of the
// letters anew on a worker, which each turn waits for untimed.
void BM_WindowAlphabetChangeOnAGenome(benchmark::State& state)
{
    GenomeWindow w(genome(state.range(1)), state.range(0) != 0);
    const char* const alphabets[] = {"IUPAC", "GATC"};
    int turn = 0;
    for (auto _ : state) {
        GlobalPreferences::ChangeAlphabet(
            [&] { Bio_Module::AllowedDNAcharacters = alphabets[turn++ % 2]; });
        state.PauseTiming();
        if (w.field->LettersCounted()) state.SkipWithError("counted on the window's thread");
        w.waitForTheLength();
        state.ResumeTiming();
    }
    state.SetLabel(std::string("goal < 500 ms, ") + hugePagesLabel(state.range(0) != 0));
}

// Arguments: huge pages at hand (1) or not (0), and the bases: a smaller size,
// then a genome's with and without huge pages.
void hugePagesAndBases(benchmark::internal::Benchmark* b, qsizetype smaller, qsizetype genome)
{
    b->ArgNames({"hugePages", "bases"})
        ->Args({1, smaller})
        ->Args({1, genome})
        ->Args({0, genome})
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}
// The template's bases.
void genomeArguments(benchmark::internal::Benchmark* b)
{
    hugePagesAndBases(b, 20'000'000, 200'000'000);
}
BENCHMARK(BM_WindowUseTemplateOnAGenome)->Apply(genomeArguments);
BENCHMARK(BM_WindowCalculateOnAGenome)->Apply(genomeArguments);
// The product's bases.
BENCHMARK(BM_WindowUsePcrProductOnAGenome)->Apply([](benchmark::internal::Benchmark* b) {
    hugePagesAndBases(b, 5'000'000, 50'000'000);
});
BENCHMARK(BM_WindowAlphabetChangeOnAGenome)->Apply(genomeArguments);
BENCHMARK(BM_WindowKeyWhileAGenomeIsCounted)->Apply(genomeArguments);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
