// Opening a lab's whole oligo database file (100,000 lines of 31 fields) into the
// main window's oligo list through File > Open, and saving it again, against the
// plain way of adding the same rows one at a time; and a small file with one cell
// of 10 MB (a sequence pasted into the name field), opened into the shown window
// and painted.
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <random>
#include <string>

#include "controls/oligo_listbox.h"
#include "formats/oligo_database_file.h"
#include "framework/core/dialogs.h"
#include "framework/text_file.h"
#include "mainwindow/window_strandwright.h"
#include "settings/global_preferences.h"

namespace {

constexpr int kRows = 100000;

// A database file of `rows` lines: number, quality, name, sequence and order data.
std::string databaseText(int rows)
{
    std::mt19937 random(20240611);
    std::string text;
    for (int r = 0; r < rows; ++r) {
        text += std::to_string(r + 1) + "\tgood\toligo-" + std::to_string(r) + "\t";
        for (int i = 18 + static_cast<int>(random() % 15); i > 0; --i)
            text += "ACGT"[random() % 4];
        text += "\tAnna\tLab 3\t12.3.2009\tPO-77\tSigma\t0.05\tHPLC\tnone\t4711\t12\tdesc\t\t";
        text += "12.5\t400\t7500\t53\t210000\t99\t60\t55\t50\tTE\t100\tnone\tnone\t125\t\n";
    }
    return text;
}

void BM_OpenDatabaseIntoTheWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/Oligo database.text").toStdString();
    fw::writeTextFile(file, databaseText(kRows));
    fw::ScriptedDialogs dialogs;
    Window_Strandwright& w = Window_Strandwright::instance();
    for (auto _ : state) {
        GlobalPreferences::QualityList.clear();
        dialogs.files.push_back(file);
        w.runMenuHandler(QStringLiteral("File_OpenOligoList"));
        benchmark::DoNotOptimize(
            w.control<OligoListbox>(QStringLiteral("LB_Oligos"))->ListCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenDatabaseIntoTheWindow)->Unit(benchmark::kMillisecond);

// Baseline: the same rows added to a list one call at a time.
void BM_AddRowsOneByOne(benchmark::State& state)
{
    const std::string text = databaseText(kRows);
    for (auto _ : state) {
        OligoListbox list(31);
        OligoDatabaseFile::ParsedLines parsed = OligoDatabaseFile::ParseLines(
            text, std::vector<int>{}, std::vector<int>{});
        Listbox scratch(31);
        scratch.AddRows(std::move(parsed.rows));
        std::vector<std::string> cells(31);
        for (int r = 0; r < scratch.ListCount(); ++r) {
            for (int c = 0; c < 31; ++c) cells[c] = scratch.Cell(r, c);
            list.AddRow(cells);
        }
        benchmark::DoNotOptimize(list.ListCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddRowsOneByOne)->Unit(benchmark::kMillisecond);

void BM_SaveDatabase(benchmark::State& state)
{
    QTemporaryDir dir;
    OligoListbox list(31);
    list.AddRows(OligoDatabaseFile::ParseLines(databaseText(kRows),
                                               std::vector<int>{},
                                               std::vector<int>{})
                     .rows);
    const std::string file = (dir.path() + "/saved.text").toStdString();
    for (auto _ : state)
        fw::writeTextFile(file, OligoDatabaseFile::FormatRows(list.listModel().packedRows(),
                                                              list.ColumnCount()));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

// The open of a file with one cell of 10 MB, with the first paint of the window.
void BM_OpenDatabaseWithAHugeCell(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/huge cell.text").toStdString();
    std::string text = databaseText(50);
    text.insert(text.find("oligo-7") + 7, std::string(10'000'000, 'x'));
    fw::writeTextFile(file, text);
    fw::ScriptedDialogs dialogs;
    Window_Strandwright& w = Window_Strandwright::instance();
    w.show();
    auto* list = w.control<OligoListbox>(QStringLiteral("LB_Oligos"));
    for (auto _ : state) {
        GlobalPreferences::QualityList.clear();
        dialogs.files.push_back(file);
        w.runMenuHandler(QStringLiteral("File_OpenOligoList"));
        QCoreApplication::processEvents();
        list->viewport()->repaint();
    }
}
BENCHMARK(BM_OpenDatabaseWithAHugeCell)->Unit(benchmark::kMillisecond);

// A repaint of the list while the 10 MB cell shows.
void BM_RepaintAHugeCell(benchmark::State& state)
{
    Window_Strandwright& w = Window_Strandwright::instance();
    w.show();
    auto* list = w.control<OligoListbox>(QStringLiteral("LB_Oligos"));
    w.OligoList().clear();
    w.OligoList().appendRow({{OligoColumn::Number, "1"},
                             {OligoColumn::Name, std::string(10'000'000, 'x')},
                             {OligoColumn::Sequence, "ACGT"}});
    QCoreApplication::processEvents();
    for (auto _ : state) list->viewport()->repaint();
}
BENCHMARK(BM_RepaintAHugeCell)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
