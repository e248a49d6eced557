/*
 * Declares the nucleotide window: its layout and control setup, the list's open and change
 * handlers, the canvas paint handler and the copy action, all sharing the list pointer list_.
 */
#pragma once
// The nucleotides with their data and structure pictures.
#include "reference/info_window.h"

class Listbox;

class Window_Info_Nucleotides : public InfoWindow<Window_Info_Nucleotides> {
public:
    QString className() const override { return QStringLiteral("Window_Info_Nucleotides"); }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void InfoNucleotidesCopyButton_Action();
    void LB_NucleotideData_Open();
    void LB_NucleotideData_Change();
    void CanvasNucleotideStructure3D_Paint();

    Listbox* list_ = nullptr;
};
