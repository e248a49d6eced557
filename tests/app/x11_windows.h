#pragma once
// What the X-server tests of the application share: the menu items that open a
// window (support/x11_windows.h waits for the window manager).

namespace apptest {

// Every menu item that opens a window of its own.
inline constexpr const char* kWindowMenuItems[] = {
    "Oligo_NewOligo", "AppPreferences", "Adjust_OrderedByList", "Adjust_CleanUp",
    "Calculations_MeasureOligoConcentration", "Calculations_PercentCorrectPCR",
    "Calculations_EffectOfSingleBaseMutations", "Calculations_Mix",
    "Calculations_RadioactiveDecay", "Info_IUPAC_CodesForDNA", "Info_GeneticCode",
    "Info_AminooAcidCode", "Info_NucleicAcidData", "Info_Nucleotides",
    "Info_OligoModifications", "Info_Polymerases", "Info_DyeMigration", "Menu_About",
    "Extras_ReadMe", "Extras_JobSearch", "Extras_MoreScientificSoftware",
};

}  // namespace apptest
