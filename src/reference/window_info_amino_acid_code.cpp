/*
 * Fills the amino-acid information window: a nine-column table built from the twenty shared
 * AminoAcid records, a structure picture for the selected row, and a help line. Opening the list
 * clears it, builds the records if needed and refills it in table order. Selecting a row looks its
 * name up in the same table to paint that acid's picture. Essential rows are remembered by row ID,
 * so the red name colour follows a row through numeric or text sorting.
 */
#include "reference/window_info_amino_acid_code.h"

#include <QPainter>

#include <memory>

#include "controls/listbox.h"
#include "controls/mw_canvas.h"
#include "framework/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/numbers.h"
#include "menubar_resources/app_resources.h"
#include "science/amino_acids.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

namespace {

// Holds the address of the shared_ptr rather than the record itself, so an entry sees records
// built after this table was initialised.
struct AminoAcidEntry {
    std::shared_ptr<AminoAcid>* record;
    QPixmap (*picture)();
};

// The rows in the order they are listed (alphabetical) with each structure picture.
const AminoAcidEntry kAminoAcids[] = {
    {&Bio_Module::Alanine, alanine3D},
    {&Bio_Module::Arginine, arginine3D},
    {&Bio_Module::Asparagine, asparagine3D},
    {&Bio_Module::AsparticAcid, aspartate3D},
    {&Bio_Module::Cysteine, cysteine3D},
    {&Bio_Module::GlutamicAcid, glutamate3D},
    {&Bio_Module::Glutamine, glutamine3D},
    {&Bio_Module::Glycine, glycine3D},
    {&Bio_Module::Histidine, histidine3D},
    {&Bio_Module::Isoleucine, isoleucine3D},
    {&Bio_Module::Leucine, leucine3D},
    {&Bio_Module::Lysine, lysine3D},
    {&Bio_Module::Methionine, methionine3D},
    {&Bio_Module::Phenylalanine, phenylalanine3D},
    {&Bio_Module::Proline, proline3D},
    {&Bio_Module::Serine, serine3D},
    {&Bio_Module::Threonine, threonine3D},
    {&Bio_Module::Tryptophan, tryptophan3D},
    {&Bio_Module::Tyrosine, tyrosine3D},
    {&Bio_Module::Valine, valine3D},
};

// One heading per list column, nine in all, matching the nine parts of the width text given to
// AddList.
const char* const kHeadings[] = {"Name     ", " ",   "Abbrev.", "MW",        "IE Point",
                                 "pK1",       "pK2", "pKa",     "Hydropathy"};

// The masks of the table carry a sign: thirteen hydropathy values are negative,
// and the numeric sort reads the values back from these texts.
constexpr const char* kMassMask = "-#.000";
constexpr const char* kValueMask = "-#.00";

// Dereferences the record only after fw::checked has received its pointer, with a message naming
// the unbuilt records.
const AminoAcid& record(const AminoAcidEntry& entry)
{
    return *fw::checked(entry.record->get(), "amino-acid records not built");
}

}  // namespace

void Window_Info_AminoAcidCode::Layout()
{
    // The design size and both limits are equal, so the window cannot be resized; 0xFFF0EB is its
    // background colour.
    InfoWindows::SetFrame(*this, Localization::kWin_Info_AminoAcids(), QSize(729, 360),
                          QSize(729, 360), QSize(729, 360), 0xFFF0EB);
}

void Window_Info_AminoAcidCode::CreateControls()
{
    using namespace fw;
    auto* copy = InfoWindows::AddCopyButton(*this, QStringLiteral("PB_Copy"),
                                            QRect(516, 321, 69, 20), LockRight | LockBottom,
                                            [this] { PB_Copy_Action(); });
    auto* close = InfoWindows::AddCloseButton(*this, QStringLiteral("PB_Close"),
                                              QRect(628, 321, 69, 20), LockRight | LockBottom);
    helpLine_ = InfoWindows::AddStaticText(*this, QStringLiteral("InfoAminoAcidCodeHelpText"),
                                           QRect(10, 311, 388, 37), LockLeft | LockBottom, {},
                                           {9, false, true, Qt::AlignLeft | Qt::AlignTop, true});
    InfoWindows::AddStaticText(*this, QStringLiteral("ST_AminoAcidData"), QRect(20, 4, 689, 26),
                               LockLeft | LockTop | LockRight,
                               Localization::kST_winAminoAcidCode_AminoAcidData(),
                               {14, true, false, Qt::AlignCenter, false});
    list_ = InfoWindows::AddList(*this, QStringLiteral("LB_AminoAcidData"),
                                 QRect(10, 40, 453, 260), LockLeft | LockTop | LockBottom, 9,
                                 "4*,1*,2*,3*,2*,2*,2*,2*,3*", true, 10);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int column = 0; column < 9; ++column) list_->SetHeading(column, kHeadings[column]);
    auto* canvas = addControl(new MW_Canvas, QStringLiteral("Canvas_AminoAcidStructure3D"),
                              QRect(475, 60, 240, 240),
                              LockLeft | LockTop | LockRight | LockBottom, ControlKind::Canvas);

    list_->onChange([this] { LB_AminoAcidData_Change(); });
    // The sort comparison goes to LB_AminoAcidData_CompareRows; a true result makes its result
    // replace the list's own ordering for that column.
    list_->onCompareRows([this](int row1, int row2, int column, int& result) {
        return LB_AminoAcidData_CompareRows(row1, row2, column, result);
    });
    // Only the foreground colour is passed on; the other cell graphics and the last two arguments
    // are not used.
    list_->onCellTextPaint([this](Listbox::CellGraphics& g, int row, int column, int, int) {
        return LB_AminoAcidData_CellTextPaint(g.ForeColor, row, column);
    });
    onOpen(list_, [this] { LB_AminoAcidData_Open(); });
    canvas->onPaint([this](QPainter&) { Canvas_AminoAcidStructure3D_Paint(); });

    // Each help text here has a null exit text, so moving off a control empties the help line.
    InfoWindows::SetHelpText(helpLine_, copy, "Click here to copy this table to the clipboard", {});
    InfoWindows::SetHelpText(helpLine_, close, "Click here to close this window", {});
    InfoWindows::SetHelpText(helpLine_, list_,
                             "Click on an amino acid for more information - essential amino "
                             "acids are shown in red.",
                             {});
    InfoWindows::SetHelpText(helpLine_, canvas,
                             "Structure drawings made for Strandwright from the amino acids' "
                             "standard geometry",
                             {});
}

