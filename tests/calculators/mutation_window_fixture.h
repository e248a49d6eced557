#pragma once
#include <QPushButton>

#include <condition_variable>
#include <mutex>
#include <chrono>
#include <thread>
#include <utility>

#include "calculators/calculator_window_fixture.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "controls/dna_sequence_field.h"
#include "science/dna_text.h"
#include "support/run_events.h"

namespace calculatortest {

// Holds the count before its `holdAt`-th codon until the test opens it or the
// count is asked to stop, and records which thread counts.
struct CodonGate {
    int holdAt = 1;
    std::mutex lock;
    std::condition_variable changed;
    int entered = 0;  // codons begun
    int passed = 0;   // codons let through
    bool open = false;
    std::thread::id thread;

    MutationCount::CodonStep step()
    {
        return [this](const fw::CancelToken& cancel) {
            std::unique_lock<std::mutex> hold(lock);
            thread = std::this_thread::get_id();
            if (++entered == holdAt) {
                changed.notify_all();
                while (!open && !cancel.cancelled())
                    changed.wait_for(hold, std::chrono::milliseconds(1));
            }
            ++passed;
        };
    }
    bool held()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return entered >= holdAt;
    }
    void release()
    {
        const std::lock_guard<std::mutex> hold(lock);
        open = true;
        changed.notify_all();
    }
    void reset(int at)
    {
        const std::lock_guard<std::mutex> hold(lock);
        holdAt = at;
        entered = passed = 0;
        open = false;
    }
    std::pair<int, int> counts()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return {entered, passed};
    }
};

// The mutation calculator, open, with the DNA alphabet reset around each test.
struct MutationWindow : calculatortest::CalculatorWindowTest {
    Window_CalculateEffectOfSingleBaseMutations& window =
        Window_CalculateEffectOfSingleBaseMutations::instance();

    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        Bio_Module::AllowedDNAcharacters = "GATC";
    }
    void TearDown() override
    {
        Bio_Module::AllowedDNAcharacters = "GATC";
        CalculatorWindowTest::TearDown();
    }

    EF_DNA_Sequence* sequence() const { return window.control<EF_DNA_Sequence>("EF_Sequence"); }
    QString result() const { return label(window, "ST_Result"); }
    // Presses Calculate and waits for the count to end.
    void pressCalculate() const
    {
        window.control<QPushButton>("PB_Calculate")->click();
        ASSERT_TRUE(fw::RunEventsUntil([this] { return !window.counting(); }, 60000));
    }
    // Calculates the text.
    void calculate(const QString& text) const
    {
        sequence()->setText(text);
        pressCalculate();
    }
};

}  // namespace calculatortest
