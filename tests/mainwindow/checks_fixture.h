#pragma once
// The main window with a template and an oligo list made for the checks: a
// seeded random template, so the oligos cut from it bind only where they were cut.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "checks/template_checks.h"
#include "checks/window_progress.h"
#include "controls/dna_sequence_field.h"
#include "mainwindow/main_window_fixture.h"
#include "science/dna_text.h"
#include "support/random_bases.h"
#include "support/run_events.h"

namespace checkstest {

using testsupport::randomTemplate;

struct ChecksTest : mainwindowtest::MainWindowTest {
    void TearDown() override
    {
        if (Window_Strandwright* w = Window_Strandwright::existing()) {
            w->templateCheck().drop();
            w->templateCheck().wait();
        }
        checks::SetRowStartHook(nullptr);
        Bio_Module::AllowedDNAcharacters = "GATC";
        MainWindowTest::TearDown();
    }

    // Template positions from..to, 1-based and inclusive.
    static std::string cut(const std::string& t, int from, int to)
    {
        return t.substr(from - 1, to - from + 1);
    }

    static EF_DNA_Sequence& templateField()
    {
        return *window().control<EF_DNA_Sequence>("EF_Sequence");
    }
    static Listbox& suitable() { return *window().control<Listbox>("LB_Suitable_Oligos"); }
    static Listbox& primers() { return *window().control<Listbox>("LB_Selected_Primers"); }

    // An oligo row: number, quality, name, sequence, and the Tm in column 23.
    static void addOligo(const std::string& number, const std::string& name,
                         const std::string& sequence, const std::string& tm = "")
    {
        std::vector<std::string> cells(31);
        cells[0] = number;
        cells[1] = "Q" + number;
        cells[2] = name;
        cells[3] = sequence;
        cells[23] = tm;
        addRow(cells);
    }

    // Runs a check to its end: it runs on worker threads, the window's events
    // meanwhile.
    static void check(const char* button = "PB_Check_GATC")
    {
        window().control<QPushButton>(button)->click();
        waitForTheCheck();
    }
    static void degenerateCheck()
    {
        window().PB_Check_Degenerate_Action();  // the button is disabled as the window is built
        waitForTheCheck();
    }
    // Also waits for the check's threads: a test's hook may reach its locals.
    static void waitForTheCheck()
    {
        EXPECT_TRUE(fw::RunEventsUntil([] { return !window().templateCheck().running(); }, 60000));
        window().templateCheck().wait();
    }

    static std::vector<std::vector<std::string>> suitableRows(int columns = 8)
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < suitable().ListCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < columns; ++c) rows.back().push_back(suitable().Cell(r, c));
        }
        return rows;
    }

    // Holds the search of row `held` and those after it until the check is
    // cancelled; `reached` is set once the worker reaches that row.
    static void holdRowsFrom(std::size_t held, std::atomic<bool>& reached)
    {
        checks::SetRowStartHook([held, &reached](std::size_t row, const fw::CancelToken& cancel) {
            if (row < held) return;
            reached = true;
            while (!cancel.cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
};

}  // namespace checkstest
