#pragma once
// The twenty amino acids with their codes, constants and structure pictures.
#include <cstdint>
#include <set>

#include "reference/info_window.h"

class Listbox;
class QLabel;
struct AminoAcid;

class Window_Info_AminoAcidCode : public InfoWindow<Window_Info_AminoAcidCode> {
public:
    QString className() const override { return QStringLiteral("Window_Info_AminoAcidCode"); }

    // Appends the record's row to `list`; its name is drawn red when it is essential.
    void AddAminoAcidDataToListbox(const AminoAcid& acid, Listbox& list);
    // The twenty records, in alphabetical order, appended to the window's list.
    void FillListboxWithAminoAcidData();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

private:
    void PB_Copy_Action();
    void LB_AminoAcidData_Open();
    void LB_AminoAcidData_Change();
    bool LB_AminoAcidData_CompareRows(int row1, int row2, int column, int& result);
    bool LB_AminoAcidData_CellTextPaint(QColor& textColour, int row, int column);
    void Canvas_AminoAcidStructure3D_Paint();

    Listbox* list_ = nullptr;
    QLabel* helpLine_ = nullptr;
    // The rows whose amino acid is essential, by row identity (kept through sorting).
    std::set<std::uint32_t> essentialRows_;
};
