// One current row per list: the row drawn highlighted is the row every command on
// "the selected oligo" takes, whatever last changed the rows or the highlight.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checks_fixture.h"
#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/menus.h"

namespace checkstest {
namespace {

using Names = std::vector<std::string>;

struct CurrentRowTest : ChecksTest {
    static Window_Oligo& editor() { return Window_Oligo::instance(); }
    // The main window shown and active, as the user works in it.
    static void showWindow()
    {
        window().show();
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 10000));
    }
    // A letter typed into the template, then taken back with Edit > Undo.
    static void typeAndUndoInTheTemplate()
    {
        const std::string before = templateField().TextUtf8();
        templateField().setFocus();
        QTest::keyClick(templateField().editor(), Qt::Key_A);
        EXPECT_NE(templateField().TextUtf8(), before);
        fw::runMenuCommand("EditUndo");
        EXPECT_EQ(templateField().TextUtf8(), before);
    }
    static void type(const char* field, const char* text)
    {
        editor().control<MW_EditField>(QString::fromLatin1(field))->setText(text);
    }
    static void press(const char* button)
    {
        QTest::mouseClick(editor().control<QPushButton>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }
    static void pressHeading(Listbox& list, int column)
    {
        QHeaderView* header = list.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5,
                                 header->height() / 2));
    }
    // The row's name (a column both lists show), scrolled into view.
    static QModelIndex nameCell(Listbox& list, int row)
    {
        const int name = &list == &oligos() ? col(OligoColumn::Name) : col(SuitableColumn::Name);
        const QModelIndex cell = list.model()->index(row, name);
        list.scrollTo(cell);
        return cell;
    }
    // A click on the row's name.
    static void clickRow(Listbox& list, int row)
    {
        const QModelIndex cell = nameCell(list, row);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(cell).center());
    }
    // A double-click on the row's name as the window system delivers one: press,
    // release, a second press that makes the double-click, release.
    static void doubleClickRow(Listbox& list, int row)
    {
        const QModelIndex cell = nameCell(list, row);
        QWidget* top = list.window();
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {},
                           list.viewport()->mapTo(top, list.visualRect(cell).center()));
    }
    static int rowNamed(const std::string& name)
    {
        for (int r = 0; r < oligos().ListCount(); ++r)
            if (cell(r, OligoColumn::Name) == name) return r;
        return -1;
    }
    static Names names()
    {
        Names out;
        for (int r = 0; r < oligos().ListCount(); ++r) out.push_back(cell(r, OligoColumn::Name));
        return out;
    }
    // The row lies in the list's visible part.
    static bool inView(Listbox& list, int row)
    {
        const QRect cell = list.visualRect(list.model()->index(row, 2));
        return list.viewport()->rect().contains(cell.center());
    }
};

