// The main road at lab scale, driven through the real main window on the offscreen
// platform with the application's own event-loop yield: the fast check of 20,000
// and 100,000 oligos against a 5 Mb one-line template (button click to count line,
// index included, and the memory it adds per template base at its peak), a primer
// pair picked on it (and on a 101 Mb template, 100 Mb apart, also after a pair 5 kb
// apart, with and without huge pages) up to its four result texts drawn, opening a
// 100,000-row
// database up to the first paint, and the pick-list merge of such a list whose
// eight pick-list columns hold distinct values. Each label names the goal.
#include "qt_bench_main.h"
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "checks/template_checks.h"
#include "checks/window_progress.h"
#include "controls/dna_sequence_field.h"
#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "framework/core/dialogs.h"
#include "framework/qt_dialogs.h"
#include "formats/oligo_database_file.h"
#include "framework/convert.h"
#include "framework/text_file.h"
#include "generated_genome.h"
#include "mainwindow/window_strandwright.h"
#include "science/dna_text.h"
#include "settings/global_preferences.h"

// Every allocation through operator new is counted (the check's template-sized
// arrays among them), so a run can report the most memory it held at once. The
// count costs a few nanoseconds per allocation, in every benchmark here alike.
namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* counted(void* p)
{
    if (!p) throw std::bad_alloc();
    const std::size_t now = liveBytes += malloc_usable_size(p);
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {}
    return p;
}
void uncounted(void* p) noexcept
{
    if (!p) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align)
{
    return counted(std::aligned_alloc(static_cast<std::size_t>(align), size ? size : 1));
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }

namespace {

namespace GP = GlobalPreferences;

using benchdata::genome;
using benchdata::kSeed;
using benchdata::kTemplateLength;
using benchdata::randomBases;

// The main window as the application has it: Qt's event loop behind every yield,
// scripted file dialogs, shown on screen.
Window_Strandwright& shownWindow()
{
    Window_Strandwright& w = Window_Strandwright::instance();
    w.showWindow();
    QApplication::processEvents();
    return w;
}

// `count` oligo rows of 18 to 30 bases; every other one cut from the template on
// either strand, so about half of them bind.
ListboxRows oligoRows(int count)
{
    std::mt19937 random(kSeed + 1);
    const std::string& t = genome();
    ListboxRows rows;
    rows.reserve(static_cast<std::size_t>(count));
    std::vector<std::string> cells(31);
    for (int i = 0; i < count; ++i) {
        const std::size_t length = 18 + random() % 13;
        std::string oligo = randomBases(random, length);
        if (i % 2 == 0) {
            oligo = t.substr(random() % (t.size() - length), length);
            if (i % 4 == 0) oligo = Bio_Module::InvertDNASequence(oligo);
        }
        cells[0] = std::to_string(i + 1);
        cells[2] = "oligo " + cells[0];
        cells[3] = std::move(oligo);
        cells[23] = "60.0";
        rows.add(cells);
    }
    return rows;
}

void putTemplate(Window_Strandwright& w, const std::string& t = genome())
{
    auto* field = w.control<EF_DNA_Sequence>(QStringLiteral("EF_Sequence"));
    if (field->Sequence() != t) field->setText(QString::fromStdString(t));
    // The field makes the template's sequence once per text change and keeps it (one
    // byte per base); made here, so the peak below is what the check adds to it.
    (void)field->Sequence();
}

// The rows become the window's oligo list as an opened file's rows do.
void openRows(Window_Strandwright& w, const ListboxRows& rows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("oligos.text"));
    fw::writeTextFile(fw::fromQt(file), OligoDatabaseFile::FormatRows(rows.rows(), kOligoColumns));
    w.OligoList().open(OligoListDocument::read(file));
}

