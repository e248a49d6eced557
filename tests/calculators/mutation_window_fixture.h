#pragma once
#include <QPushButton>
#include <QThread>

#include <functional>

#include "calculators/calculator_window_fixture.h"
#include "calculators/window_calculate_effect_of_single_base_mutations.h"
#include "controls/dna_sequence_field.h"
#include "framework/core/yield.h"
#include "science/dna_text.h"

namespace calculatortest {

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
        fw::SetYieldHook(nullptr);
        Bio_Module::AllowedDNAcharacters = "GATC";
        CalculatorWindowTest::TearDown();
    }

    EF_DNA_Sequence* sequence() const { return window.control<EF_DNA_Sequence>("EF_Sequence"); }
    QString result() const { return label(window, "ST_Result"); }
    void calculate(const QString& text) const
    {
        sequence()->setText(text);
        window.control<QPushButton>("PB_Calculate")->click();
    }
    // Every Yield reaches the hook (Yield itself lets events run only every 20 ms).
    static void onEveryYield(std::function<void()> step)
    {
        fw::SetYieldHook([step] {
            QThread::msleep(21);
            step();
        });
    }
};

}  // namespace calculatortest
