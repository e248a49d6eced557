// The amino-acid and nucleotide windows: tables, sorting, essential names in red,
// the picture shown for the selected row, and the copied tables.
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <set>

#include "controls/listbox.h"
#include "controls/mw_canvas.h"
#include "info_window_fixture.h"
#include "reference/window_info_amino_acid_code.h"
#include "reference/window_info_nucleotides.h"

namespace {

using infotest::pictureNumber;

// Fixture for the amino-acid window. OpenWindowTest::SetUp opens the window as the menu command
// does, and the list and the canvas are then looked up by their object names. Every test therefore
// starts with both pointers set and no row sorted or chosen.
struct AminoAcidWindow : infotest::OpenWindowTest<Window_Info_AminoAcidCode> {
    Listbox* list = nullptr;
    MW_Canvas* canvas = nullptr;

    void SetUp() override
    {
        OpenWindowTest::SetUp();
        list = window->control<Listbox>("LB_AminoAcidData");
        canvas = window->control<MW_Canvas>("Canvas_AminoAcidStructure3D");
    }

    // Searches column 0 row by row, in the order shown now, for an exact match. It returns -1 when
    // no row matches, which the callers catch with ASSERT_GE. Because it reads the current order,
    // the row it returns stays right after a sort.
    int rowOf(const std::string& name) const
    {
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Cell(row, 0) == name) return row;
        return -1;
    }
    // Copies column c of every row in the order currently shown. A test can then check a whole
    // column after a sort, or count cells, without going back to the list.
    std::vector<std::string> column(int c) const
    {
        std::vector<std::string> cells;
        for (int row = 0; row < list->ListCount(); ++row) cells.push_back(list->Cell(row, c));
        return cells;
    }
    // Emits the header's sectionClicked signal as a click on heading c would. The sort runs
    // without the window being shown and without a mouse event.
    void sortBy(int c) { emit list->horizontalHeader()->sectionClicked(c); }
};

