// The clean-up window: its pop-ups and help line, a "do replace" that does nothing,
// and DoReplace, the replacement no control calls.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/edit_field.h"
#include "controls/listbox.h"
#include "mainwindow/window_strandwright.h"
#include "oligolist/document_rows.h"
#include "preferences/window_clean_up.h"
#include "preferences_window_fixture.h"

namespace {

using namespace prefstest;

// Fixture for the clean-up window: rows go into the main window's oligo list document and are read
// back through its list box, so each test sees what the user would see.
class CleanUpWindow : public PreferencesWindowTest {
protected:
    static Window_CleanUp& window() { return Window_CleanUp::instance(); }
    static QComboBox* cleanUpPopup(const char* name)
    {
        return window().control<QComboBox>(QString::fromLatin1(name));
    }
    static QLabel* helpLine() { return window().control<QLabel>(QStringLiteral("ST_InfoText")); }
    static OligoListDocument& oligoList() { return Window_Strandwright::instance().OligoList(); }
    static Listbox& oligos()
    {
        return *Window_Strandwright::instance().control<Listbox>(QStringLiteral("LB_Oligos"));
    }
    // An oligo row whose purity and supplier cells hold these values.
    static void addOligo(const char* purity, const char* supplier)
    {
        // Sized to the list's column count so that every column index the tests use lands inside
        // the row; cells not set stay empty.
        std::vector<std::string> cells(oligos().ColumnCount());
        cells[col(OligoColumn::Supplier)] = supplier;
        cells[col(OligoColumn::Purity)] = purity;
        oligolisttest::addRow(oligoList(), cells);
    }
    static std::vector<std::string> column(OligoColumn c)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < oligos().ListCount(); ++row)
            cells.push_back(oligos().Cell(row, col(c)));
        return cells;
    }
    // The window puts no values into its find and replace popups, so the test adds the value as
    // the last item and selects it, standing in for a user's choice.
    static void choose(const char* popupName, const char* value)
    {
        QComboBox* p = cleanUpPopup(popupName);
        p->addItem(QString::fromUtf8(value));
        p->setCurrentIndex(p->count() - 1);
    }
};

// With no value in either find or replace popup, Do Replace has nothing to act on: the oligo's
// purity and the saved purity list stay as they were, and no message is shown.
TEST_F(CleanUpWindow, ShowsItsFormAndChangesNothing)
{
    addOligo("HPLC", "Acme");
    const std::string prefsBefore = GP::prefs->root().GetString("PurityList");
    window().showWindow();
    EXPECT_EQ(window().windowTitle(), "Clean up oligo database & lists");
    QComboBox* lists = cleanUpPopup("Popup_Select_List_to_clean_up");
    // Nine entries: a blank one at index 0, selected at first, and eight lists, the last being
    // "Made up in".
    EXPECT_EQ(lists->count(), 9);
    EXPECT_EQ(lists->currentIndex(), 0);
    EXPECT_EQ(lists->itemText(0), "");
    EXPECT_EQ(lists->itemText(8), "Made up in");
    EXPECT_EQ(helpLine()->text(), "");

    // Starts at 1 to skip the blank entry; every real list still leaves both value popups empty.
    for (int row = 1; row < lists->count(); ++row) {
        lists->setCurrentIndex(row);
        EXPECT_EQ(cleanUpPopup("PopUp_Find_CurrentValues")->count(), 0);
        EXPECT_EQ(cleanUpPopup("Popup_Replace_CurrentValues")->count(), 0);
    }
    QTest::mouseClick(window().control<QPushButton>(QStringLiteral("PB_Do_Replace")),
                      Qt::LeftButton);
    EXPECT_EQ(column(OligoColumn::Purity), std::vector<std::string>{"HPLC"});
    EXPECT_EQ(GP::prefs->root().GetString("PurityList"), prefsBefore);
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(CleanUpWindow, HelpLineShowsHelpOnEnteringAndTheIdleTextOnLeaving)
{
    const struct {
        const char* control;
        const char* text;
    } rows[] = {
        {"Popup_Select_List_to_clean_up",
         "Please select the list you want to clean up in the database."},
        {"PopUp_Find_CurrentValues", "Please select the value you want to replace."},
        {"Popup_Replace_CurrentValues", "Please select the value you want to replace with."},
        {"PB_Do_Replace", "WARNING: YOU CANNOT UNDO THIS OPERATION!"},
    };
    // QColor::rgb() always sets the alpha byte to 0xFF, so the expected colour gets the same byte
    // ORed in before comparing.
    const auto colour = [] { return helpLine()->palette().color(QPalette::WindowText).rgb(); };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        QWidget* control = window().control(QString::fromLatin1(row.control));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(control, &enter);
        EXPECT_EQ(helpLine()->text(), row.text);
        EXPECT_EQ(colour(), 0xFF000000u | GP::HelpTextColorMouseEnter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control, &leave);
        EXPECT_EQ(helpLine()->text().toStdString(), GP::HelptextMouseExit);
        EXPECT_EQ(colour(), 0xFF000000u | GP::HelpTextColorMouseExit);
    }
    // Cleared first so that the check shows leaving the help line itself also brings the idle text
    // back, not only leaving the controls.
    helpLine()->clear();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(helpLine(), &leave);
    EXPECT_EQ(helpLine()->text().toStdString(), GP::HelptextMouseExit);
}

