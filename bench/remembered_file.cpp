// Whether the list's file changed on disk, asked by every Save just before the new
// file takes its place: told by the file's stamp (an unchanged file, its times
// older than the time stamps' resolution), against its bytes read and compared
// (a file written just before it was stamped, or another in its place), which is
// what every Save of an unchanged list once cost.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fstream>
#include <random>
#include <string>

#include "framework/core/file_bytes.h"
#include "framework/remembered_file.h"

namespace {

// A seeded list file of `megabytes` MB: lines of tab-separated fields.
std::string listText(std::int64_t megabytes)
{
    std::mt19937 random(20080305);
    std::string text;
    text.reserve(static_cast<std::size_t>(megabytes) << 20);
    const char bases[] = "ACGT";
    for (int row = 1; text.size() < (static_cast<std::size_t>(megabytes) << 20); ++row) {
        text += std::to_string(row) + "\tprimer " + std::to_string(row) + "\t";
        for (int i = 0; i < 24; ++i) text += bases[random() % 4];
        text += "\tHPLC\t\t\tTE\n";
    }
    return text;
}

void compareUnchanged(benchmark::State& state, bool settled)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/list.text").toStdString();
    const std::string text = listText(state.range(0));
    std::ofstream(file, std::ios::binary) << text;
    fw::FileStamp stamp = fw::readFileBytes(file).stamp;
    if (settled) stamp.taken.tv_sec += 10;  // as when stamped ten seconds after its last write
    fw::RememberedFile remembered(text, stamp);
    remembered.hold(file);
    for (auto _ : state) {
        const fw::RememberedFile::OnDisk onDisk = remembered.compare(file);
        benchmark::DoNotOptimize(onDisk);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_CompareUnchangedByStamp(benchmark::State& state) { compareUnchanged(state, true); }

void BM_CompareUnchangedByBytes(benchmark::State& state) { compareUnchanged(state, false); }

BENCHMARK(BM_CompareUnchangedByStamp)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareUnchangedByBytes)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