// Clicks Check (fast) and runs the window's events until the check has ended.
void checkAndWait(QPushButton* button)
{
    button->click();
    const checks::TemplateCheck& check = Window_Strandwright::instance().templateCheck();
    while (check.running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void fastCheck(benchmark::State& state, const char* goal)
{
    const int oligos = static_cast<int>(state.range(0));
    Window_Strandwright& w = shownWindow();
    putTemplate(w);
    openRows(w, oligoRows(oligos));
    auto* button = w.control<QPushButton>(QStringLiteral("PB_Check_GATC"));
    auto* suitable = w.control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
    std::size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        suitable->DeleteAllRows();
        QApplication::processEvents();
        const std::size_t before = liveBytes;
        peakBytes = before;
        state.ResumeTiming();
        checkAndWait(button);
        peak = std::max(peak, peakBytes - before);
        if (suitable->ListCount() < oligos / 2) state.SkipWithError("too few oligos found");
    }
    state.counters["suitable"] = suitable->ListCount();
    state.counters["bytes_per_base"] =
        static_cast<double>(peak) / static_cast<double>(kTemplateLength);
    state.SetLabel(std::string(goal) + ", memory goal <= 6 bytes per base");
    w.OligoList().clear();
    suitable->DeleteAllRows();
}

// 20,000 and 100,000 oligos are the goals; 10,000 shows how the time scales.
void BM_WindowFastCheck5Mb(benchmark::State& state)
{
    const int oligos = static_cast<int>(state.range(0));
    fastCheck(state, oligos == 20'000    ? "goal < 300 ms"
                     : oligos == 100'000 ? "goal < 1000 ms"
                                         : "10x below the 100,000 goal");
}
BENCHMARK(BM_WindowFastCheck5Mb)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// How soon a running check stops after Escape reaches the progress window: the
// key is posted 100 ms into a check of 100,000 oligos, and the time runs until
// the check has ended. Closing the window goes the same way.
// The shown window with the template and 100,000 oligo rows.
Window_Strandwright& windowWith100000Oligos()
{
    Window_Strandwright& w = shownWindow();
    putTemplate(w);
    openRows(w, oligoRows(100'000));
    return w;
}

void BM_WindowFastCheckCancel(benchmark::State& state)
{
    Window_Strandwright& w = windowWith100000Oligos();
    auto* button = w.control<QPushButton>(QStringLiteral("PB_Check_GATC"));
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer sent;
        QTimer::singleShot(100, [&sent] {
            if (Window_Progress* progress = Window_Progress::existing()) {
                sent.start();
                QCoreApplication::postEvent(
                    progress, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
        });
        checkAndWait(button);
        const double ms = sent.isValid() ? static_cast<double>(sent.nsecsElapsed()) / 1e6 : -1;
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
    }
    state.counters["worst_ms"] = worst;
    state.SetLabel("Escape to stopped: goal < 20 ms");
    w.OligoList().clear();
}
BENCHMARK(BM_WindowFastCheckCancel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// How late the window's own 5 ms timer comes while a check of 100,000 oligos runs
// (the click included): the window draws and answers throughout.
void BM_WindowAnswersDuringACheck(benchmark::State& state)
{
    Window_Strandwright& w = windowWith100000Oligos();
    auto* button = w.control<QPushButton>(QStringLiteral("PB_Check_GATC"));
    double worst = 0;
    for (auto _ : state) {
        QTimer timer;
        QElapsedTimer sinceLast;
        qint64 longest = 0;
        QObject::connect(&timer, &QTimer::timeout,
                         [&] { longest = std::max(longest, sinceLast.restart()); });
        timer.start(5);
        sinceLast.start();
        checkAndWait(button);
        worst = std::max(worst, static_cast<double>(longest - 5));
    }
    state.counters["worst_late_ms"] = worst;
    state.SetLabel("timer late during a check: goal < 20 ms");
    w.OligoList().clear();
}
BENCHMARK(BM_WindowAnswersDuringACheck)->Iterations(5)->Unit(benchmark::kMillisecond);

// How long emptying the oligo list takes after a check found each of its 100,000
// oligos: the results go with their oligos, in one step.
void BM_WindowEmptyListAfterACheck(benchmark::State& state)
{
    Window_Strandwright& w = shownWindow();
    putTemplate(w);
    auto* button = w.control<QPushButton>(QStringLiteral("PB_Check_GATC"));
    auto* suitable = w.control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
    for (auto _ : state) {
        state.PauseTiming();
        openRows(w, oligoRows(100'000));
        checkAndWait(button);
        const int found = suitable->ListCount();
        state.ResumeTiming();
        w.OligoList().clear();
        state.PauseTiming();
        if (found < 50'000 || suitable->ListCount() != 0)
            state.SkipWithError("the check found too few oligos, or their rows stayed");
        state.ResumeTiming();
    }
    state.SetLabel("goal < 100 ms");
}
BENCHMARK(BM_WindowEmptyListAfterACheck)->Iterations(3)->Unit(benchmark::kMillisecond);

// A template of 101 Mb for the pair 100 Mb apart, made once.
const std::string& longGenome()
{
    static const std::string t = [] {
        std::mt19937 random(kSeed + 2);
        return randomBases(random, 101'000'000);
    }();
    return t;
}

// The genome `t` in the template with the oligos "upper" (its first 20 bases) and,
// for each of `ends`, one pairing with the 20 bases that end there, checked; answers
// the suitable rows of upper and of each lower site (-1 for a site not found: a
// genome holds chance sites of a 3' end as well).
std::vector<int> checkedPrimerRows(Window_Strandwright& w, const std::string& t,
                                   const std::vector<std::size_t>& ends)
{
    putTemplate(w, t);
    ListboxRows rows;
    std::vector<std::string> cells(31);
    cells[2] = "upper";
    cells[3] = t.substr(0, 20);
    rows.add(cells);
    for (const std::size_t end : ends) {
        cells[2] = "lower " + std::to_string(end);
        cells[3] = Bio_Module::InvertDNASequence(t.substr(end - 20, 20));
        rows.add(cells);
    }
    openRows(w, rows);
    checkAndWait(w.control<QPushButton>(QStringLiteral("PB_Check_GATC")));
    auto* suitable = w.control<Listbox>(QStringLiteral("LB_Suitable_Oligos"));
    const auto rowOf = [&](const std::string& name, std::size_t position) {
        for (int r = 0; r < suitable->ListCount(); ++r)
            if (suitable->Cell(r, 3) == name && suitable->Cell(r, 5) == std::to_string(position))
                return r;
        return -1;
    };
    std::vector<int> found{rowOf("upper", 20)};
    for (const std::size_t end : ends)
        found.push_back(rowOf("lower " + std::to_string(end), end - 20));
    return found;
}

// A double-click on a suitable oligo's row.
void pickRow(Window_Strandwright& w, int row)
{
    w.SetStrandwright_ResultBox_Selected_Row(row);
    w.LB_Suitable_Oligos_DoubleClick();
}

// Each result tab brought to the front and drawn, then the first again.
void drawResultTabs(Window_Strandwright& w)
{
    auto* tabs = w.control<QTabWidget>(QStringLiteral("TabPanel_results"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        tabs->currentWidget()->repaint();
    }
    tabs->setCurrentIndex(0);
}

void endPicks(benchmark::State& state, Window_Strandwright& w, std::size_t length)
{
    const auto* product = w.control<MW_EditField>(QStringLiteral("EF_PCR_Product"));
    if (product->Length() < static_cast<int>(length))  // an added A makes it one longer
        state.SkipWithError("the product is shorter than the pair spans");
    w.OligoList().clear();
    w.control<Listbox>(QStringLiteral("LB_Suitable_Oligos"))->DeleteAllRows();
}

// A primer pair picked on the genome: the upper primer is its first 20 bases, the
// lower one pairs with the 20 bases that end the product, so the product is one
// unbroken line of `state.range(0)` bases. Timed: the double-click on the lower
// primer (the upper one placed before) up to the four result tabs drawn.
void BM_WindowPickPrimerPairOnAGenome(benchmark::State& state)
{
    const auto length = static_cast<std::size_t>(state.range(0));
    Window_Strandwright& w = shownWindow();
    const std::string& t = length < kTemplateLength ? genome() : longGenome();
    const std::vector<int> rows = checkedPrimerRows(w, t, {length});
    if (rows[0] < 0 || rows[1] < 0) state.SkipWithError("a primer's site was not found");
    for (auto _ : state) {
        state.PauseTiming();
        pickRow(w, rows[0]);
        QApplication::processEvents();
        state.ResumeTiming();
        pickRow(w, rows[1]);
        drawResultTabs(w);
    }
    state.SetLabel(length == 100'000'000 ? "goal < 300 ms"
                   : length == 4'000'000 ? "goal: a fraction of a second (< 250 ms)"
                                         : "a tenth of the 4 Mb goal's length, goal < 250 ms");
    endPicks(state, w, length);
}
BENCHMARK(BM_WindowPickPrimerPairOnAGenome)
    ->Arg(400'000)
    ->Arg(4'000'000)
    ->Arg(100'000'000)
    ->Unit(benchmark::kMillisecond);

// The pair 100 Mb apart picked after a pair 5 kb apart (which followed the far pair
// itself): what the far pick costs may not depend on what the fields showed before.
// Arg 1 where the system gives huge pages; 0 where it gives none, as on a desktop
// whose memory is broken up (`PR_SET_THP_DISABLE` for this process). Timed: the
// double-click on the far lower primer up to the four result tabs drawn.
void BM_WindowFarPickAfterAShortOne(benchmark::State& state)
{
    constexpr std::size_t kFar = 100'000'000, kNear = 5'000;
    const bool hugePages = state.range(0) != 0;
    Window_Strandwright& w = shownWindow();
    const std::vector<int> rows = checkedPrimerRows(w, longGenome(), {kFar, kNear});
    if (std::find(rows.begin(), rows.end(), -1) != rows.end())
        state.SkipWithError("a primer's site was not found");
    if (!hugePages && prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0)
        state.SkipWithError("huge pages cannot be turned off for this process");
    std::size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const int row : {rows[0], rows[1], rows[2]}) pickRow(w, row);
        drawResultTabs(w);
        QApplication::processEvents();
        const std::size_t before = liveBytes;
        peakBytes = before;
        state.ResumeTiming();
        pickRow(w, rows[1]);
        drawResultTabs(w);
        peak = std::max(peak, peakBytes - before);
    }
    prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    // The most memory the pick took at once: none of the product's size.
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.SetLabel(hugePages ? "goal < 300 ms, with huge pages" : "goal < 300 ms, no huge pages");
    endPicks(state, w, kFar);
}
BENCHMARK(BM_WindowFarPickAfterAShortOne)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A database of `rows` lines whose eight pick-list columns hold distinct values
// when `distinct`, a lab's few repeated ones otherwise.
std::string databaseText(int rows, bool distinct)
{
    std::mt19937 random(kSeed);
    std::string text;
    const auto pick = [&](const char* name, int r, int few) {
        return std::string(name) + std::to_string(distinct ? r : r % few);
    };
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> f(31);
        f[0] = std::to_string(r + 1);
        f[1] = pick("quality ", r, 3);
        f[2] = "oligo-" + std::to_string(r);
        f[3] = randomBases(random, 18 + random() % 15);
        f[4] = pick("person ", r, 12);
        f[5] = pick("lab ", r, 5);
        f[6] = "12.3.2009";
        f[8] = pick("supplier ", r, 4);
        f[9] = pick("scale ", r, 3);
        f[10] = pick("purity ", r, 3);
        f[11] = pick("modification ", r, 6);
        f[23] = "55";
        f[25] = pick("buffer ", r, 4);
        for (const std::string& cell : f) text += cell + '\t';
        text.back() = '\n';
    }
    return text;
}

void clearPickLists()
{
    for (std::string* list : {&GP::QualityList, &GP::OrderedByList, &GP::InstituteList,
                              &GP::SupplierList, &GP::ScaleList, &GP::PurityList,
                              &GP::ModificationsList, &GP::Made_Up_In_List})
        list->clear();
}

// File > Open of a lab's database (repeated pick-list values), until the window
// has painted the list.
void BM_WindowOpenToFirstPaint(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/Oligo database.text").toStdString();
    fw::writeTextFile(file, databaseText(static_cast<int>(state.range(0)), false));
    fw::ScriptedDialogs dialogs;
    Window_Strandwright& w = shownWindow();
    for (auto _ : state) {
        state.PauseTiming();
        clearPickLists();
        dialogs.files.push_back(file);
        state.ResumeTiming();
        w.runMenuHandler(QStringLiteral("File_OpenOligoList"));
        w.repaint();
    }
    state.counters["rows"] = w.control<OligoListbox>(QStringLiteral("LB_Oligos"))->ListCount();
    state.SetLabel(state.range(0) == 100'000 ? "goal < 300 ms" : "10x below the goal's size");
}
BENCHMARK(BM_WindowOpenToFirstPaint)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// The pick-list merge alone over a list whose eight pick-list columns are all
// distinct: 800,000 values new to the lists.
void BM_WindowPickListMergeDistinct(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/distinct.text").toStdString();
    fw::writeTextFile(file, databaseText(rows, true));
    fw::ScriptedDialogs dialogs;
    Window_Strandwright& w = shownWindow();
    dialogs.files.push_back(file);
    w.runMenuHandler(QStringLiteral("File_OpenOligoList"));
    for (auto _ : state) {
        state.PauseTiming();
        clearPickLists();
        state.ResumeTiming();
        w.UpdatePreferencesLists();
    }
    state.counters["quality_entries"] =
        static_cast<double>(std::count(GP::QualityList.begin(), GP::QualityList.end(), '\n'));
    state.SetLabel(rows == 100'000 ? "goal < 500 ms" : "scaling, against 10x the rows");
}
BENCHMARK(BM_WindowPickListMergeDistinct)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    fw::installQtServices();  // before any scripted dialogs take the provider's place
    return runQtBenchmarks(argc, argv);
}
