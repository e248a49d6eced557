// The template checks on a genome-sized template: the exact check of a large oligo
// list through the template's index (index and reverse complement included), the
// plain search beside it for the ratio, the whole check of 100,000 oligos on a
// 150 Mb genome on one thread and on every core, a cancel of such a check on
// 200 Mb (quiet and under load), and the degenerate check.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/cancel_token.h"
#include "framework/core/dialogs.h"
#include "framework/core/parallel_rows.h"
#include "generated_genome.h"
#include "science/binding_search.h"
#include "science/degenerate_search.h"
#include "science/dna_text.h"

namespace {

using benchdata::kSeed;
using benchdata::kTemplateLength;
using benchdata::randomBases;

const std::string& genomeTemplate() { return benchdata::genome(); }

// Oligos of 18 to 30 bases; every other one ends in 12 to all of its bases taken
// from the template, on either strand.
std::vector<std::vector<std::string>> oligoRows(const std::string& templ, std::size_t count)
{
    std::mt19937 rng(kSeed + 1);
    const std::string inverted = Bio_Module::InvertDNASequence(templ);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t length = 18 + rng() % 13;
        std::string oligo = randomBases(rng, length);
        if (i % 2 == 0) {
            const std::string& strand = (i / 2) % 2 ? inverted : templ;
            const std::size_t taken = 12 + rng() % (length - 11);
            const std::size_t end = taken + rng() % (strand.size() - taken + 1);
            oligo.replace(length - taken, taken, strand, end - taken, taken);
        }
        std::vector<std::string> row(24);
        row[0] = std::to_string(i + 1);
        row[2] = "oligo " + row[0];
        row[3] = oligo;
        row[23] = "60.0";
        rows.push_back(std::move(row));
    }
    return rows;
}

