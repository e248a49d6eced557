// The template checks on a genome-sized template: the exact check of a large oligo
// list through the template's index (index and reverse complement included), the
// plain search beside it for the ratio, the whole check of 100,000 oligos on a
// 150 Mb genome on one thread and on every core, and the degenerate check.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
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
