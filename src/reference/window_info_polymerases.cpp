/*
 * Shows a fixed comparison of thermostable polymerases as a five-column list of kRowCount rows,
 * most of them blank. CreateControls first adds that many empty rows, then writes each PlacedRow
 * into the row it names. Every row number in kRows must therefore be below kRowCount. The copy
 * button hands the list to InfoWindows::CopyList with the same title that is shown above the list.
 */
#include "reference/window_info_polymerases.h"

#include <array>

#include "controls/listbox.h"
#include "settings/localization.h"

namespace {

// The same text serves as the on-screen heading and as the copy title.
constexpr const char* kTitle = "Comparison of Thermostable Polymerases";

using PolymeraseRow = std::array<const char*, 5>;

// The comparison as it reads: the column captions and the footnote are rows of
// the table, and blank rows space it out. Every row not listed here is blank.
struct PlacedRow {
    // This is the zero-based list row the cells go to. With kRowCount at 30, the highest allowed
    // value is 29.
    int row;
    PolymeraseRow cells;
};
constexpr int kRowCount = 30;
const PlacedRow kRows[] = {
    {1, {"Polymerase", "5'->3' Exo", "3'->5' Exo", "Reverse", "DNA ends"}},
    {2, {"", "", "", "transcriptase", ""}},
    {3, {"", "", "", "activity", ""}},
    {5, {"Taq", "Yes", "No", "Weak", "3'A"}},
    {7, {"AmpliTaq", "Yes", "No", "Weak", "3'A"}},
    {9, {"Tfl", "Yes", "No", "Yes", "3'A"}},
    {11, {"Stoffel fragment", "No", "No", "Weak", "3'A"}},
    {13, {"Tth", "Yes", "No", "Yes", "3'A"}},
    {15, {"Vent (exo-)", "No", "No", "Weak", "70% blunt"}},
    {16, {"", "", "", "", "30% single base overhang"}},
    {18, {"Vent / Tli", "No", "Yes", "No", ">95% blunt"}},
    {20, {"DeepVent", "No", "Yes", "na", "blunt"}},
    {22, {"Pfu", "No", "Yes", "na", "blunt"}},
    {24, {"Pwo", "No", "Yes", "na", "blunt"}},
    {26, {"UlTma", "No", "Yes", "Weak", ">95% blunt"}},
    {29, {"na = not available", "", "", "", ""}},
};

}  // namespace

void Window_Info_Polymerases::Layout()
{
    InfoWindows::SetFrame(*this, Localization::kWin_Info_Polymerases(), QSize(610, 560),
                          QSize(610, 560), QSize(610, 560), 0xFFEAF5);
}

void Window_Info_Polymerases::CreateControls()
{
    list_ = InfoWindows::AddList(*this, QStringLiteral("LB_Polymerases"), QRect(12, 49, 587, 460),
                                 fw::LockNone, 5, "135,80,80,100,165", false, 12);
    // The rows must exist before SetCell can address them by index.
    for (int row = 0; row < kRowCount; ++row) list_->AddRow({"", "", "", "", ""});
    for (const PlacedRow& placed : kRows)
        for (int column = 0; column < 5; ++column)
            list_->SetCell(placed.row, column, placed.cells[static_cast<std::size_t>(column)]);
    InfoWindows::AddStaticText(*this, QStringLiteral("StaticText1"), QRect(103, 11, 430, 25),
                               fw::LockNone, QString::fromUtf8(kTitle),
                               {18, true, false, Qt::AlignCenter, false});
    InfoWindows::AddCopyButton(*this, QStringLiteral("IUPACCopyButton"), QRect(194, 528, 69, 20),
                               fw::LockNone, [this] { IUPACCopyButton_Action(); });
    InfoWindows::AddCloseButton(*this, QStringLiteral("IUPACCloseButton"),
                                QRect(316, 528, 69, 20), fw::LockNone);
    onOpen(list_, [this] { LB_Polymerases_Open(); });
}

void Window_Info_Polymerases::LB_Polymerases_Open()
{
    // Only columns 1 to 3, the Yes/No/Weak columns, are centred. The name column and the DNA-ends
    // column keep their default alignment.
    for (int column = 1; column <= 3; ++column)
        list_->SetColumnAlignment(column, Listbox::Alignment::Center);
}

void Window_Info_Polymerases::IUPACCopyButton_Action() { InfoWindows::CopyList(kTitle, *list_); }
