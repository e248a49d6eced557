// The fast check as the user runs it: a genome-sized template and a lab's oligo
// list, every oligo searched on worker threads under the progress window and its
// hits listed,
// against the plain way of scanning both strands once per oligo; and oligo-dT
// rows, whose 3' end pairs with every poly-A run of a template, against plain rows;
// and how soon Escape gives the window back during a check of 200 Mb, on a quiet
// machine and beside a load of twice its cores.
#include "qt_bench_main.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "checks/template_checks.h"
#include "checks/window_progress.h"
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

// Busy threads on every core, twice over, while the benchmark runs.
class Load {
public:
    explicit Load(int threads)
    {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] {
                unsigned x = 1;
                while (!stop_.load(std::memory_order_relaxed)) x = x * 1664525u + 1013904223u;
                benchmark::DoNotOptimize(x);
            });
    }
    ~Load()
    {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// The rows the progress window of a running check says are done; -1 without one.
int rowsShownDone()
{
    const Window_Progress* progress = Window_Progress::existing();
    if (!progress) return -1;
    const auto* line = progress->findChild<QLabel*>(QStringLiteral("ST_Window_Progress_Text"));
    const QString text = line ? line->text() : QString();
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? -1 : text.mid(colon + 1).trimmed().toInt();
}

// Escape pressed on the progress window of a check of 100,000 oligos on 200 Mb,
// until the check has ended and its rows are in the suitable list (the window
// back). The moments: three while the index is made (shares of the time a whole
// check took to its first row) and three in the rows (when the progress window
// shows a tenth, half and nine tenths of them done). The first argument is the
// number of busy threads beside it: none, then twice the cores.
void BM_EscapeToWindowBackAt200Mb(benchmark::State& state)
{
    static const auto t = [] {
        std::mt19937 random(20261215);
        auto made = std::make_shared<std::string>(200'000'000, 'A');
        for (char& c : *made) c = "ACGT"[random() & 3];
        return std::shared_ptr<const std::string>(std::move(made));
    }();
    constexpr int kRows = 100'000;
    // Kept for the program's life, past the end of the application object.
    static OligoListbox& oligos = *[] {
        auto* list = new OligoListbox(31);
        fillRows(*list, kRows, *t, "");
        return list;
    }();
    const Load load(static_cast<int>(state.range(0)));
    // A check, Escape sent at the first look of `watch` (every millisecond) that
    // answers true. The window back: the check has ended and its rows are in the
    // suitable list.
    OligoListbox suitable(9);
    const auto run = [&suitable](const std::function<bool(qint64 elapsedMs)>& watch,
                                 QElapsedTimer& sent) {
        checks::TemplateCheck check;
        suitable.DeleteAllRows();
        QElapsedTimer started;
        started.start();
        QTimer looks;
        looks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&looks, &QTimer::timeout, [&] {
            if (sent.isValid() || !watch(started.elapsed())) return;
            if (Window_Progress* progress = Window_Progress::existing()) {
                sent.start();
                QCoreApplication::postEvent(
                    progress, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
        });
        looks.start(1);
        check.startFast(oligos.listModel(), [](const fw::CancelToken&) { return t; }, nullptr,
                        [&suitable](checks::CheckResult&& r) { suitable.AddRows(std::move(r.rows)); });
        while (check.running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return sent.isValid() ? static_cast<double>(sent.nsecsElapsed()) / 1e6 : -1.0;
    };
    // Two whole checks first, beside the same load: how long the index takes (the
    // quicker: the first also pays for the memory it is the first to touch).
    qint64 firstRowMs = -1;
    for (int whole = 0; whole < 2; ++whole) {
        qint64 ms = -1;
        QElapsedTimer never;
        run([&ms](qint64 elapsed) {
            if (ms < 0 && rowsShownDone() > 0) ms = elapsed;
            return false;
        }, never);
        if (ms >= 0 && (firstRowMs < 0 || ms < firstRowMs)) firstRowMs = ms;
    }
    const struct {
        double indexShare;  // of the time to the first row; or
        int rowsDone;       // rows shown done
    } moments[] = {{0.1, 0}, {0.5, 0}, {0.9, 0}, {0, kRows / 10}, {0, kRows / 2}, {0, kRows * 9 / 10}};
    std::vector<double> index, rows;
    int moment = 0;
    for (auto _ : state) {
        const auto& m = moments[moment++ % std::size(moments)];
        QElapsedTimer sent;
        bool inIndex = false;
        const double back = run([&](qint64 elapsed) {
            const int done = rowsShownDone();
            if (m.rowsDone > 0) return done >= m.rowsDone;
            inIndex = done <= 0;
            return elapsed >= static_cast<qint64>(m.indexShare * static_cast<double>(firstRowMs));
        }, sent);
        if (back >= 0) (inIndex ? index : rows).push_back(back);
        state.SetIterationTime(std::max(back, 0.0) / 1000);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? -1 : v[v.size() / 2];
    };
    const auto worst = [](const std::vector<double>& v) {
        return v.empty() ? -1 : *std::max_element(v.begin(), v.end());
    };
    std::vector<double> all = index;
    all.insert(all.end(), rows.begin(), rows.end());
    state.counters["first_row_ms"] = static_cast<double>(firstRowMs);
    state.counters["escapes"] = static_cast<double>(all.size());
    state.counters["median_ms"] = median(all);
    state.counters["worst_ms"] = worst(all);
    state.counters["index_worst_ms"] = worst(index);
    state.counters["rows_worst_ms"] = worst(rows);
    state.SetLabel(state.range(0) == 0 ? "quiet: goal worst_ms < 20"
                                       : "beside 2x cores busy: goal worst_ms < 20");
}
BENCHMARK(BM_EscapeToWindowBackAt200Mb)
    ->Arg(0)
    ->Arg(2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runQtBenchmarks(argc, argv); }
