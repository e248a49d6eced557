// The main window as built: frame, controls, menu accessors, help line and tags.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "controls/dna_sequence_field.h"
#include "controls/listbox.h"
#include "controls/little_arrows.h"
#include "controls/number_field.h"
#include "controls/smart_splitter.h"
#include "main_window_fixture.h"
#include "menubar_resources/menubar1.h"
#include "settings/fonts.h"

namespace mainwindowtest {
namespace {

TEST_F(MainWindowTest, BuildsItsControlsWithTheirStartingState)
{
    Window_Strandwright& w = window();
    EXPECT_EQ(w.contentArea()->size(), QSize(785, 540));
    EXPECT_EQ(w.windowTitle(), "Strandwright");
    EXPECT_EQ(text("ST_Oligos_in_List"), "Oligos in list: ");
    EXPECT_EQ(text("ST_Paste_Your_Sequence_Here"), "Template sequence:");
    EXPECT_EQ(text("ST_Selected_Range"), "Cursor at: ");
    EXPECT_EQ(text("ST_InfoText"), "");

    // The oligo list: 31 columns, only number, name and sequence take width.
    OligoListbox& list = oligos();
    ASSERT_EQ(list.ColumnCount(), 31);
    EXPECT_EQ(list.Heading(17), "\xC2\xB5g");
    EXPECT_EQ(list.Heading(28), "3' modification");
    EXPECT_EQ(list.Heading(29), "");
    for (int c = 0; c < 31; ++c)
        EXPECT_EQ(list.ColumnWidth(c) > 0, c == 0 || c == 2 || c == 3) << c;
    EXPECT_EQ(w.control<Listbox>("LB_Suitable_Oligos")->ColumnCount(), 9);

    auto* primers = w.control<Listbox>("LB_Selected_Primers");
    ASSERT_EQ(primers->ListCount(), 2);
    EXPECT_EQ(primers->Cell(1, 0), "lower:");
    EXPECT_FALSE(w.control<QCheckBox>("CB_Circular")->isEnabled());
    EXPECT_FALSE(w.control<QPushButton>("PB_Check_Degenerate")->isEnabled());
    EXPECT_TRUE(w.control<QPushButton>("PB_Check_GATC")->isDefault());
    EXPECT_EQ(w.control<QTabWidget>("TabPanel_PCR")->count(), 5);
    EXPECT_EQ(w.control<QTabWidget>("TabPanel_PCR")->currentIndex(), 0);
    EXPECT_EQ(w.control<QTabWidget>("TabPanel_results")->count(), 4);
    EXPECT_EQ(w.control<Listbox>("LB_RE_sites")->ColumnType(0), Listbox::CellType::CheckBox);
    // The primer analysis: row names from the left, the primers' figures centred.
    const auto* analysis = w.control<Listbox>("LB_PrimerAnalysis");
    EXPECT_EQ(analysis->ColumnAlignment(0), Listbox::Alignment::Left);
    EXPECT_EQ(analysis->ColumnAlignment(1), Listbox::Alignment::Center);
    EXPECT_EQ(analysis->ColumnAlignment(2), Listbox::Alignment::Center);

    EXPECT_EQ(w.Selected_Listbox(), w.control<Listbox>("LB_Oligos"));
    EXPECT_EQ(w.Selected_Row(), -1);
    EXPECT_EQ(w.Strandwright_OligoListBox_Selected_Row(), -1);  // no oligo highlighted
}

TEST_F(MainWindowTest, NumericFieldsStartFilledAndArePairedWithTheirArrows)
{
    Window_Strandwright& w = window();
    struct Row {
        const char* field;
        const char* arrows;
        const char* text;
    };
    const Row rows[] = {{"EF_percent_agarose", "LA_percent_agarose", "1"},
                        {"EF_gel_length", "LA_gel_length", "10"},
                        {"EF_Gel_runtime", "LA_gel_runtime", "60"},
                        {"EF_Voltage", "LA_Voltage", "80"},
                        {"EF_UV", "LA_UV", "1"},
                        {"EF_PCR_Temperature", "LA_PCR_temperature", ""},
                        {"EF_Minimum_ORF_Length", "LA_Minimum_ORF_Length", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        auto* field = w.control<NumericField_with_Min_Max_associated_with_LittleArrows>(row.field);
        auto* arrows = w.control<MW_LittleArrows_Associated_with_EditField>(row.arrows);
        EXPECT_EQ(field->Text(), row.text);
        EXPECT_EQ(field->MyLittleArrows.data(), arrows);
        EXPECT_EQ(arrows->MyEditField.data(), field);
    }
    // Bounds name what is outside them and change nothing.
    auto* voltage =
        w.control<NumericField_with_Min_Max_associated_with_LittleArrows>("EF_Voltage");
    voltage->setText("900");
    EXPECT_EQ(voltage->Text(), "900");
    EXPECT_EQ(voltage->Problem(), "above 400");
    voltage->setText("80");
}

TEST_F(MainWindowTest, MenuAccessorsAnswerTheMenuBarsOwnItems)
{
    Window_Strandwright& w = window();
    EXPECT_EQ(w.Oligo_Delete(), MenuBar1()->item("Oligo_Delete"));
    EXPECT_EQ(w.Adjust_ShowTips(), MenuBar1()->item("Adjust_ShowTips"));
    EXPECT_EQ(w.EditCopy(), MenuBar1()->item("EditCopy"));
    // Every item answers, the Extras menu's two adjacent separators each their own.
#define SW_EXPECT_ITEM(Name) EXPECT_NE(w.Name(), nullptr) << #Name;
    SW_MAIN_WINDOW_MENU_ITEMS(SW_EXPECT_ITEM)
#undef SW_EXPECT_ITEM
    EXPECT_NE(w.Separator15(), w.Separator16());
}

TEST_F(MainWindowTest, HelpTagsFollowTheSettingAndShowTipsTogglesThem)
{
    GP::Show_tips = false;
    Window_Strandwright& w = window();
    const char* controls[] = {"LB_Oligos", "EF_Sequence", "LB_Suitable_Oligos",
                              "LB_Selected_Primers", "TabPanel_PCR", "EF_PCR_Product",
                              "EF_Inverted_PCR_product", "EF_Alignment", "EF_Info",
                              "PB_Check_GATC", "PB_New_Oligo"};
    for (const char* c : controls) EXPECT_EQ(w.helpTag(w.control(c)), "") << c;
    EXPECT_FALSE(w.Adjust_ShowTips()->isChecked());

    w.runMenuHandler("Adjust_ShowTips");
    EXPECT_TRUE(GP::Show_tips);
    EXPECT_TRUE(w.Adjust_ShowTips()->isChecked());
    EXPECT_EQ(w.helpTag(w.control("EF_PCR_Product")),
              "The sequence of the PCR product is shown here. The oligos are shown in blue. Note "
              "that some polymerases add a terminal A!");
    for (const char* c : controls) EXPECT_NE(w.helpTag(w.control(c)), "") << c;

    w.runMenuHandler("Adjust_ShowTips");
    EXPECT_FALSE(GP::Show_tips);
    for (const char* c : controls) EXPECT_EQ(w.helpTag(w.control(c)), "") << c;
}

TEST_F(MainWindowTest, HelpLineShowsHoverTextAndIdleText)
{
    Window_Strandwright& w = window();
    auto* line = w.control<QLabel>("ST_InfoText");
    w.LB_Oligos_MouseEnter();
    EXPECT_TRUE(line->text().startsWith("Import your oligos"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    w.Set_HelpTextMouseExit();
    EXPECT_EQ(line->text(), "idle");
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(0xE0, 0, 0));
}

}  // namespace
}  // namespace mainwindowtest


namespace mainwindowtest {
namespace {

TEST_F(MainWindowTest, SplitterCarriesTheLeftColumnAndFollowsResizes)
{
    Window_Strandwright& w = window();
    auto* splitter = w.control<SmartSplitter>("SmartSplitter1");
    ASSERT_TRUE(splitter->initializedSmartSplitter);
    EXPECT_TRUE(splitter->isVertical);
    for (const char* name : {"CB_Circular", "ST_Length_of_Sequence_to_check", "ST_Selected_Range",
                             "ST_Oligos_in_List", "ST_Paste_Your_Sequence_Here",
                             "ST_Oligos_suitable_for_PCR", "PB_Check_GATC", "PB_New_Oligo",
                             "LB_Oligos", "TabPanel_PCR"})
        EXPECT_GE(splitter->attachedIndex(w.control(name)), 0) << name;

    // Dragging the bar right widens the left column; the list follows.
    const int listWidth = w.controlRect(w.control("LB_Oligos")).width();
    splitter->moveDistance(40, false);
    EXPECT_EQ(splitter->position(), 425);
    EXPECT_EQ(w.controlRect(w.control("LB_Oligos")).width(), listWidth + 40);

    w.resize(w.width() + 200, w.height());
    QApplication::processEvents();
    EXPECT_GE(splitter->position(), splitter->MinLimit);
    EXPECT_LE(splitter->position(), splitter->MaxLimit);
}

// A label beside the divider stays shown while the divider leaves its text room,
// whatever the text: the template's length is read from a template of that length.
TEST_F(MainWindowTest, LabelsLeftOfTheDividerShowUntilItReachesTheirText)
{
    Window_Strandwright& w = window();
    w.showWindow();
    QApplication::processEvents();
    auto* splitter = w.control<SmartSplitter>("SmartSplitter1");
    auto* sequence = w.control<EF_DNA_Sequence>("EF_Sequence");
    const struct {
        const char* label;
        int bases;  // the template's length; 0 for none
        int bar;    // a divider position that leaves the label's text clear
    } rows[] = {
        {"ST_Oligos_suitable_for_PCR", 0, 383},
        {"ST_Oligos_suitable_for_PCR", 0, 310},
        {"ST_Length_of_Sequence_to_check", 0, 150},
        {"ST_Length_of_Sequence_to_check", 48502, 150},
        {"ST_Length_of_Sequence_to_check", 4857000, 160},
    };
    for (const auto& row : rows) {
        sequence->setText(QString(row.bases, QLatin1Char('A')));
        splitter->moveDistance(row.bar - splitter->position(), false);
        ASSERT_EQ(splitter->position(), row.bar);
        auto* label = w.control<QLabel>(row.label);
        EXPECT_TRUE(label->isVisible()) << row.label << " at " << row.bar;
        // Shown whole: the box holds the text and ends before the divider.
        EXPECT_GE(label->contentsRect().width(),
                  label->fontMetrics().horizontalAdvance(label->text()))
            << label->text().toStdString();
        EXPECT_LT(w.controlRect(label).right(), row.bar) << row.label << " at " << row.bar;
    }
}

// The template's length shows whole after its text grows larger, yet its box
// still ends where the text does.
TEST_F(MainWindowTest, TheLengthBoxFollowsItsTextSize)
{
    Window_Strandwright& w = window();
    w.showWindow();
    w.control<EF_DNA_Sequence>("EF_Sequence")->setText(QString(4857000, QLatin1Char('A')));
    auto* label = w.control<QLabel>("ST_Length_of_Sequence_to_check");
    for (const char* size : {"18", "10"}) {
        Global_Methods::SetTextFontSize(label, size, "StaticText");
        QApplication::processEvents();
        const int needs = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_GE(label->contentsRect().width(), needs) << size;
        EXPECT_LE(label->width(), std::max(w.scaled(50), needs)) << size;
    }
}

// A unit label stands beside its number field however wide the window grows.
TEST_F(MainWindowTest, UnitLabelsStayBesideTheirFieldsWhenTheWindowWidens)
{
    Window_Strandwright& w = window();
    const std::pair<const char*, const char*> pairs[] = {
        {"EF_PCR_Temperature", "ST_degree_celcius"}, {"EF_Gel_runtime", "ST_minutes"},
        {"EF_gel_length", "ST_cm"},                  {"EF_Voltage", "ST_Volt"},
        {"EF_percent_agarose", "ST_percent"},
    };
    const auto gap = [&](const char* field, const char* label) {
        return w.controlRect(w.control(label)).left() - w.controlRect(w.control(field)).right();
    };
    w.showWindow();
    QApplication::processEvents();
    std::vector<int> before;
    for (const auto& [field, label] : pairs) before.push_back(gap(field, label));
    w.resize(w.width() + 700, w.height());
    QApplication::processEvents();
    for (std::size_t i = 0; i < std::size(pairs); ++i)
        EXPECT_EQ(gap(pairs[i].first, pairs[i].second), before[i]) << pairs[i].second;
}

}  // namespace
}  // namespace mainwindowtest
