// Saving a lab's big oligo list (1 and 100 MB): a Save whose file no one changed
// since the list's last Save costs no more than writing the file, since it reads
// none of it back, against the plain write, sync and rename of the same bytes; and
// the whole road a user takes, open, Save, Save.
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "framework/text_file.h"
#include "oligolist/oligo_list_document.h"

namespace {

// A seeded list file of `megabytes` MB: lines of tab-separated fields.
std::string listText(std::int64_t megabytes)
{
    std::mt19937 random(20080305);
    std::string text;
    text.reserve(static_cast<std::size_t>(megabytes) << 20);
    for (int row = 1; text.size() < (static_cast<std::size_t>(megabytes) << 20); ++row) {
        text += std::to_string(row) + "\tgood\tprimer " + std::to_string(row) + "\t";
        for (int i = 0; i < 24; ++i) text += "ACGT"[random() % 4];
        text += "\tAnna\tLab 3\t12.3.2009\tPO-77\tSigma\t0.05\tHPLC\t\t\tTE\n";
    }
    return text;
}

struct ListFile {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("list.text"));

    explicit ListFile(std::int64_t megabytes)
    {
        fw::writeTextFile(file.toStdString(), listText(megabytes));
    }
};

void openList(OligoListDocument& list, const QString& file)
{
    OligoListDocument::FileRows rows = OligoListDocument::read(file);
    if (!rows) std::abort();
    list.open(std::move(rows));
}

// A Save of the list over its own file, as its last Save left it.
void BM_SaveUnchanged_NoMoreThanWritingIt(benchmark::State& state)
{
    const ListFile disk(state.range(0));
    OligoListDocument list;
    openList(list, disk.file);
    if (!list.save(disk.file)) std::abort();
    for (auto _ : state)
        if (!list.save(disk.file)) std::abort();
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}
BENCHMARK(BM_SaveUnchanged_NoMoreThanWritingIt)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// Baseline: the list's bytes written to a new file, synced, renamed over the old.
void BM_PlainWriteSyncRename(benchmark::State& state)
{
    const ListFile disk(state.range(0));
    const std::string text = listText(state.range(0));
    const std::string file = disk.file.toStdString();
    const std::string temporary = file + ".new";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 ||
            std::rename(temporary.c_str(), file.c_str()) != 0)
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}
BENCHMARK(BM_PlainWriteSyncRename)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// The road a user takes: the list opened, saved, and saved again unchanged.
void BM_OpenSaveSave(benchmark::State& state)
{
    const ListFile disk(state.range(0));
    for (auto _ : state) {
        OligoListDocument list;
        openList(list, disk.file);
        if (!list.save(disk.file) || !list.save(disk.file)) std::abort();
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}
BENCHMARK(BM_OpenSaveSave)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