TEST_F(AminoAcidWindow, ListsTheTwentyRecordsWithTheirFormattedValues)
{
    // All twenty records are listed, and before any sort they are in name order, from Alanine to
    // Valine.
    ASSERT_EQ(list->ListCount(), 20);
    EXPECT_EQ(list->Cell(0, 0), "Alanine");
    EXPECT_EQ(list->Cell(19, 0), "Valine");
    const struct {
        const char* name;
        std::vector<std::string> cells;  // columns 0 to 8
    } rows[] = {
        {"Alanine", {"Alanine", "A", "Ala", "89.094", "6.01", "2.35", "9.87", "-", "1.80"}},
        {"Arginine", {"Arginine", "R", "Arg", "174.203", "10.76", "1.82", "8.99", "12.48",
                      "-4.50"}},
        {"Aspartic acid", {"Aspartic acid", "D", "Asp", "133.104", "2.85", "1.99", "9.90",
                           "3.90", "-3.50"}},
        // A negative value below 1 keeps its sign, so it sorts as the number it is.
        {"Glycine", {"Glycine", "G", "Gly", "75.067", "6.06", "2.35", "9.78", "-", "-.40"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const int row = rowOf(r.name);
        ASSERT_GE(row, 0);
        // Compares all nine columns of each chosen row. The message names the column that differs,
        // so a formatting change in one column is easy to find.
        for (int c = 0; c < 9; ++c) EXPECT_EQ(list->Cell(row, c), r.cells[c]) << "column " << c;
    }
    const auto pKa = column(7);
    // Thirteen records show "-" in column 7. The sort test below relies on the same count, because
    // these dashes all sort to the top.
    EXPECT_EQ(std::count(pKa.begin(), pKa.end(), "-"), 13);
    // Headings are compared with their padding. The first has trailing spaces and column 1 is a
    // single space, and the copy test expects these same strings in its heading line.
    EXPECT_EQ(list->Heading(0), "Name     ");
    EXPECT_EQ(list->Heading(1), " ");
    EXPECT_EQ(list->Heading(8), "Hydropathy");
}

TEST_F(AminoAcidWindow, NumericColumnsSortByValueAndTextColumnsByText)
{
    // With the ascending MW sort, Glycine (75.067) comes first and Tryptophan last. The row count
    // afterwards shows that sorting neither adds nor drops rows.
    sortBy(3);  // "MW", ascending
    auto names = column(0);
    EXPECT_EQ(names.front(), "Glycine");
    EXPECT_EQ(names.back(), "Tryptophan");
    EXPECT_EQ(list->ListCount(), 20);

    sortBy(7);  // "pKa": every "-" reads as 0 and comes first
    const auto pKa = column(7);
    for (int row = 0; row < 13; ++row) EXPECT_EQ(pKa[row], "-") << row;
    // After the thirteen dashes, row 13 holds the smallest real pKa. That is Aspartic acid at
    // 3.90, which shows the column sorts by number and not by text.
    EXPECT_EQ(list->Cell(13, 0), "Aspartic acid");

    sortBy(8);  // hydropathy: negative values before positive ones
    // Arginine, with the lowest hydropathy of -4.50, leads and Isoleucine ends. A text sort would
    // put "-.40" and "-4.50" in another order.
    EXPECT_EQ(list->Cell(0, 0), "Arginine");
    EXPECT_EQ(list->Cell(19, 0), "Isoleucine");

    sortBy(2);  // "Abbrev.": the list's own text order
    EXPECT_EQ(list->Cell(0, 2), "Ala");
    EXPECT_EQ(list->Cell(1, 2), "Arg");
    EXPECT_EQ(list->Cell(19, 2), "Val");
}

TEST_F(AminoAcidWindow, SelectedRowShowsItsStructureByNameEvenAfterSorting)
{
    // Before any row is chosen the canvas already holds picture 176.
    EXPECT_EQ(pictureNumber(canvas->PictureToDraw), 176);  // alanine until a row is chosen
    // The list is sorted first, so the shown picture must follow the name in the selected row
    // rather than its row index.
    sortBy(3);
    list->SetListIndex(rowOf("Tryptophan"));
    EXPECT_EQ(pictureNumber(canvas->PictureToDraw), 193);
    list->SetListIndex(rowOf("Aspartic acid"));
    EXPECT_EQ(pictureNumber(canvas->PictureToDraw), 179);
    list->SetListIndex(-1);  // no selection: the picture stays
    EXPECT_EQ(pictureNumber(canvas->PictureToDraw), 179);
}

TEST_F(AminoAcidWindow, EssentialNamesAreRedAndNothingElseIs)
{
    // The window is shown because the red check reads painted pixels, and those exist only once
    // the list is on screen.
    window->showWindow();
    list->resize(453, 1000);  // every row in view
    // Lets the resize and the paint happen before the viewport is grabbed.
    QCoreApplication::processEvents();
    // Renders the viewport into an image so that single pixels can be read.
    const QImage image = list->viewport()->grab().toImage();
    // Scans every pixel of the cell's rectangle, clipped to the image. A pixel counts as red when
    // its red channel is above 150 and its green and blue are below 90. Thresholds are used rather
    // than one exact colour because text pixels are blended with the background.
    auto hasRed = [&](int row, int c) {
        const QRect cell =
            list->visualRect(list->model()->index(row, c)).intersected(image.rect());
        // A cell outside the view would have an empty rectangle, and hasRed would then return
        // false without a word. This reports such rows instead.
        EXPECT_FALSE(cell.isEmpty()) << "row " << row << " out of view";
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.red() > 150 && p.green() < 90 && p.blue() < 90) return true;
            }
        return false;
    };
    const std::set<std::string> essential = {"Arginine",   "Histidine",     "Isoleucine",
                                             "Leucine",    "Lysine",        "Methionine",
                                             "Phenylalanine", "Threonine",  "Tryptophan",
                                             "Valine"};
    for (int row = 0; row < list->ListCount(); ++row) {
        const std::string name = list->Cell(row, 0);
        SCOPED_TRACE(name);
        // The name cell holds red exactly when the name is one of the ten essential ones. The
        // abbreviation cell on the next line never does.
        EXPECT_EQ(hasRed(row, 0), essential.count(name) == 1);
        EXPECT_FALSE(hasRed(row, 2));
    }
}

