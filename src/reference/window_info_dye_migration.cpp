/*
 * Builds the dye-migration window from a fixed table of three lists, each with a caption above it.
 * CreateControls grows each list until it shows all its rows, pushes everything after it down by
 * the same amount, then sizes the window to fit. The Copy and Close buttons are created with the
 * first table and moved by the final shift. A focus handler on each list records it and its
 * caption as the copy target, and Event_Open starts that target at the first table.
 */
#include "reference/window_info_dye_migration.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "controls/listbox.h"
#include "framework/convert.h"
#include "settings/localization.h"

namespace {

using Cells = std::initializer_list<std::string_view>;

// When heading is true, the first entry of rows supplies the column headings and is never added as
// a data row.
struct Table {
    const char* list;
    const char* caption;
    const char* captionText;
    const char* helpTag;
    int top;  // of the list; its caption stands 26 pixels above
    int height;
    int columns;
    const char* widths;
    bool heading;
    std::initializer_list<Cells> rows;  // the first is the heading when there is one
};

const Cells kGelHeading = {"Gel %", "Bromophenol Blue", "Xylene Xyanol"};

// The tops are laid out for a window 485 pixels high, and each caption is placed 26 pixels above
// its list's top.
const Table kTables[] = {
    {"LB_PolyacrylamidDenaturingGels", "ST_PolyacrylamideDenaturingGels",
     "Polyacrylamide Denaturing Gels",
     "Dyes will migrate to the same point as double-stranded DNA of the indicated size in a "
     "denaturing polyacrylamide gel.",
     40, 95, 3, "1*,2*,2*", true,
     {kGelHeading,
      {"5", "35 bp", "140 bp"},
      {"6", "26 bp", "106 bp"},
      {"8", "19 bp", "75 bp"},
      {"10", "12 bp", "55 bp"},
      {"20", "8 bp", "28 bp"}}},
    {"LB_PolyacrylamidNondenaturingGels", "ST_PolyacrylamideNonDenaturingGels",
     "Polyacrylamide Nondenaturing Gels",
     "Dyes will migrate to the same point as double-stranded DNA of the indicated size in a "
     "nondenaturing polyacrylamide gel.",
     181, 110, 3, "1*,2*,2*", true,
     {kGelHeading,
      {"3.5", "100 bp", "460 bp"},
      {"5", "65 bp", "260 bp"},
      {"8", "45 bp", "160 bp"},
      {"12", "20 bp", "70 bp"},
      {"15", "15 bp", "60 bp"},
      {"20", "12 bp", "45 bp"}}},
    {"LB_AgaroseGels", "ST_AgaroseGels", "Dye Migration in 0.5-1.4% Agarose Gels",
     "Dyes will migrate to the same point as double-stranded DNA of the indicated size in an "
     "agarose gel. Sizes are approximate.",
     346, 81, 2, "3*,2*", false,
     {{"GoTaq® blue dye", "4 kb"},
      {"Xylene cyanol FF", "4 kb"},
      {"Bromophenol Blue", "300 bp"},
      {"Orange G", "50 bp"},
      {"GoTaq® yellow dye", "10 bp"}}},
};

// The height that shows every row of the list and its heading, if any.
int wholeHeight(const Listbox* list)
{
    // The heading adds height only while it is visible.
    const int heading = list->horizontalHeader()->isVisibleTo(list)
                            ? list->horizontalHeader()->sizeHint().height()
                            : 0;
    // Example: a frame width of 1, a 20-pixel heading and 18-pixel rows give 2 + 20 + 5 × 18 = 112
    // for five rows.
    return 2 * list->frameWidth() + heading +
           list->model()->rowCount() * list->verticalHeader()->defaultSectionSize();
}

}  // namespace

void Window_Info_DyeMigration::Layout()
{
    // The window keeps its size: the tables are laid out for it.
    InfoWindows::SetFrame(*this, Localization::kWin_Info_DyeMigration(), QSize(340, 485),
                          QSize(340, 485), QSize(340, 485), 0xC8F8FD);
}

