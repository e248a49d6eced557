// The oligo list with a lab's whole database: opening 100,000 rows of 31 cells,
// sorting them, recounting them and scrolling through them, against the plain
// ways (one notification per row, Qt's item widget) on the same rows.
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include <malloc.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "controls/oligo_listbox.h"
#include "framework/core/numbers.h"

namespace {

constexpr int kColumns = 31;
const char* const kWidths = "5*,0,12*,21*,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// Oligo rows as a lab's file holds them: every cell filled but the spare one.
const std::vector<std::vector<std::string>>& oligoRows(int count)
{
    static std::vector<std::vector<std::string>> rows;
    if (static_cast<int>(rows.size()) >= count) return rows;
    std::mt19937 random(20240611);
    const auto pick = [&](std::initializer_list<const char*> values) {
        return std::string(values.begin()[random() % values.size()]);
    };
    const auto letters = [&](int min, int max, const char* alphabet, int size) {
        std::string s(min + random() % (max - min + 1), ' ');
        for (char& c : s) c = alphabet[random() % size];
        return s;
    };
    while (static_cast<int>(rows.size()) < count) {
        const int n = static_cast<int>(rows.size()) + 1;
        rows.push_back({
            std::to_string(n), pick({"", "A", "B"}), "Primer_" + std::to_string(n % 9973),
            letters(18, 32, "GATC", 4), pick({"AB", "CD", "EF", "GH"}),
            pick({"Biochemistry", "Genetics"}), "12.03.2009", std::to_string(40000 + n % 500),
            pick({"Supplier One", "Supplier Two"}), "0.05 umol", pick({"HPLC", "desalted"}),
            pick({"none", "5'-Biotin"}), std::to_string(n * 7), std::to_string(n % 96),
            letters(10, 40, "abcdefghij klmnop", 17), letters(0, 20, "abcdefghij ", 11), "12.3",
            "380.5", "6123.4", "62.1", "187600", "99.1", "58.2", "52.7", "50.0", "water", "100",
            "none", "none", "100", ""});
    }
    return rows;
}

ListboxRows packed(int count)
{
    const auto& source = oligoRows(count);
    ListboxRows rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) rows.add(source[i]);
    return rows;
}

// The main window's oligo list as laid out, shown on the offscreen screen.
struct ShownList {
    OligoListbox list{kColumns};
    ShownList()
    {
        list.SetColumnWidths(kWidths);
        list.resize(380, 400);
        list.show();
        list.onCompareRows([this](int r1, int r2, int column, int& result) {
            if (column != 0) return false;
            result = fw::Val(list.Cell(r1, 0)) > fw::Val(list.Cell(r2, 0)) ? 1 : -1;
            return true;
        });
    }
    void paint()
    {
        QCoreApplication::processEvents();
        list.viewport()->repaint();
    }
};

// Bytes the program holds from the allocator now.
double heapBytes() { return static_cast<double>(mallinfo2().uordblks); }

// Opening: packing the read rows, one notification, the first paint.
void BM_OpenOligoList(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    oligoRows(count);
    ShownList shown;
    double memory = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.list.DeleteAllRows();
        shown.paint();
        const double before = heapBytes();
        state.ResumeTiming();
        shown.list.AddRows(packed(count));
        shown.paint();
        state.PauseTiming();
        memory = heapBytes() - before;
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
    state.counters["bytes_per_row"] = memory / count;
}
BENCHMARK(BM_OpenOligoList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Baseline: the same rows added one at a time, the view told of each.
void BM_OpenOligoList_RowByRow(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto& rows = oligoRows(count);
    ShownList shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.list.DeleteAllRows();
        shown.paint();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) shown.list.AddRow(rows[i]);
        shown.paint();
    }
}
BENCHMARK(BM_OpenOligoList_RowByRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Baseline: Qt's item widget, one item per cell.
void BM_OpenOligoList_QTableWidget(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto& rows = oligoRows(count);
    for (auto _ : state) {
        QTableWidget table(0, kColumns);
        table.resize(380, 400);
        table.show();
        table.setRowCount(count);
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < kColumns; ++c)
                table.setItem(r, c, new QTableWidgetItem(QString::fromStdString(rows[r][c])));
        QCoreApplication::processEvents();
        table.viewport()->repaint();
        state.PauseTiming();  // not its teardown
        table.setRowCount(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOligoList_QTableWidget)->Arg(10000)->Unit(benchmark::kMillisecond);

// A heading press on "Number" (the window's numeric comparison) and on "Oligo
// Name" (the list's own text order), each from file order.
void BM_Sort(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int column = static_cast<int>(state.range(1));
    ShownList shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.list.DeleteAllRows();
        shown.list.AddRows(packed(count));
        shown.list.SetSortedColumn(column);
        state.ResumeTiming();
        shown.list.Sort();
        shown.paint();
    }
}
BENCHMARK(BM_Sort)->Args({100000, 0})->Args({100000, 2})->Unit(benchmark::kMillisecond);

void BM_UpdateProperties(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    OligoListbox list(kColumns);
    list.AddRows(packed(count));
    for (auto _ : state) {
        list.Update_OligoListBox_Properties();
        benchmark::DoNotOptimize(list.LengthOfLongestOligo);
    }
}
BENCHMARK(BM_UpdateProperties)->Arg(100000)->Unit(benchmark::kMillisecond);

// One frame of scrolling: a page down (wrapping at the end), painted.
void BM_ScrollPage(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ShownList shown;
    shown.list.AddRows(packed(count));
    shown.paint();
    QScrollBar* bar = shown.list.verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        shown.list.viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollPage)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