void runExactCheck(benchmark::State& state, const std::string& templ,
                   PCR::ExactTemplate::Method method)
{
    const auto rows = oligoRows(templ, static_cast<std::size_t>(state.range(0)));
    // Shared as the template field shares its sequence with a check: no copy.
    const auto shared = std::make_shared<const std::string>(templ);
    std::size_t found = 0;
    for (auto _ : state) {
        const PCR::ExactTemplate check(shared, method);
        found = 0;
        for (const auto& row : rows) found += PCR::checkPrimerGATC(row, check).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(found);
    state.counters["per_oligo"] = benchmark::Counter(
        static_cast<double>(rows.size()), benchmark::Counter::kIsIterationInvariantRate
                                              | benchmark::Counter::kInvert);
}

// The whole exact check: index, every oligo on both strands.
void BM_ExactCheckIndexed(benchmark::State& state)
{
    runExactCheck(state, genomeTemplate(), PCR::ExactTemplate::Method::Indexed);
}
BENCHMARK(BM_ExactCheckIndexed)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The plain search the index replaces, on a few oligos of the same template.
void BM_ExactCheckPlain(benchmark::State& state)
{
    runExactCheck(state, genomeTemplate(), PCR::ExactTemplate::Method::Plain);
}
BENCHMARK(BM_ExactCheckPlain)->Arg(20)->Unit(benchmark::kMillisecond);

// A lab's whole oligo list against a bacterial-sized genome, as the window runs
// it (the index made, then every oligo on both strands, rows kept in the list's
// order): on one thread and on every core, in one run.
void BM_WholeCheck150MbOnEveryCore(benchmark::State& state)
{
    constexpr std::size_t kLength = 150'000'000;
    constexpr std::size_t kOligos = 100'000;
    const auto templ = [] {
        std::mt19937 rng(kSeed);
        return std::make_shared<const std::string>(randomBases(rng, kLength));
    }();
    const auto rows = oligoRows(*templ, kOligos);
    const auto rowAt = [&rows](std::size_t i) { return rows[i]; };
    const auto seconds = [&](unsigned threads) {
        const auto start = std::chrono::steady_clock::now();
        const PCR::ExactCheck check =
            PCR::checkEveryOligo(templ, rows.size(), rowAt, fw::CancelToken::never(), threads);
        benchmark::DoNotOptimize(check.rows.size());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const unsigned cores = fw::EveryCore();
    double one = 0, every = 0;
    for (auto _ : state) {
        one = seconds(1);
        every = seconds(cores);
        state.SetIterationTime(every);
    }
    state.counters["cores"] = cores;
    state.counters["one_thread_s"] = one;
    state.counters["every_core_s"] = every;
    state.counters["ratio"] = one / every;
    state.SetLabel("goals on 8 cores: ratio >= 4, every core < 2 s");
}
BENCHMARK(BM_WholeCheck150MbOnEveryCore)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Escape during a check of 100,000 oligos on a 200 Mb template, as the window runs
// it (the rows of each oligo kept on the thread that found them): the time from
// the cancel to the return of checkEveryOligo, once every thread of the check has
// seen the cancel and ended, and to the end of the check's thread with the kept
// rows freed. The window does not wait for this (BM_EscapeToWindowBackAt200Mb
// measures what it waits for): it is how long the cores stay busy after a cancel.
// The cancels are spread over one whole check, so some land in the index's build
// and the others in the search of the oligos; each is counted with the part it
// landed in. Run on a quiet machine (argument 0) and beside busy threads twice
// the cores (1), made here.
void BM_CancelToReturn200Mb(benchmark::State& state)
{
    constexpr std::size_t kLength = 200'000'000;
    constexpr std::size_t kOligos = 100'000;
    constexpr int kCancels = 12;
    using Clock = std::chrono::steady_clock;
    // Made once for both runs: the template alone is 200 MB.
    static const auto templ = [] {
        std::mt19937 rng(kSeed + 2);
        return std::make_shared<const std::string>(randomBases(rng, kLength));
    }();
    static const auto rows = oligoRows(*templ, kOligos);
    const unsigned cores = fw::EveryCore();

    std::atomic<bool> loadStops{false};
    std::vector<std::jthread> load;
    if (state.range(0) != 0)
        for (unsigned i = 0; i < 2 * cores; ++i)
            load.emplace_back([&loadStops] {
                std::uint64_t x = 1;
                while (!loadStops.load(std::memory_order_relaxed)) {
                    for (int k = 0; k < 1000; ++k) x = x * 6364136223846793005u + 1;
                    benchmark::DoNotOptimize(x);
                }
            });

    struct Run {
        Clock::time_point started, returned, ended;
        std::atomic<bool> searching{false};  // the index is built: oligos are searched
        bool searchingAtCancel = false;
    };
    // One check on its own thread, cancelled `after` from its start (never when 0).
    const auto runCheck = [&](Run& run, Clock::duration after) {
        fw::CancelToken cancel;
        run.started = Clock::now();
        std::thread check([&] {
            std::vector<std::vector<PCR::SuitableOligoRow>> kept(rows.size());
            PCR::checkEveryOligo(
                templ, rows.size(), [](std::size_t i) { return rows[i]; }, cancel, cores,
                [&run](std::size_t) { run.searching.store(true); },
                [&kept](std::size_t i, std::vector<PCR::SuitableOligoRow>&& found) {
                    kept[i] = std::move(found);
                });
            run.returned = Clock::now();
            kept = {};
            run.ended = Clock::now();
        });
        Clock::time_point cancelled{};
        if (after != Clock::duration::zero()) {
            std::this_thread::sleep_until(run.started + after);
            run.searchingAtCancel = run.searching.load();
            cancel.cancel();
            cancelled = Clock::now();
        }
        check.join();
        // Apart, as a user's checks are: what the last one gave back is free again.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return cancelled;
    };
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };

    std::vector<double> building, searching, freed;
    double wholeSeconds = 0;
    for (auto _ : state) {
        // The quicker of two whole checks (the first one also pays for the pages
        // it is the first to touch).
        Clock::duration span = Clock::duration::max();
        for (int whole = 0; whole < 2; ++whole) {
            Run run;
            runCheck(run, Clock::duration::zero());
            span = std::min(span, run.returned - run.started);
        }
        wholeSeconds = std::chrono::duration<double>(span).count();
        for (int k = 1; k <= kCancels; ++k) {
            Run run;
            const Clock::time_point cancelled = runCheck(run, span * k / (kCancels + 1));
            if (run.returned < cancelled) continue;  // it ended first
            (run.searchingAtCancel ? searching : building).push_back(ms(run.returned - cancelled));
            freed.push_back(ms(run.ended - cancelled));
        }
    }
    loadStops = true;
    load.clear();

    const auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const auto worst = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    std::vector<double> all = building;
    all.insert(all.end(), searching.begin(), searching.end());
    state.counters["whole_check_s"] = wholeSeconds;
    state.counters["median_ms"] = median(all);
    state.counters["worst_ms"] = worst(all);
    state.counters["over_20ms"] =
        static_cast<double>(std::count_if(all.begin(), all.end(), [](double v) { return v > 20; }));
    state.counters["cancels"] = static_cast<double>(all.size());
    state.counters["build_worst_ms"] = worst(building);
    state.counters["search_worst_ms"] = worst(searching);
    state.counters["freed_worst_ms"] = worst(freed);
    state.SetLabel(state.range(0) != 0 ? "beside 2x cores busy: threads end after a cancel"
                                       : "quiet: threads end after a cancel");
}
BENCHMARK(BM_CancelToReturn200Mb)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Both on a smaller case: 100,000 bases, 1,000 oligos.
const std::string& smallTemplate()
{
    static const std::string templ = genomeTemplate().substr(0, 100'000);
    return templ;
}

void BM_SmallCheckIndexed(benchmark::State& state)
{
    runExactCheck(state, smallTemplate(), PCR::ExactTemplate::Method::Indexed);
}
BENCHMARK(BM_SmallCheckIndexed)->Arg(1'000)->Unit(benchmark::kMillisecond);

void BM_SmallCheckPlain(benchmark::State& state)
{
    runExactCheck(state, smallTemplate(), PCR::ExactTemplate::Method::Plain);
}
BENCHMARK(BM_SmallCheckPlain)->Arg(1'000)->Unit(benchmark::kMillisecond);

// What a check builds before its first oligo (the index, which answers both
// strands), of 5 Mb and of 500 kb for the scaling.
void BM_ExactTemplateBuild(benchmark::State& state)
{
    const auto templ = std::make_shared<const std::string>(
        genomeTemplate().substr(0, static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        const PCR::ExactTemplate check(templ, PCR::ExactTemplate::Method::Indexed);
        benchmark::DoNotOptimize(check.indexed());
    }
    state.SetLabel(state.range(0) == kTemplateLength ? "index and both strands: goal < 25 ms"
                                                     : "10x smaller");
}
BENCHMARK(BM_ExactTemplateBuild)
    ->Arg(kTemplateLength / 10)
    ->Arg(kTemplateLength)
    ->Unit(benchmark::kMillisecond);

// The reverse complement of a 5 Mb template (and of 500 kb, for the scaling), and
// of one with a few non-ASCII characters in it, which take the slower way one
// character at a time.
void BM_ReverseComplement(benchmark::State& state)
{
    std::string templ = genomeTemplate().substr(0, static_cast<std::size_t>(state.range(0)));
    if (state.range(1) != 0)
        for (std::size_t at = 1000; at + 2 < templ.size(); at += 1'000'000)
            templ.replace(at, 2, "\xC3\xA9");  // an e with acute accent
    for (auto _ : state) benchmark::DoNotOptimize(Bio_Module::InvertDNASequence(templ));
    state.SetLabel(state.range(1) != 0                ? "with non-ASCII characters"
                   : state.range(0) == kTemplateLength ? "goal: a few ms (< 5 ms)"
                                                       : "10x smaller");
}
BENCHMARK(BM_ReverseComplement)
    ->Args({kTemplateLength / 10, 0})
    ->Args({kTemplateLength, 0})
    ->Args({kTemplateLength, 1})
    ->Unit(benchmark::kMillisecond);

// The degenerate check: the template's masks once, then every oligo on both strands.
void BM_DegenerateCheck(benchmark::State& state)
{
    const auto rows = oligoRows(genomeTemplate(), static_cast<std::size_t>(state.range(0)));
    std::size_t listed = 0;
    for (auto _ : state) {
        PCR::SetData(genomeTemplate());
        listed = 0;
        for (const auto& row : rows) listed += PCR::checkPrimerDegenerate(row).has_value();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["per_oligo"] = benchmark::Counter(
        static_cast<double>(rows.size()), benchmark::Counter::kIsIterationInvariantRate
                                              | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DegenerateCheck)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