TEST_F(AminoAcidWindow, CopyGivesTheTableInTheOrderShown)
{
    sortBy(3);
    window->control<QPushButton>("PB_Copy")->click();
    const auto lines = infotest::linesOf(clipboard.text());
    ASSERT_EQ(lines.size(), 24u);  // title, empty line, headings, 20 rows, nothing after
    EXPECT_EQ(lines[0], "Single Amino Acid Code");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Name     \t \tAbbrev.\tMW\tIE Point\tpK1\tpK2\tpKa\tHydropathy");
    EXPECT_EQ(lines[3], "Glycine\tG\tGly\t75.067\t6.06\t2.35\t9.78\t-\t-.40");
    // Only the name and the tab after it are compared, since the row's numbers are checked
    // elsewhere.
    EXPECT_EQ(lines[22].substr(0, 11), "Tryptophan\t");
    // The empty last element from linesOf shows that the last row ends with the end-of-line.
    EXPECT_EQ(lines[23], "");
}

TEST_F(AminoAcidWindow, HelpLineFollowsThePointerAndEmptiesOnLeaving)
{
    QPushButton* copy = window->control<QPushButton>("PB_Copy");
    // Mouse enter and leave events are sent straight to the controls. The label follows them
    // without the window being shown.
    infotest::sendMouse(copy, QEvent::Enter);
    EXPECT_EQ(infotest::label(*window, "InfoAminoAcidCodeHelpText"),
              "Click here to copy this table to the clipboard");
    infotest::sendMouse(copy, QEvent::Leave);
    infotest::sendMouse(list, QEvent::Enter);
    EXPECT_EQ(infotest::label(*window, "InfoAminoAcidCodeHelpText"),
              "Click on an amino acid for more information - essential amino acids are shown "
              "in red.");
    infotest::sendMouse(list, QEvent::Leave);
    // Leaving the list empties the label. This window has no idle text, unlike the nucleotide
    // window.
    EXPECT_EQ(infotest::label(*window, "InfoAminoAcidCodeHelpText"), "");
}

TEST_F(AminoAcidWindow, OpenedBeforeStartUpBuiltTheRecordsItStillListsThemAll)
{
    // Deleting the window makes the next instance() call build a new one.
    closeWindow(*window);
    // Clears the first and last amino-acid records before the window is rebuilt. The assertions
    // show that the new window still lists all twenty, from Alanine to Valine.
    Bio_Module::Alanine.reset();
    Bio_Module::Valine.reset();
    Window_Info_AminoAcidCode& again = Window_Info_AminoAcidCode::instance();
    auto* rows = again.control<Listbox>("LB_AminoAcidData");
    ASSERT_EQ(rows->ListCount(), 20);
    EXPECT_EQ(rows->Cell(0, 0), "Alanine");
    EXPECT_EQ(rows->Cell(19, 0), "Valine");
}

struct NucleotideWindow : infotest::OpenWindowTest<Window_Info_Nucleotides> {
    Listbox* list = nullptr;
    MW_Canvas* canvas = nullptr;

    void SetUp() override
    {
        // The idle help text is set before the window opens, so the label can show it from the
        // start. HelpLineReturnsToTheIdleText expects this same string.
        GlobalPreferences::HelptextMouseExit = "Move the pointer over a control";
        OpenWindowTest::SetUp();
        list = window->control<Listbox>("LB_NucleotideData");
        canvas = window->control<MW_Canvas>("CanvasNucleotideStructure3D");
    }
};

