// Reading a template file as File > Open Template Sequence does: a genome of 100
// Mb in FASTA lines read and judged text, against a plain read of the same bytes;
// and a file of 1 GB that a NUL near its start shows to be no text, which is
// refused from its first piece.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <random>
#include <string>

#include "framework/text_file.h"
#include "generated_genome.h"

namespace {

constexpr std::size_t kFastaLine = 60;

struct GenomeFile {
    QTemporaryDir dir;
    std::string file = dir.filePath(QStringLiteral("genome.fasta")).toStdString();

    explicit GenomeFile(std::size_t megabases)
    {
        std::mt19937 rng(benchdata::kSeed);
        const std::string bases = benchdata::randomBases(rng, megabases * 1'000'000);
        std::string text = ">chr1 generated\n";
        text.reserve(bases.size() + bases.size() / kFastaLine + 32);
        for (std::size_t at = 0; at < bases.size(); at += kFastaLine)
            text.append(bases, at, kFastaLine).push_back('\n');
        if (!fw::writeTextFile(file, text)) std::abort();
    }
};

void BM_ReadTemplateFile(benchmark::State& state)
{
    const GenomeFile genome(static_cast<std::size_t>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const fw::TextFileRead read = fw::readTextFile(genome.file);
        if (!read.ok()) std::abort();
        size = read.text.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadTemplateFile)->Arg(100)->Unit(benchmark::kMillisecond);

// The floor: the file's bytes read into a string of its size, nothing judged.
void BM_Baseline_ReadWholeFile(benchmark::State& state)
{
    const GenomeFile genome(static_cast<std::size_t>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const int fd = ::open(genome.file.c_str(), O_RDONLY | O_CLOEXEC);
        const off_t length = ::lseek(fd, 0, SEEK_END);
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (fd < 0 || ::pread(fd, bytes.data(), bytes.size(), 0) != length) std::abort();
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
        size = bytes.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Baseline_ReadWholeFile)->Arg(100)->Unit(benchmark::kMillisecond);

// A compressed genome opened by mistake, as far as its first bytes go: a FASTA
// header, then a NUL and 1 GB of nothing (a sparse file, no disk used).
void BM_RefuseALargeFileThatIsNoText(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("genome.gz")).toStdString();
    if (!fw::writeTextFile(file, std::string(">x\nACG\0T\n", 9)) ||
        ::truncate(file.c_str(), off_t{1} << 30) != 0)
        std::abort();
    for (auto _ : state) {
        const fw::TextFileRead read = fw::readTextFile(file);
        if (read.status != fw::TextFileRead::Status::NotText) std::abort();
    }
}
BENCHMARK(BM_RefuseALargeFileThatIsNoText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