// Opened from a list of 30 oligos, the fourth highlighted with the keyboard, each
// way the current row changes leaves one oligo, or none, highlighted; Measure,
// Delete's enabling, Return and Delete itself then all take that oligo.
TEST_F(CurrentRowTest, TheHighlightedOligoIsTheOneEveryCommandTakes)
{
    QByteArray lines;
    for (int n = 1; n <= 30; ++n) {
        const QByteArray number = QByteArray::number(n);
        const QByteArray name = "oligo" + number, sequence = "ACGTACGTAC" + QByteArray(n, 'G');
        lines += line(number.constData(), name.constData(), sequence.constData());
    }
    const std::string thirty = write("thirty.text", lines);
    const std::string two = write("two.text", line("41", "other1", "TTTT") +
                                                  line("42", "other2", "CCCC"));
    // 66 fields a row: importing it widens the list.
    const std::string wide = write("wide.text", line("43", "wide", "GGGG").chopped(1) +
                                                    QByteArray(34, '\t') + "\tfield66\n");
    const std::string amplify = write("amplify.txt", "ACGTACGT\tamplified\tdesc\n");
    struct Way {
        const char* what;
        std::function<void(CurrentRowTest&)> change;
        std::optional<std::string> current;  // the oligo highlighted afterwards
    };
    const Way ways[] = {
        {"File > Open", [&](CurrentRowTest& t) { t.open(two); }, std::nullopt},
        {"File > Import",
         [&](CurrentRowTest& t) {
             t.dialogs.files.push_back(two);
             window().runMenuHandler("File_ImportOligoList");
         },
         "oligo4"},
        {"File > Import of a wider list",
         [&](CurrentRowTest& t) {
             t.dialogs.files.push_back(wide);
             window().runMenuHandler("File_ImportOligoList");
             EXPECT_EQ(oligos().ColumnCount(), 66);
         },
         "oligo4"},
        {"File > Import of a wider list, then of a narrower one",
         [&](CurrentRowTest& t) {
             t.dialogs.files = {wide, two};
             window().runMenuHandler("File_ImportOligoList");
             window().runMenuHandler("File_ImportOligoList");
         },
         "oligo4"},
        {"Amplify list imported",
         [&](CurrentRowTest& t) {
             t.dialogs.files.push_back(amplify);
             t.dialogs.answers = {fw::DialogAnswer::Alternate};  // Import
             window().runMenuHandler("Import_Amplify3OligoList");
         },
         "oligo4"},
        {"Amplify list opened",
         [&](CurrentRowTest& t) {
             t.dialogs.files.push_back(amplify);
             t.dialogs.answers = {fw::DialogAnswer::Action};  // Open
             window().runMenuHandler("Import_AmplifyOligoList");
         },
         std::nullopt},
        {"New Oligo saved",
         [](CurrentRowTest&) {
             window().runMenuHandler("Oligo_NewOligo");
             type("EF_OligoNumber", "99");
             type("EF_OligoName", "new");
             type("EF_OligoSequence", "ACGTT");
             press("PB_SaveOligo");
         },
         "new"},
        {"Save as new",
         [](CurrentRowTest&) {
             QTest::keyClick(&oligos(), Qt::Key_Return);
             type("EF_OligoName", "copy");
             press("PB_SaveAsNew");
         },
         "copy"},
        {"Oligo > Delete", [](CurrentRowTest&) { window().runMenuHandler("Oligo_Delete"); },
         std::nullopt},
        {"Edit > Undo in the template", [](CurrentRowTest&) { typeAndUndoInTheTemplate(); },
         "oligo4"},
        {"a sort, descending by name",
         [](CurrentRowTest&) {
             pressHeading(oligos(), col(OligoColumn::Name));
             pressHeading(oligos(), col(OligoColumn::Name));
         },
         "oligo4"},
        {"the editor's Cancel",
         [](CurrentRowTest& t) {
             QTest::keyClick(&oligos(), Qt::Key_Return);
             type("EF_OligoName", "typed");
             clickRow(oligos(), 0);
             t.dialogs.answers = {fw::DialogAnswer::Cancel};  // keep the typing
             QTest::keyClick(&oligos(), Qt::Key_Return);
         },
         "oligo4"},
        {"the editor's Cancel, its Number typed over and another oligo double-clicked",
         [](CurrentRowTest& t) {
             QTest::keyClick(&oligos(), Qt::Key_Return);
             type("EF_OligoNumber", "4777");
             t.dialogs.answers = {fw::DialogAnswer::Cancel};  // keep the typing
             doubleClickRow(oligos(), 0);
             EXPECT_TRUE(t.dialogs.answers.empty());  // the question was asked
         },
         "oligo4"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        testsupport::destroyAllWindows();  // each way from a window just made
        showWindow();
        open(thirty);
        clickRow(oligos(), 0);
        for (int i = 0; i < 3; ++i) QTest::keyClick(&oligos(), Qt::Key_Down);
        ASSERT_EQ(cell(oligos().ListIndex(), OligoColumn::Name), "oligo4");

        way.change(*this);

        const int row = oligos().ListIndex();
        EXPECT_LE(oligos().SelCount(), 1);
        EXPECT_EQ(row < 0 ? std::nullopt : std::optional(cell(row, OligoColumn::Name)),
                  way.current);
        EXPECT_EQ(window().Strandwright_OligoListBox_Selected_Row(), row);
        if (row >= 0) {
            EXPECT_TRUE(inView(oligos(), row));
        }
        // Calculations > Measure Oligo Concentration takes this sequence.
        EXPECT_EQ(window().SelectedOligoSequence(),
                  row < 0 ? std::nullopt : std::optional(cell(row, OligoColumn::Sequence)));
        window().Event_EnableMenuItems();
        EXPECT_EQ(window().Oligo_Delete()->isEnabled(), row >= 0);
        // Return opens the highlighted oligo in the editor; with none, nothing.
        const std::uint32_t edited = Window_Oligo::EditedRowID();
        QTest::keyClick(&oligos(), Qt::Key_Return);
        if (row >= 0) {
            EXPECT_EQ(Window_Oligo::EditedRowID(), oligos().RowID(row));
            EXPECT_TRUE(editor().isVisible());
        } else {
            EXPECT_EQ(Window_Oligo::EditedRowID(), edited);
        }
        // Delete removes that oligo and no other.
        Names expected = names();
        if (way.current) std::erase(expected, *way.current);
        window().runMenuHandler("Oligo_Delete");
        EXPECT_EQ(names(), expected);
    }
}

// The suitable oligos alike: the highlighted one is the primer picked (Return),
// after a sort, a Delete, a new check or a change of the template.
TEST_F(CurrentRowTest, TheHighlightedSuitableOligoIsThePrimerPicked)
{
    const std::string t = randomTemplate(400);
    templateField().setText(QString::fromStdString(t));
    addOligo("1", "up1", cut(t, 81, 100));
    addOligo("2", "up2", cut(t, 181, 200));
    addOligo("3", "down", Bio_Module::InvertDNASequence(cut(t, 301, 322)));
    struct Way {
        const char* what;
        std::function<void()> change;
        std::optional<std::string> current;
    };
    const Way ways[] = {
        {"a sort, descending by position",
         [] {
             pressHeading(suitable(), col(SuitableColumn::Position));
             pressHeading(suitable(), col(SuitableColumn::Position));
         },
         "up2"},
        {"Oligo > Delete",
         [] {
             suitable().setFocus();
             window().runMenuHandler("Oligo_Delete");
         },
         std::nullopt},
        {"a new check", [] { check(); }, std::nullopt},
        {"Edit > Undo in the template", [] { typeAndUndoInTheTemplate(); }, std::nullopt},
    };
    showWindow();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        check();
        ASSERT_EQ(suitable().ListCount(), 3);
        for (int row : {0, 1}) primers().SetCell(row, col(PrimerColumn::Name), "");
        clickRow(suitable(), 0);
        QTest::keyClick(&suitable(), Qt::Key_Down);
        ASSERT_EQ(suitable().Cell(suitable().ListIndex(), col(SuitableColumn::Name)), "up2");

        way.change();

        suitable().setFocus();
        const int row = suitable().ListIndex();
        EXPECT_EQ(row < 0 ? std::nullopt
                          : std::optional(suitable().Cell(row, col(SuitableColumn::Name))),
                  way.current);
        EXPECT_EQ(window().Strandwright_ResultBox_Selected_Row(), row);
        EXPECT_EQ(window().Selected_Row(), row);
        QTest::keyClick(&suitable(), Qt::Key_Return);
        EXPECT_EQ(primers().Cell(0, col(PrimerColumn::Name)), way.current.value_or(""));
    }
}

}  // namespace
}  // namespace checkstest