void Window_Info_DyeMigration::CreateControls()
{
    const InfoWindows::TextStyle captionStyle{12, true, false, Qt::AlignCenter, true};
    bool first = true;
    QPushButton* buttons[2] = {};
    // Every table shows all its rows: a table taller than laid out moves what lies
    // below it down by as much, and the window grows with them.
    int shift = 0;
    for (const Table& table : kTables) {
        // shift holds how much taller all earlier tables grew, so this table moves down by that
        // amount.
        const int top = table.top + shift;
        Listbox* list = InfoWindows::AddList(*this, QString::fromUtf8(table.list),
                                             QRect(20, top, 300, table.height), fw::LockNone,
                                             table.columns, table.widths, table.heading, 12);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto rows = table.rows.begin();
        if (table.heading) {
            int column = 0;
            // The first row supplies the headings and the iterator steps past it, so that row is
            // not added again below.
            for (std::string_view heading : *rows++) list->SetHeading(column++, heading);
        }
        for (; rows != table.rows.end(); ++rows) list->AddRow(*rows);
        // A list never shrinks below its laid-out height; with the 112 above, the 95-pixel first
        // table grows by 17 and shift becomes 17.
        const int height = std::max(table.height, wholeHeight(list));
        setControlRect(list, QRect(20, top, 300, height));
        shift += height - table.height;
        setHelpTag(list, QString::fromUtf8(table.helpTag));
        // The caption is placed from the shifted top, so it moves down with its list.
        QLabel* caption = InfoWindows::AddStaticText(
            *this, QString::fromUtf8(table.caption), QRect(20, top - 26, 300, 25),
            fw::LockNone, QString::fromUtf8(table.captionText), captionStyle);
        if (first) {
            // The buttons come between the first table and the others.
            buttons[0] = InfoWindows::AddCopyButton(
                *this, QStringLiteral("DyeMigrationCopyButton"), QRect(20, 445, 69, 20),
                fw::LockNone, [this] { DyeMigrationCopyButton_Action(); });
            buttons[1] = InfoWindows::AddCloseButton(
                *this, QStringLiteral("DyeMigrationCloseButton"), QRect(251, 445, 69, 20),
                fw::LockNone);
            // The first table's list and caption are kept as the starting copy target for
            // Event_Open.
            denaturing_ = list;
            denaturingCaption_ = caption;
            first = false;
        }
        // Alignment is applied when the list opens; each closure keeps its own list pointer and
        // column count.
        onOpen(list, [list, columns = table.columns] {
            for (int column = 0; column < columns; ++column)
                list->SetColumnAlignment(column, Listbox::Alignment::Center);
        });
        // A heading press never sorts these tables.
        list->onHeaderPressed([](int) { return true; });
        // Focus records the list and its caption together, so Copy uses the caption of the table
        // it copies.
        InfoWindows::OnGotFocus(list, [this, list, caption] {
            LastActiveListbox = list;
            LastActiveStaticText = caption;
        });
    }
    // The buttons were placed before the later tables grew, so they move by the whole shift, not
    // only the first table's.
    for (QPushButton* button : buttons)
        setControlRect(button, controlRect(button).translated(0, shift));
    const QSize size(340, 485 + shift);
    // The limits are set equal to the grown size, and the current title is passed back unchanged.
    InfoWindows::SetFrame(*this, windowTitle(), size, size, size, 0xC8F8FD);
}

void Window_Info_DyeMigration::Event_Open()
{
    InfoWindow::Event_Open();
    // The denaturing table is the copy target from the start, whether or not the
    // hidden window's focus change arrives now.
    LastActiveListbox = denaturing_;
    LastActiveStaticText = denaturingCaption_;
    // Giving the list focus also runs its focus handler, which records the same list and caption.
    denaturing_->setFocus();
}

void Window_Info_DyeMigration::DyeMigrationCopyButton_Action()
{
    // Both targets must be set; the caption's text becomes the clipboard title.
    if (!LastActiveListbox || !LastActiveStaticText) return;
    InfoWindows::CopyList(fw::fromQt(LastActiveStaticText->text()), *LastActiveListbox);
}
