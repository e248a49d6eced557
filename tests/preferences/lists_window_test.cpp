#include <QLabel>
#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

#include "lists_fixture.h"

namespace {

using namespace liststest;

TEST_F(ListsTest, OkCleansTheEditedListsIntoThePickListsAndTheDocument)
{
    GP::OrderedByList = "\nAnna\nBen\nCarl";
    EXPECT_EQ(field("EF_OrderedBy")->Text(), "\nAnna\nBen\nCarl");  // as held

    // A value added in front, one replaced, one removed; the typed order is kept.
    field("EF_OrderedBy")->setText("\nDora\nAnna\nBert");
    const struct {
        const char* field;
        std::string* list;
        const char* key;
        const char* typed;
        const char* stored;
    } rows[] = {
        {"EF_Purity", &GP::PurityList, "PurityList", "HPLC\ndesalted", "\nHPLC\ndesalted"},
        // Pasted line ends of any kind, and the empty lines between them, go.
        {"EF_Scale", &GP::ScaleList, "ScaleList", "\r\n\r\n50 nmol\r\n\r200 nmol\n\n",
         "\n50 nmol\n200 nmol"},
        // Blanks around a value and a repeated value stay.
        {"EF_Suppliers", &GP::SupplierList, "SupplierList", " Acme \nAcme\nAcme",
         "\n Acme \nAcme\nAcme"},
        {"EF_MadeUpIn", &GP::Made_Up_In_List, "Made_Up_In_List", "\n\n\n", ""},
    };
    for (const auto& row : rows) field(row.field)->setText(QString::fromUtf8(row.typed));
    click(lists(), "PB_Ok");

    EXPECT_EQ(Window_AdjustLists::existing(), nullptr);  // Ok closes the window
    EXPECT_EQ(GP::OrderedByList, "\nDora\nAnna\nBert");
    EXPECT_EQ(root().GetString("OrderedByList"), "\nDora\nAnna\nBert");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(*row.list, row.stored);
        EXPECT_EQ(root().GetString(row.key), row.stored);
    }
    EXPECT_TRUE(root().Exists("Window_AdjustLists"));  // the geometry, at the close
}

// A list the user did not touch keeps its bytes through Ok, in the pick list and
// in the preferences document, whatever else changed in the window: its field's
// plain text cannot show a no-break space, a line or paragraph separator or
// U+FDD0, which come into a pick list with the cells of a merged oligo file.
TEST_F(ListsTest, OkKeepsAListTheUserDidNotTouchByteForByte)
{
    // A stored sequence row, to be selected in one of the ways below.
    sequenceList().AddRow(std::vector<std::string>{"A1", "M13", "", "GTAAAACG", ""});
    lists().StoreSequenceRows();
    destroyAllWindows();
    const struct {
        const char* name;
        const char* value;
    } values[] = {
        {"a no-break space", "\n0.2\u00A0\u00B5mol\n1 \u00B5mol"},
        {"a line separator", "\nTE 1\u202810 mM"},
        {"a paragraph separator", "\nTE 1\u202910 mM"},
        {"U+FDD0", "\nTE\uFDD0 1"},
    };
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"nothing edited", [] {}},
        {"another list edited", [] { field("EF_Suppliers")->setText("\nAcme\n\nBio\n"); }},
        {"a Sequences row selected", [] {
             Listbox& rows = sequenceList();
             QTest::mouseClick(rows.viewport(), Qt::LeftButton, {},
                               rows.visualRect(rows.model()->index(0, 1)).center());
             ASSERT_EQ(rows.ListIndex(), 0);
         }},
    };
    for (const auto& value : values) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(value.name) + ", " + way.name);
            GP::ScaleList = value.value;
            root().SetString("ScaleList", value.value);
            GP::SupplierList = "\nOld";
            root().Remove("SupplierList");
            lists();
            way.act();
            click(lists(), "PB_Ok");
            ASSERT_EQ(Window_AdjustLists::existing(), nullptr);
            EXPECT_EQ(GP::ScaleList, value.value);
            EXPECT_EQ(root().GetString("ScaleList"), value.value);
            // The list edited is cleaned up as it is taken.
            const bool edited = std::string(way.name) == "another list edited";
            EXPECT_EQ(GP::SupplierList, edited ? "\nAcme\nBio" : "\nOld");
            EXPECT_EQ(root().Exists("SupplierList"), edited);
            if (edited) {
                EXPECT_EQ(root().GetString("SupplierList"), "\nAcme\nBio");
            }
        }
    }
}