void Window_Info_AminoAcidCode::Event_Open()
{
    InfoWindow::Event_Open();
    // Alanine's picture, the first row of the table, is shown before any row is selected.
    control<MW_Canvas>(QStringLiteral("Canvas_AminoAcidStructure3D"))->PictureToDraw =
        alanine3D();
}

void Window_Info_AminoAcidCode::AddAminoAcidDataToListbox(const AminoAcid& acid, Listbox& list)
{
    // AddRow puts the name in column 0, and LastIndex then gives that new row for the other eight
    // cells.
    list.AddRow(acid.Name);
    const int row = list.LastIndex();
    // The cells run in heading order from column 1; a pKa of 0 shows as a dash instead of a
    // number.
    const std::string cells[] = {
        acid.OneLetterCode,
        acid.Abbreviation,
        fw::Format(acid.mass, kMassMask),
        fw::Format(acid.pI, kValueMask),
        fw::Format(acid.pK1, kValueMask),
        fw::Format(acid.pK2, kValueMask),
        acid.pKa == 0 ? std::string("-") : fw::Format(acid.pKa, kValueMask),
        fw::Format(acid.HydropathyIndex, kValueMask),
    };
    for (int column = 1; column <= 8; ++column) list.SetCell(row, column, cells[column - 1]);
    // The essential set belongs to the window's own list, so rows added to any other list leave it
    // untouched.
    if (&list == list_) {
        // Erasing for a non-essential acid means a row ID stays in the set only while its current
        // record is essential.
        if (acid.essential) essentialRows_.insert(list.RowID(row));
        else essentialRows_.erase(list.RowID(row));
    }
}

void Window_Info_AminoAcidCode::FillListboxWithAminoAcidData()
{
    // Each entry goes through record(), so every one of the twenty records must be built by this
    // point.
    for (const AminoAcidEntry& entry : kAminoAcids)
        AddAminoAcidDataToListbox(record(entry), *list_);
}

void Window_Info_AminoAcidCode::LB_AminoAcidData_Open()
{
    Module_Errors::Guard("Window_Info_AminoAcidCode.Controls.LB_AminoAcidData.Open", [&] {
        // Centring is applied on every open, before the rows are rebuilt.
        for (int column = 0; column < 9; ++column)
            list_->SetColumnAlignment(column, Listbox::Alignment::Center);
        list_->DeleteAllRows();
        // Cleared together with the rows, so no ID from an earlier fill stays marked red.
        essentialRows_.clear();
        // Start-up builds the records; a window opened before that builds them itself.
        for (const AminoAcidEntry& entry : kAminoAcids)
            if (!*entry.record) Bio_Module::InitialiseAminoAcids();
        FillListboxWithAminoAcidData();
    });
}

void Window_Info_AminoAcidCode::LB_AminoAcidData_Change()
{
    // With no selection ListIndex is negative, and the picture stays as it was.
    if (list_->ListIndex() < 0) return;
    const std::string name = list_->Cell(list_->ListIndex(), 0);
    for (const AminoAcidEntry& entry : kAminoAcids) {
        // Records not yet built are skipped rather than read; a name with no match leaves the
        // picture unchanged.
        if (*entry.record && (*entry.record)->Name == name) {
            control<MW_Canvas>(QStringLiteral("Canvas_AminoAcidStructure3D"))
                ->PaintScaled(entry.picture());
            return;
        }
    }
}

bool Window_Info_AminoAcidCode::LB_AminoAcidData_CompareRows(int row1, int row2, int column,
                                                            int& result)
{
    if (column < 3) return false;  // names and codes: the list's own text order
    const double first = fw::Val(list_->Cell(row1, column));
    const double second = fw::Val(list_->Cell(row2, column));
    // Values are read back from the formatted text; for example, comparing -4.50 with 1.80 sets
    // result to -1.
    result = first > second ? 1 : -1;
    return true;
}

bool Window_Info_AminoAcidCode::LB_AminoAcidData_CellTextPaint(QColor& textColour, int row,
                                                              int column)
{
    // Only the name column is coloured, and only for rows whose ID is in the essential set; false
    // goes back to the list.
    if (column == 0 && essentialRows_.count(list_->RowID(row))) textColour = QColor(0xFF0000);
    return false;
}

void Window_Info_AminoAcidCode::Canvas_AminoAcidStructure3D_Paint()
{
    auto* canvas = control<MW_Canvas>(QStringLiteral("Canvas_AminoAcidStructure3D"));
    // Repaints the stored PictureToDraw, which Event_Open sets to alanine's picture.
    canvas->PaintScaled(canvas->PictureToDraw);
}

void Window_Info_AminoAcidCode::PB_Copy_Action()
{
    // This fixed title names the table on the clipboard.
    InfoWindows::CopyList("Single Amino Acid Code", *list_);
}
