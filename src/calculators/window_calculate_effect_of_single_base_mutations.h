#pragma once
// The calculator of what every single-base substitution of a coding sequence
// does to the protein: the sequence is read codon by codon from its first letter
// and each codon's substitutions are counted (another amino acid, a new stop
// codon, a lost stop codon) against all single amino-acid changes possible.
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/mutation_count.h"
#include "controls/sequence_document.h"
#include "framework/background_job.h"
#include "framework/focus_stays.h"
#include "framework/window.h"

class Window_CalculateEffectOfSingleBaseMutations
    : public fw::WindowClass<Window_CalculateEffectOfSingleBaseMutations> {
public:
    QString className() const override
    {
        return QStringLiteral("Window_CalculateEffectOfSingleBaseMutations");
    }

    ~Window_CalculateEffectOfSingleBaseMutations() override;

    // The result of the last Calculate (all 0 before the first and while it runs).
    int Length_of_DNA_Sequence = 0;                          // bases read as codons
    int NumberOfAllPossibleMutations = 0;                    // 19 per complete codon
    int NumberOfMutations_LeadingTo_STOP = 0;
    int NumberOfMutations_LeadingTo_LostSTOP = 0;
    int NumberOfChanges = 0;
    int NumberOfMutations_LeadingTo_SingleAminoAcidChanges = 0;

    // Starts the count over a snapshot of the unfiltered sequence text and the
    // alphabet in use on a worker thread (MutationCount); its totals come back to
    // this window's thread, which shows them (an error that ended it, as a
    // message). Nothing while a count runs.
    void Calculate_how_many_single_base_mutations_result_in_aminoacid_mutations(
        const SequenceDocument::Snapshot& sequence);
    // Whether a count is running (Calculate is disabled meanwhile). Closing the
    // window stops it and waits for it; another alphabet in use ends it, and the
    // result line stands empty.
    bool counting() const { return count_.running(); }
    // Runs on the counting thread before each codon of the counts started later.
    void setBeforeCodon(MutationCount::CodonStep step) { beforeCodon_ = std::move(step); }

    // The codon operations of the calculator (see codon_operations.h).
    static void PossibleSingleBaseMutations(std::vector<std::string>& mutants,
                                            std::string_view codon);
    static bool Basechange_resulted_in_aminoacid_change(std::string_view codon1,
                                                        std::string_view codon2);
    static std::string TripletCodesForAmminoAcid(std::string_view codon);

    // The plain texts of the main window's template and PCR product, which the two
    // Use buttons take over; the main window provides them, shared with its own
    // fields (a genome is not copied; the first field to be edited writes anew
    // what it changes). Nothing: the window shows no such field, and the button
    // changes nothing.
    using MainWindowText = std::function<std::optional<SequenceDocument::Body>()>;
    struct MainWindowTexts {
        MainWindowText templateSequence;
        MainWindowText pcrProduct;
    };
    static MainWindowTexts& FromMainWindow();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;


private:
    void PB_Calculate_Action();
    void PB_Close_Action();
    void PB_Copy_Action();
    void PB_UseTemplate_Action();
    void PB_UsePCRproduct_Action();
    // Replaces the sequence with the plain text of one of the main window's fields.
    void UseMainWindowField(const MainWindowText& text);
    void ShowHelp(QWidget* button, const QString& text);
    // Shows the totals of a count (nothing: it was stopped).
    void CountFinished(const std::optional<MutationCount::Totals>& totals);

    MutationCount::CodonStep beforeCodon_;
    // The running count; closing the window drops it and waits for its thread.
    fw::BackgroundJob<std::optional<MutationCount::Totals>> count_;
    std::optional<fw::CommandAtWork> calculating_;  // Calculate, disabled while it counts
};