TEST_F(ListsTest, CancelDropsTheEditsAndTheNextWindowShowsTheStoredLists)
{
    GP::PurityList = "\nHPLC";
    field("EF_Purity")->setText("PAGE");
    click(lists(), "PB_Cancel");
    EXPECT_EQ(Window_AdjustLists::existing(), nullptr);
    EXPECT_EQ(GP::PurityList, "\nHPLC");
    EXPECT_FALSE(root().Exists("PurityList"));
    EXPECT_EQ(field("EF_Purity")->Text(), "\nHPLC");
}

TEST_F(ListsTest, OkWithNothingChangedWritesNothing)
{
    lists().showWindow();
    MenuBar1()->setItems(QStringLiteral("SequencesMenu"),
                         {new QAction(QStringLiteral("kept"), MenuBar1())});
    click(lists(), "PB_Ok");
    EXPECT_EQ(Window_AdjustLists::existing(), nullptr);
    for (const char* key : {"OrderedByList", "PurityList", "Made_Up_In_List"})
        EXPECT_FALSE(root().Exists(key)) << key;
    EXPECT_EQ(menuTexts(), std::vector<std::string>{"kept"});
}

TEST_F(ListsTest, AMergeReplacesUnconfirmedEditsAndStoringTakesTheGlobals)
{
    GP::InstituteList = "\nLab A";
    field("EF_Institutes")->setText("typed, not confirmed");
    GP::InstituteList = "\nLab A\nLab B";  // merged from an oligo list
    lists().UpdateEditfieldsFromLists();
    EXPECT_EQ(field("EF_Institutes")->Text(), "\nLab A\nLab B");

    field("EF_Institutes")->setText("only in the field");
    lists().SetPrefsFromLists();  // as the main window does when it saves a database
    EXPECT_EQ(root().GetString("InstituteList"), "\nLab A\nLab B");
}

TEST_F(ListsTest, OkWithoutAPreferencesDocumentIsReportedAndKeepsTheWindow)
{
    field("EF_Scale")->setText("1 umol");
    GP::prefs.reset();  // before the preferences are loaded
    click(lists(), "PB_Ok");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("Window_AdjustLists.Controls.PB_Ok.Action"),
              std::string::npos);
    dialogs.shown.clear();
    EXPECT_NE(Window_AdjustLists::existing(), nullptr);
}

TEST_F(ListsTest, TheHelpLineShowsAControlsTextAndTheIdleTextOnLeaving)
{
    GP::HelptextMouseExit = "idle";
    GP::HelpTextColorMouseEnter = 0x008000;
    GP::HelpTextColorMouseExit = 0xE00000;
    auto* line = lists().control<QLabel>(QStringLiteral("ST_InfoText"));
    EXPECT_TRUE(line->text().isEmpty());
    const auto hover = [](QWidget* control, QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(control, &event);
    };
    QWidget* tabs = lists().control(QStringLiteral("TabPanel1"));
    hover(tabs, QEvent::Enter);
    EXPECT_EQ(line->text(), Localization::kST_InfoText01());
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
    hover(field("EF_Quality"), QEvent::Enter);
    EXPECT_EQ(line->text(), Localization::kST_InfoText07());
    hover(field("EF_Quality"), QEvent::Leave);
    EXPECT_EQ(line->text(), "idle");
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(0xE0, 0x00, 0x00));
}

}  // namespace
