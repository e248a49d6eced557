/*
 * Shows a fixed table of nucleotides with their molecular weight and extinction coefficient, and
 * draws the base structure of the selected row on a canvas. kRows drives both. Its strings fill
 * the list, and the list index of a selected row is used to find its picture function in kRows.
 * The list rows and kRows must therefore stay in the same order, which is why the list's open
 * handler turns sorting off for every column. A shared help line shows each control's hint and
 * falls back to the idle preference text.
 */
#include "reference/window_info_nucleotides.h"

#include <QPainter>

#include "controls/listbox.h"
#include "controls/mw_canvas.h"
#include "framework/convert.h"
#include "menubar_resources/app_resources.h"
#include "settings/global_preferences.h"
#include "settings/localization.h"
#include "settings/module_errors.h"

namespace {

// Each row holds three display strings plus the function that returns the structure picture of its
// base.
struct NucleotideRow {
    const char* name;
    const char* weight;
    const char* extinction;
    QPixmap (*base)();  // nullptr for the blank separator rows
};

// Display texts, shown as they are; the blank rows separate the four groups.
const NucleotideRow kRows[] = {
    {"ATP", "507.2", "15,400", Adenine},   {"CTP", "483.2", "9,000", Cytosine},
    {"GTP", "523.2", "13,700", Guanine},   {"UTP", "484.2", "10,000", Uracil},
    {"", "", "", nullptr},
    {"AMP", "347.2", "15,400", Adenine},   {"CMP", "323.2", "7,200", Cytosine},
    {"GMP", "363.2", "11,500", Guanine},   {"UMP", "324.2", "9,900", Uracil},
    {"", "", "", nullptr},
    {"dATP", "491.2", "15,200", Adenine},  {"dCTP", "467.2", "9,300", Cytosine},
    {"dGTP", "507.2", "13,700", Guanine},  {"dTTP", "482.2", "9,600", Thymine},
    {"", "", "", nullptr},
    {"dAMP", "331.2", "15,400", Adenine},  {"dCMP", "307.2", "7,400", Cytosine},
    {"dGMP", "347.2", "11,500", Guanine},  {"dTMP", "322.2", "8,700", Thymine},
};

}  // namespace

void Window_Info_Nucleotides::Layout()
{
    InfoWindows::SetFrame(*this, Localization::kWin_Info_NucleotideData(), QSize(430, 360),
                          QSize(430, 360), QSize(800, 600));
}

void Window_Info_Nucleotides::CreateControls()
{
    using namespace fw;
    auto* copy = InfoWindows::AddCopyButton(*this, QStringLiteral("InfoNucleotidesCopyButton"),
                                            QRect(231, 285, 69, 20), LockRight | LockBottom,
                                            [this] { InfoNucleotidesCopyButton_Action(); });
    auto* close = InfoWindows::AddCloseButton(*this, QStringLiteral("InfoNucleotidesCloseButton"),
                                              QRect(341, 284, 69, 20), LockRight | LockBottom);
    auto* helpLine = InfoWindows::AddStaticText(
        *this, QStringLiteral("InfoNucleotideHelpText"), QRect(9, 316, 401, 37),
        LockLeft | LockRight | LockBottom, {},
        {9, false, true, Qt::AlignLeft | Qt::AlignTop, true});
    auto* title = InfoWindows::AddStaticText(*this, QStringLiteral("ST_NucleotideData"),
                                             QRect(123, 9, 182, 26), LockLeft | LockTop | LockRight,
                                             QStringLiteral("Nucleotides"),
                                             {14, true, false, Qt::AlignCenter, false});
    // list_ is kept as a member because the open, change and copy handlers all use it after setup.
    list_ = InfoWindows::AddList(*this, QStringLiteral("LB_NucleotideData"),
                                 QRect(9, 45, 198, 260), LockLeft | LockTop | LockBottom, 3,
                                 "30%,30%,40%", true, 10);
    list_->SetHeading(0, "Name");
    list_->SetHeading(1, "MW");
    list_->SetHeading(2, "ext coeff");
    // The rows go in kRows order, blank separators included, so list index i stands for kRows[i].
    // LB_NucleotideData_Change depends on this match.
    for (const NucleotideRow& row : kRows) list_->AddRow({row.name, row.weight, row.extinction});
    auto* canvas = addControl(new MW_Canvas, QStringLiteral("CanvasNucleotideStructure3D"),
                              QRect(230, 62, 180, 180),
                              LockLeft | LockTop | LockRight | LockBottom, ControlKind::Canvas);

    // The help line shows the idle text, in its own black, whenever no control's text.
    const QString idle = toQt(GlobalPreferences::HelptextMouseExit);
    onOpen(helpLine, [helpLine] { helpLine->setText(toQt(GlobalPreferences::HelptextMouseExit)); });
    InfoWindows::SetHelpText(helpLine, copy, "Click here to copy this table to the clipboard",
                             idle);
    InfoWindows::SetHelpText(helpLine, close, "Click here to close this window", idle);
    InfoWindows::SetHelpText(helpLine, list_, "Click on a nucleotide to see the basic structure",
                             idle);
    // The title and the canvas get no hint of their own, only the idle text.
    InfoWindows::SetHelpText(helpLine, title, {}, idle);
    InfoWindows::SetHelpText(helpLine, canvas, {}, idle);

    list_->onChange([this] { LB_NucleotideData_Change(); });
    onOpen(list_, [this] { LB_NucleotideData_Open(); });
    canvas->onPaint([this](QPainter&) { CanvasNucleotideStructure3D_Paint(); });
}

// Runs inside Module_Errors::Guard under this handler's label. It centres all three columns, turns
// sorting off so rows keep the kRows order, and selects row 0, the ATP row.
void Window_Info_Nucleotides::LB_NucleotideData_Open()
{
    Module_Errors::Guard("Window_Info_Nucleotides.Controls.LB_NucleotideData.Open", [&] {
        for (int column = 0; column < 3; ++column) {
            list_->SetColumnAlignment(column, Listbox::Alignment::Center);
            list_->SetColumnSortDirection(column, Listbox::SortDirection::None);
        }
        list_->SetListIndex(0);
    });
}

void Window_Info_Nucleotides::LB_NucleotideData_Change()
{
    auto* canvas = control<MW_Canvas>(QStringLiteral("CanvasNucleotideStructure3D"));
    // The range check below sends any index outside kRows, including a negative one, to the
    // no-picture branch. A separator row such as index 4 gives a null base and takes the same
    // branch.
    const int row = list_->ListIndex();
    const auto base = row >= 0 && row < static_cast<int>(std::size(kRows)) ? kRows[row].base
                                                                          : nullptr;
    if (base) {
        canvas->PaintScaled(base());
    } else {
        // A blank row shows nothing: forget the picture and erase the canvas.
        canvas->PictureToDraw = QPixmap();
        canvas->update();
    }
}

// Each paint draws whatever PictureToDraw holds at that time. After a blank row this is an empty
// pixmap, because the change handler has reset it.
void Window_Info_Nucleotides::CanvasNucleotideStructure3D_Paint()
{
    auto* canvas = control<MW_Canvas>(QStringLiteral("CanvasNucleotideStructure3D"));
    canvas->PaintScaled(canvas->PictureToDraw);
}

// The title string is passed to CopyList exactly as written.
void Window_Info_Nucleotides::InfoNucleotidesCopyButton_Action()
{
    InfoWindows::CopyList("Niucleotide Info", *list_);
}