// DoReplace swaps every Purity cell equal to "HPLC" for "PAGE" and removes the "HPLC" line from
// the field's list, saving the result under the preference key.
TEST_F(CleanUpWindow, DoReplaceReplacesWholeCellsOfOneColumnAndDropsTheOldValue)
{
    addOligo("HPLC", "HPLC");
    addOligo("desalted", "Acme");
    addOligo("hplc", "Acme");     // equal, ignoring letter case
    addOligo("HPLC pure", "Acme");  // not a whole-cell match
    const std::string eol = GP::CR();
    MW_EditField field;
    // The list holds one value per line, each preceded by the end-of-line: here HPLC, desalted and
    // PAGE.
    field.setText(QString::fromStdString(eol + "HPLC" + eol + "desalted" + eol + "PAGE"));
    choose("PopUp_Find_CurrentValues", "HPLC");
    choose("Popup_Replace_CurrentValues", "PAGE");

    // Only the Purity column changes: row 0's Supplier, also "HPLC", stays untouched, as does
    // "HPLC pure", which differs from the cell as a whole.
    window().DoReplace(oligoList(), col(OligoColumn::Purity), field, "PurityList");
    EXPECT_EQ(column(OligoColumn::Purity), (std::vector<std::string>{"PAGE", "desalted", "PAGE", "HPLC pure"}));
    EXPECT_EQ(column(OligoColumn::Supplier), (std::vector<std::string>{"HPLC", "Acme", "Acme", "Acme"}));
    // The "HPLC" line is gone from both the field and the preference, while "PAGE", already
    // listed, is not added twice.
    const std::string list = eol + "desalted" + eol + "PAGE";
    EXPECT_EQ(field.Text().toStdString(), list);
    EXPECT_EQ(GP::prefs->root().GetString("PurityList"), list);

    // The last line has no end-of-line after it and stays.
    choose("PopUp_Find_CurrentValues", "PAGE");
    choose("Popup_Replace_CurrentValues", "HPLC");
    window().DoReplace(oligoList(), col(OligoColumn::Purity), field, "PurityList");
    EXPECT_EQ(field.Text().toStdString(), list);
}

// Without a find value, or with a column outside the list, DoReplace leaves every cell and the
// field's list as they were.
TEST_F(CleanUpWindow, DoReplaceWithoutAnOldValueOrWithABadColumnChangesNothing)
{
    addOligo("", "Acme");
    const std::string eol = GP::CR();
    MW_EditField field;
    field.setText(QString::fromStdString(eol + "HPLC"));
    choose("Popup_Replace_CurrentValues", "PAGE");
    window().DoReplace(oligoList(), col(OligoColumn::Purity), field, "PurityList");  // nothing chosen to replace
    choose("PopUp_Find_CurrentValues", "Acme");
    // The find value "Acme" matches a Supplier cell, so an index below zero or past the columns
    // must not reach that or any other column.
    for (int column : {-1, 31, 1000}) window().DoReplace(oligoList(), column, field, "PurityList");
    // Still empty, although "PAGE" was chosen as the replacement in the first call.
    EXPECT_EQ(column(OligoColumn::Purity), std::vector<std::string>{""});
    EXPECT_EQ(column(OligoColumn::Supplier), std::vector<std::string>{"Acme"});
    EXPECT_EQ(field.Text().toStdString(), eol + "HPLC");
}

}  // namespace