TEST_F(NucleotideWindow, OpensOnATPWithAdenineAndShowsEachRowsBase)
{
    // The window opens with row 0 chosen (ATP) and picture 196 on the canvas, the number the
    // base-picture table gives Adenine.
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(pictureNumber(canvas->PictureToDraw), 196);
    const struct {
        int row;
        const char* name;
        int picture;
    } rows[] = {
        {3, "UTP", 201},  {8, "UMP", 201},  {13, "dTTP", 200}, {18, "dTMP", 200},
        {5, "AMP", 196},  {15, "dAMP", 196}, {6, "CMP", 197}, {12, "dGTP", 198},
        {4, "", 0},       {9, "", 0},       {14, "", 0},
    };
    // Each chosen row gives the picture of its base. Rows 4, 9 and 14 are empty and show no
    // picture, which pictureNumber reports as 0 for a null pixmap.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        list->SetListIndex(r.row);
        EXPECT_EQ(list->Cell(r.row, 0), r.name);
        EXPECT_EQ(pictureNumber(canvas->PictureToDraw), r.picture);
    }
    // Here clearing the selection also clears the picture, unlike in the amino-acid window.
    list->SetListIndex(-1);
    EXPECT_EQ(pictureNumber(canvas->PictureToDraw), 0);
}

TEST_F(NucleotideWindow, ItsColumnsFitBesideTheVerticalScrollBarAtTheBuiltSize)
{
    window->showWindow();
    QApplication::processEvents();
    // This precondition matters: without a visible scroll bar the width check would not test the
    // squeeze it is meant to test.
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    int total = 0;
    // The column widths are added up, and the sum must fit within the viewport that is left beside
    // the scroll bar.
    for (int c = 0; c < list->ColumnCount(); ++c) total += list->ColumnWidth(c);
    EXPECT_LE(total, list->viewport()->width());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

TEST_F(NucleotideWindow, HeadingPressKeepsTheOrderAndCopyGivesTheWholeTable)
{
    // A click on heading 1 leaves the order as it was, with ATP still in row 0 and dTMP in row 18.
    emit list->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(list->Cell(0, 0), "ATP");
    EXPECT_EQ(list->Cell(18, 0), "dTMP");
    list->SetListIndex(7);  // the selection plays no part
    window->control<QPushButton>("InfoNucleotidesCopyButton")->click();
    const auto lines = infotest::linesOf(clipboard.text());
    ASSERT_EQ(lines.size(), 23u);  // 22 lines, each ended
    EXPECT_EQ(lines[0], "Niucleotide Info");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Name\tMW\text coeff");
    EXPECT_EQ(lines[3], "ATP\t507.2\t15,400");
    EXPECT_EQ(lines[7], "\t\t");
    EXPECT_EQ(lines[14], "dCTP\t467.2\t9,300");
    EXPECT_EQ(lines[21], "dTMP\t322.2\t8,700");
    EXPECT_EQ(lines[22], "");
}

TEST_F(NucleotideWindow, HelpLineReturnsToTheIdleText)
{
    const char* idle = "Move the pointer over a control";
    // The idle text shows before any pointer event.
    EXPECT_EQ(infotest::label(*window, "InfoNucleotideHelpText"), idle);
    infotest::sendMouse(list, QEvent::Enter);
    EXPECT_EQ(infotest::label(*window, "InfoNucleotideHelpText"),
              "Click on a nucleotide to see the basic structure");
    infotest::sendMouse(canvas, QEvent::Enter);  // no text of its own
    EXPECT_EQ(infotest::label(*window, "InfoNucleotideHelpText"),
              "Click on a nucleotide to see the basic structure");
    // Leaving the canvas brings back the idle text, even though the list's text was still showing.
    infotest::sendMouse(canvas, QEvent::Leave);
    EXPECT_EQ(infotest::label(*window, "InfoNucleotideHelpText"), idle);
}

}  // namespace
