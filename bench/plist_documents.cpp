// Property-list documents of many entries: building through the typed setters,
// writing the XML text, reading it back, looking every key up, and saving and
// loading the file, against a plain split of the same text into lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "framework/core/text.h"
#include "plist/plist_document.h"
#include "plist/xml_text.h"

namespace {

constexpr int kEntriesPerDict = 100;

// A seeded document of `entries` values: dicts of 100 entries of every type, and
// one array of strings, the shapes the preferences file holds.
void fill(plist& doc, int entries)
{
    std::mt19937 random(20080305);
    plistDict& root = doc.root();
    root.AddArray("often_used");
    plistDict* list = root.child("often_used");
    for (int i = 0; i < entries; ++i) {
        const std::string key = "Key_" + std::to_string(i);
        plistDict* dict = root.child("Window_" + std::to_string(i / kEntriesPerDict));
        switch (i % 6) {
        case 0: dict->SetString(key, "text <" + std::to_string(random()) + "> & more"); break;
        case 1: dict->SetInteger(key, static_cast<double>(random() % 100000)); break;
        case 2: dict->SetDouble(key, (random() % 10000) / 7.0); break;
        case 3: dict->SetBoolean(key, random() % 2 == 0); break;
        case 4: dict->SetDate(key, {2008, 3, 5, 14, 7, static_cast<int>(random() % 60)}); break;
        default: list->SetString(std::to_string(list->count()), "row " + std::to_string(i));
        }
    }
}

std::string documentText(int entries)
{
    plist doc;
    fill(doc, entries);
    return doc.Text();
}

void readDocument(plist& doc, const std::string& text)
{
    PlistLineReader in(text);
    while (in.nextLine() && in.line != "<dict>") {}
    in.pos = in.line.size();
    doc.root().Load(&in, "root", false, nullptr, &doc, true);
}

void BM_BuildBySetters(benchmark::State& state)
{
    for (auto _ : state) {
        plist doc;
        fill(doc, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(doc.root().count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteText(benchmark::State& state)
{
    plist doc;
    fill(doc, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(doc.Text());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadText(benchmark::State& state)
{
    const std::string text = documentText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plist doc;
        readDocument(doc, text);
        benchmark::DoNotOptimize(doc.root().count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// Every key looked up in other letter case, as the windows read their settings.
void BM_LookUpEveryKey(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    plist doc;
    fill(doc, entries);
    for (auto _ : state) {
        std::size_t found = 0;
        for (int i = 0; i < entries; ++i) {
            if (i % 6 == 5) continue;
            plistDict* dict = doc.root().child("WINDOW_" + std::to_string(i / kEntriesPerDict));
            found += dict->GetValue("key_" + std::to_string(i)).size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}

std::filesystem::path benchFile()
{
    return std::filesystem::temp_directory_path() /
           ("sw_plist_bench_" + std::to_string(getpid()) + ".plist");
}

// A whole save: the text, a temporary file synced to disk, the rename.
void BM_SaveDocument(benchmark::State& state)
{
    const auto file = benchFile();
    plist doc(file);
    fill(doc, static_cast<int>(state.range(0)));
    for (auto _ : state) doc.Save();
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadDocument(benchmark::State& state)
{
    const auto file = benchFile();
    {
        plist doc(file);
        fill(doc, static_cast<int>(state.range(0)));
        doc.Save();
    }
    for (auto _ : state) {
        plist doc(file);
        benchmark::DoNotOptimize(doc.root().count());
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: only cutting the same text into lines.
void BM_SplitLinesBaseline(benchmark::State& state)
{
    const std::string text = documentText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(fw::splitLines(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_BuildBySetters)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteText)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadText)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpEveryKey)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDocument)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocument)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitLinesBaseline)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
