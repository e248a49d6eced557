// The fast check as the user runs it: a genome-sized template and a lab's oligo
// list, every oligo searched on worker threads under the progress window and its
// hits listed,
// against the plain way of scanning both strands once per oligo; and oligo-dT
// rows, whose 3' end pairs with every poly-A run of a template, against plain rows.
#include "qt_bench_main.h"
#include <QEventLoop>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "checks/template_checks.h"
#include "controls/listbox_model.h"
#include "controls/oligo_listbox.h"
#include "science/binding_search.h"
#include "science/dna_text.h"

namespace {

constexpr std::size_t kTemplateLength = 5'000'000;
constexpr int kOligos = 2000;

std::string randomTemplate()
{
    std::mt19937 random(20240611);
    std::string t(kTemplateLength, 'A');
    for (char& c : t) c = "ACGT"[random() % 4];
    return t;
}

// Half the oligos are cut from the template (on either strand), half are random.
void fillOligos(Listbox& list, const std::string& t)
{
    std::mt19937 random(7);
    for (int i = 0; i < kOligos; ++i) {
        std::string sequence;
        if (i % 2 == 0) {
            sequence = t.substr(random() % (t.size() - 30), 22);
            if (i % 4 == 0) sequence = Bio_Module::InvertDNASequence(sequence);
        } else {
            for (int k = 0; k < 22; ++k) sequence += "ACGT"[random() % 4];
        }
        std::vector<std::string> cells(31);
        cells[0] = std::to_string(i + 1);
        cells[2] = "oligo-" + std::to_string(i);
        cells[3] = sequence;
        list.AddRow(cells);
    }
}

// The check as the window runs it: started, and its result handed back to the
// window's thread, whose event loop runs meanwhile.
checks::CheckResult fastCheck(const ListboxModel& oligos, std::shared_ptr<const std::string> t)
{
    checks::CheckResult result;
    QEventLoop loop;
    checks::TemplateCheck check;
    check.startFast(oligos, [t](const fw::CancelToken&) { return t; }, nullptr,
                    [&](checks::CheckResult&& run) {
        result = std::move(run);
        loop.quit();
    });
    loop.exec();
    return result;
}

void BM_FastCheckInTheWindow(benchmark::State& state)
{
    const auto t = std::make_shared<const std::string>(randomTemplate());
    OligoListbox oligos(31), suitable(9);
    fillOligos(oligos, *t);
    for (auto _ : state) {
        // As the window runs it: the list emptied, the check, its rows shown.
        suitable.DeleteAllRows();
        checks::CheckResult run = fastCheck(oligos.listModel(), t);
        benchmark::DoNotOptimize(run.checked);
        suitable.AddRows(std::move(run.rows));
    }
    state.SetItemsProcessed(state.iterations() * kOligos);
}
BENCHMARK(BM_FastCheckInTheWindow)->Unit(benchmark::kMillisecond);

// The baseline: both strands scanned for every oligo, without the index.
void BM_PlainScanPerOligo(benchmark::State& state)
{
    const std::string t = randomTemplate();
    const PCR::ExactTemplate plain(t, PCR::ExactTemplate::Method::Plain);
    OligoListbox oligos(31);
    fillOligos(oligos, t);
    constexpr int kSampled = 50;  // the plain scan takes too long for the whole list
    for (auto _ : state) {
        for (int row = 0; row < kSampled; ++row) {
            std::vector<std::string> cells(24);
            for (int c = 0; c < 4; ++c) cells[c] = oligos.Cell(row, c);
            benchmark::DoNotOptimize(PCR::checkPrimerGATC(cells, plain));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSampled);
}
BENCHMARK(BM_PlainScanPerOligo)->Unit(benchmark::kMillisecond);

// 50 Mb of random bases with 8,000 runs of 25 A (A-rich repeat tails) written
// over them at random places.
std::string polyATemplate()
{
    std::mt19937 random(20240611);
    std::string t(50'000'000, 'A');
    for (char& c : t) c = "ACGT"[random() % 4];
    for (int i = 0; i < 8000; ++i) t.replace(random() % (t.size() - 25), 25, 25, 'A');
    return t;
}

// `rows` rows of one sequence, or of 20-mers cut from either strand of `t`.
void fillRows(Listbox& list, int rows, const std::string& t, const std::string& sequence)
{
    std::mt19937 random(11);
    for (int i = 0; i < rows; ++i) {
        std::string s = sequence;
        if (s.empty()) {
            s = t.substr(random() % (t.size() - 20), 20);
            if (i % 2) s = Bio_Module::InvertDNASequence(s);
        }
        std::vector<std::string> cells(31);
        cells[0] = std::to_string(i + 1);
        cells[3] = s;
        list.AddRow(cells);
    }
}

// The whole check of 20 oligo-dT rows against that of 20 plain 20-mer rows on
// the template with poly-A runs, each as the user runs it (index included): an
// oligo-dT row costs no more than one pass over each strand, so the check takes
// at most twice as long.
void BM_OligoDTRowsAgainstPlainRows(benchmark::State& state)
{
    constexpr int kRows = 20;
    const auto t = std::make_shared<const std::string>(polyATemplate());
    OligoListbox oligoDT(31), plain(31);
    fillRows(oligoDT, kRows, *t, "GGCCACGCGTCGACTAGTACTTTTTTTTTTTTTTTTT");
    fillRows(plain, kRows, *t, "");
    const auto timed = [&t](const OligoListbox& list) {
        const auto start = std::chrono::steady_clock::now();
        checks::CheckResult run = fastCheck(list.listModel(), t);
        benchmark::DoNotOptimize(run.checked);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    // The first check of the run pays for the first touch of the index's memory.
    timed(plain);
    double oligoDTms = 0, plainMs = 0;
    for (auto _ : state) {
        oligoDTms += timed(oligoDT);
        plainMs += timed(plain);
    }
    const auto perCheck = static_cast<double>(state.iterations());
    state.counters["oligo_dT_ms"] = oligoDTms / perCheck;
    state.counters["plain_ms"] = plainMs / perCheck;
    state.counters["ratio"] = oligoDTms / plainMs;
    state.SetLabel("ratio = oligo-dT check / plain check: goal at most 2");
}
BENCHMARK(BM_OligoDTRowsAgainstPlainRows)->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
