#pragma once
// The main window with a template and an oligo list made for the checks: a
// seeded random template, so the oligos cut from it bind only where they were cut.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "checks/window_progress.h"
#include "controls/dna_sequence_field.h"
#include "framework/core/yield.h"
#include "mainwindow/main_window_fixture.h"
#include "science/dna_text.h"

namespace checkstest {

struct ChecksTest : mainwindowtest::MainWindowTest {
    void TearDown() override
    {
        fw::SetYieldHook(nullptr);
        fw::ClearCancel();
        MainWindowTest::TearDown();
    }

    // `length` bases from a fixed seed.
    static std::string randomTemplate(std::size_t length, std::uint32_t seed = 12345)
    {
        std::string t;
        for (std::size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            t += "ACGT"[(seed >> 16) & 3];
        }
        return t;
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

    static void check(const char* button = "PB_Check_GATC")
    {
        window().control<QPushButton>(button)->click();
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

    // Every Yield reaches `step` (Yield itself lets events run only every 20 ms).
    static void onEveryYield(std::function<void()> step)
    {
        fw::SetYieldHook([step] {
            QThread::msleep(21);
            step();
        });
    }
};

}  // namespace checkstest
