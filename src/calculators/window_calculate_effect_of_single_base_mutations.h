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

#include "framework/window.h"

class Window_CalculateEffectOfSingleBaseMutations
    : public fw::WindowClass<Window_CalculateEffectOfSingleBaseMutations> {
public:
    QString className() const override
    {
        return QStringLiteral("Window_CalculateEffectOfSingleBaseMutations");
    }

    // The result of the last Calculate (all 0 before the first).
    int Length_of_DNA_Sequence = 0;                          // letters after filtering
    int NumberOfAllPossibleMutations = 0;                    // 19 per complete codon
    int NumberOfMutations_LeadingTo_STOP = 0;
    int NumberOfMutations_LeadingTo_LostSTOP = 0;
    int NumberOfChanges = 0;
    int NumberOfMutations_LeadingTo_SingleAminoAcidChanges = 0;

    // The count over the unfiltered sequence text. It yields to the event loop after
    // every codon; answers false when it stopped because the window was closed,
    // in which case the window may already be gone and nothing else may touch it.
    bool Calculate_how_many_single_base_mutations_result_in_aminoacid_mutations(
        const std::string& sequence);
    // Whether a count is running (Calculate is disabled meanwhile).
    bool counting() const { return counting_; }

    // The codon operations of the calculator (see codon_operations.h).
    static void PossibleSingleBaseMutations(std::vector<std::string>& mutants,
                                            std::string_view codon);
    static bool Basechange_resulted_in_aminoacid_change(std::string_view codon1,
                                                        std::string_view codon2);
    static std::string TripletCodesForAmminoAcid(std::string_view codon);
    // Adds the codon's row of the substitution table to the three running sums.
    void Number_of_Possible_SingleBaseMutations(std::string_view codon);

    // The plain texts of the main window's template and PCR product, which the two
    // Use buttons copy; the main window provides them. Nothing: the window shows
    // no such field, and the button changes nothing.
    struct MainWindowTexts {
        std::function<std::optional<QString>()> templateSequence;
        std::function<std::optional<QString>()> pcrProduct;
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
    void UseMainWindowField(const std::function<std::optional<QString>()>& text);
    void ShowHelp(QWidget* button, const QString& text);

    bool counting_ = false;
    bool closed_ = false;
    // Stop-to-stop substitutions of stop codons in the sequence: the table counts
    // them under "to STOP", but they change nothing.
    int stopToStop_ = 0;
};
