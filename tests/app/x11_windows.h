#pragma once
// What the X-server tests of the application share: the menu items that open a
// window, and whether the window manager has framed a window yet.
#include <QWidget>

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

// The window manager frames a window a moment after it is shown.
inline bool framed(const QWidget* w)
{
    return w->isVisible() && w->frameGeometry() != w->geometry();
}

}  // namespace apptest
