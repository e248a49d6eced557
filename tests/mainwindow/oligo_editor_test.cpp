// The oligo editor together with the main window: opened from its list, saving
// into it, and the list's file commands.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <variant>

#include "controls/oligo_listbox.h"
#include "editor/oligo_editor_fixture.h"
#include "editor/window_oligo.h"
#include "mainwindow/window_strandwright.h"
#include "settings/global_preferences.h"

namespace {

namespace GP = GlobalPreferences;

// The editor's tests on the main window's list, opened as the user opens it.
class OligoEditorTest : public editortest::OligoEditorTest {
protected:
    static Window_Strandwright& main() { return Window_Strandwright::instance(); }
    OligoListDocument& list() override { return main().OligoList(); }
    OligoListbox& oligos() override { return *main().control<OligoListbox>("LB_Oligos"); }
    // A click, then a double-click.
    void openRow(int r) override
    {
        main().LB_Oligos_CellClick(r, 0, 0, 0);
        main().LB_Oligos_DoubleClick();
    }
    void newOligo() override { main().PB_New_Oligo_Action(); }
    static QString countLine()
    {
        return main().control<QLabel>("ST_Oligos_in_List")->text();
    }
};

TEST_F(OligoEditorTest, NewModeSaveAppendsThenRewritesThatRow)
{
    addOligo("1", "Q", "first", "ACGT");
    newOligo();
    setText("EF_OligoNumber", "7");
    QTest::keyClicks(editor().control<MW_EditField>("EF_OligoName")->editor(), "seven");
    EXPECT_EQ(button("PB_Close")->text(), Localization::kPB_DontSave_Caption());
    setText("EF_OligoSequence", "acg t 1nN");  // GATC keeps only the four letters, case kept
    popup("PopUp_Purity")->setCurrentIndex(2);
    click("PB_SaveOligo");

    ASSERT_EQ(oligos().ListCount(), 2);
    std::vector<std::string> saved = row(1);
    EXPECT_EQ(saved[0], "7");
    EXPECT_EQ(saved[1], "");
    EXPECT_EQ(saved[2], "seven");
    EXPECT_EQ(saved[3], "acgt");
    EXPECT_EQ(saved[10], "desalted");
    EXPECT_EQ(saved[8], "");          // no row selected: the empty text
    EXPECT_EQ(saved[27], "");
    EXPECT_EQ(saved[30], "");
    EXPECT_TRUE(main().Strandwright_OligoBox_DoubleClicked());
    EXPECT_TRUE(main().OligoListChanged());
    EXPECT_TRUE(unchangedMark());
    EXPECT_EQ(countLine(), QStringLiteral("Oligos in list: 2   (longest oligo: 4 nts)"));
    EXPECT_EQ(main().Strandwright_OligoListBox_Selected_Row(), 1);

    // Now in edit mode: the second Save rewrites the appended row, nothing else.
    const std::vector<std::string> first = row(0);
    setText("EF_OligoName", "seven b");
    popup("Popup_3prime_modification")->setCurrentIndex(0);
    click("PB_SaveOligo");
    ASSERT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(cell(1, OligoColumn::Name), "seven b");
    EXPECT_EQ(cell(1, OligoColumn::Modification3), "none");
    EXPECT_EQ(row(0), first);
}

TEST_F(OligoEditorTest, EditModeSaveRewritesTheEditedRowOnly)
{
    addOligo("1", "Q1", "alpha", "ACGTACGT");
    addOligo("2", "Q2", "beta", "GGGG");
    addOligo("3", "Q3", "gamma", "TTTT");
    openRow(1);
    Window_Oligo& w = editor();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(list().editLocked());
    EXPECT_TRUE(unchangedMark());
    EXPECT_EQ(label("ST_LengthOfOligo"), QStringLiteral("4 bases"));
    EXPECT_EQ(popup("PopUp_Supplier")->currentText(), QStringLiteral("MWG"));

    setText("EF_OligoName", "beta edited");
    EXPECT_EQ(button("PB_Close")->text(), QStringLiteral("Don't save"));
    EXPECT_TRUE(button("PB_SaveOligo")->isEnabled());

    // The list is re-sorted and another row clicked while the editor is open.
    main().OligoList().setEditLocked(false);
    oligos().SetSortedColumn(2);
    oligos().SetColumnSortDirection(2, Listbox::SortDirection::Descending);
    oligos().Sort();
    ASSERT_EQ(cell(0, OligoColumn::Name), "gamma");
    main().LB_Oligos_CellClick(0, 0, 0, 0);
    const std::vector<std::string> gamma = row(0), alpha = row(2);

    click("PB_SaveOligo");
    ASSERT_EQ(oligos().ListCount(), 3);
    EXPECT_EQ(row(0), gamma);
    EXPECT_EQ(row(2), alpha);
    const std::vector<std::string> beta = row(1);
    EXPECT_EQ(beta[2], "beta edited");
    EXPECT_EQ(beta[1], "Q2");    // no quality field: kept
    EXPECT_EQ(beta[30], "c30");  // the spare column: kept
    EXPECT_EQ(beta[24], "c24");  // the sequence is untouched: so is its %GC
    EXPECT_EQ(beta[4], "c4");    // a value the pick list lacks comes back unchanged
    EXPECT_EQ(beta[8], "MWG");
    EXPECT_TRUE(unchangedMark());
}

TEST_F(OligoEditorTest, SaveAsNewAppendsACopyThatBecomesTheEditedRow)
{
    addOligo("1", "Q1", "alpha", "ACGT");
    addOligo("2", "Q2", "beta", "GGGG");
    openRow(0);
    const std::vector<std::string> original = row(0);
    setText("EF_OligoNumber", "10");
    click("PB_SaveAsNew");
    ASSERT_EQ(oligos().ListCount(), 3);
    EXPECT_EQ(row(0), original);
    std::vector<std::string> copy = row(2);
    EXPECT_EQ(copy[0], "10");
    EXPECT_EQ(copy[1], "");
    EXPECT_EQ(copy[2], "alpha");
    EXPECT_EQ(copy[4], "c4");
    EXPECT_EQ(oligos().ListIndex(), 2);
    EXPECT_EQ(main().Strandwright_OligoListBox_Selected_Row(), 2);
    EXPECT_TRUE(unchangedMark());
    // Delete then acts on the highlighted copy, not on the row clicked before.
    EXPECT_EQ(main().Selected_RowID(), oligos().RowID(2));

    setText("EF_OligoName", "copy");
    click("PB_SaveOligo");
    EXPECT_EQ(oligos().ListCount(), 3);
    EXPECT_EQ(cell(2, OligoColumn::Name), "copy");
    EXPECT_EQ(cell(0, OligoColumn::Name), "alpha");

    // In new mode too, exactly one row.
    main().Oligo_NewOligo_Action();
    click("PB_SaveAsNew");
    EXPECT_EQ(oligos().ListCount(), 4);
}

TEST_F(OligoEditorTest, ClearAndCloseWriteNothing)
{
    addOligo("1", "", "alpha", "ACGTACGTAC");
    openRow(0);
    setText("EF_Coupling_Efficiency", "99");
    const std::vector<std::string> before = row(0);
    popup("PopUp_Delivered_As")->setCurrentIndex(1);
    click("PB_Clear");
    EXPECT_EQ(editor().control<MW_EditField>("EF_OligoName")->Text(), QString());
    EXPECT_EQ(popup("PopUp_Purity")->currentIndex(), -1);
    EXPECT_EQ(popup("PopUp_Delivered_As")->currentIndex(), 1);  // no column: left alone
    EXPECT_EQ(button("PB_Close")->text(), QStringLiteral("Don't save"));
    EXPECT_EQ(label("ST_LengthOfOligo"), QStringLiteral("0 bases"));
    EXPECT_EQ(label("ST_MW_of_NakedDNA"), QStringLiteral("0"));
    EXPECT_EQ(label("ST_Percent_FullLenght_Oligos"), QStringLiteral("Can't calculate"));

    QPointer<Window_Oligo> w = &editor();
    click("PB_Close");  // unsaved: closes without a question
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(Window_Oligo::existing(), nullptr);
    EXPECT_EQ(row(0), before);
    EXPECT_EQ(oligos().ListCount(), 1);
    EXPECT_FALSE(list().editLocked());
    EXPECT_FALSE(main().LB_Oligos_HeaderPressed(2));  // sorting allowed again

    // Made again while in edit mode, its Close button starts as "Don't save".
    ASSERT_TRUE(main().Strandwright_OligoBox_DoubleClicked());
    EXPECT_EQ(button("PB_Close")->text(), QStringLiteral("Don't save"));
}

// A form emptied by Clear replaces a stored oligo only on a click: saving it is
// the default answer of no question, and the derived values follow the empty form.
TEST_F(OligoEditorTest, AnEmptiedFormReplacesAStoredOligoOnlyWhenChosen)
{
    addOligo("1", "", "alpha", "ACGTACG");
    addOligo("2", "", "beta", "GGGG");
    const std::vector<std::string> alpha = row(0);
    const auto escape = [] {
        QTest::keyClick(editor().control<MW_EditField>("EF_OligoName")->editor(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    openRow(0);
    EXPECT_EQ(label("ST_Percent_GC"), QStringLiteral("57.14"));
    click("PB_Clear");
    EXPECT_EQ(label("ST_LengthOfOligo"), QStringLiteral("0 bases"));
    EXPECT_EQ(label("ST_Percent_GC"), QString());

    // Return at the closing question, then at Save's own: nothing is written.
    dialogs.answers = {fw::DialogKey::Return};
    escape();
    ASSERT_NE(Window_Oligo::existing(), nullptr);
    dialogs.answers = {fw::DialogKey::Return};
    click("PB_SaveOligo");
    EXPECT_EQ(row(0), alpha);
    EXPECT_FALSE(unchangedMark());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& shown : dialogs.shown) {
        EXPECT_TRUE(shown.dialog.cancelIsDefault);
        EXPECT_NE(shown.dialog.message.find("leaving an empty row"), std::string::npos);
    }

    // Save clicked: the empty row is written, once asked.
    dialogs.answers = {fw::DialogAnswer::Action};
    click("PB_SaveOligo");
    EXPECT_EQ(cell(0, OligoColumn::Name), "");
    EXPECT_EQ(cell(0, OligoColumn::Sequence), "");
    EXPECT_TRUE(unchangedMark());
    EXPECT_EQ(dialogs.shown.size(), 3u);

    // An oligo already empty is emptied again without a question.
    setText("EF_OligoName", "x");
    click("PB_Clear");
    click("PB_SaveOligo");
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_TRUE(unchangedMark());

    // Save chosen at the closing question writes the empty row with no second question.
    openRow(1);
    click("PB_Clear");
    dialogs.answers = {fw::DialogAnswer::Action};
    escape();
    EXPECT_EQ(Window_Oligo::existing(), nullptr);
    EXPECT_EQ(cell(1, OligoColumn::Name), "");
    EXPECT_EQ(dialogs.shown.size(), 4u);
}

// A field holds its cell whole, and a field the user did not touch writes its cell
// back byte for byte: after Open, a typed comment, Save in the editor and File >
// Save, the file differs from what it was in the comment alone.
TEST_F(OligoEditorTest, AnEditWritesEveryUntouchedCellBackWhole)
{
    const QByteArray longText(40000, 'N');
    std::vector<QByteArray> first(31), second(31);
    first[0] = "1";
    first[1] = "Q";
    first[2] = longText;  // the name
    first[3] = "ACGTACGTAC";
    second[0] = "2";
    second[2] = "beta";
    second[3] = QByteArray("ACGT").repeated(10000);  // a 40,000-base sequence
    second[24] = "47.3";                             // with the supplier's %GC
    for (int column : {6, 7, 12, 13, 29}) second[column] = longText + QByteArray::number(column);
    // A no-break space and a line separator, which a multi-line field shows as a
    // blank and a line break.
    second[14] = "5\xC2\xA0\xC2\xB5M\xE2\x80\xA8in water";
    second[15] = "old ";
    const auto file = [](const std::vector<QByteArray>& a, const std::vector<QByteArray>& b) {
        return QByteArrayList(a.begin(), a.end()).join('\t') + '\n' +
               QByteArrayList(b.begin(), b.end()).join('\t') + '\n';
    };
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/long.text").toStdString();
    for (int r : {0, 1}) {
        SCOPED_TRACE(r);
        startAfresh();
        dialogs.shown.clear();
        {
            QFile f(QString::fromStdString(path));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file(first, second));
        }
        dialogs.files.push_back(path);
        main().runMenuHandler("File_OpenOligoList");
        ASSERT_EQ(oligos().ListCount(), 2);
        openRow(r);
        QTest::keyClicks(editor().control<MW_EditField>("EF_Comments")->editor(), "word");
        click("PB_SaveOligo");
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
        click("PB_Close");
        main().runMenuHandler("File_SaveOligoList");

        std::vector<QByteArray> a = first, b = second;
        (r == 0 ? a : b)[15] += "word";
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        EXPECT_EQ(saved.size(), file(a, b).size());
        EXPECT_TRUE(saved == file(a, b));
    }
}

// "Delivered as" goes into column 30, the field after the oligo row's 30, so it
// survives a save of the list to a file and comes back when the row is opened.
TEST_F(OligoEditorTest, DeliveredAsIsStoredWithTheOligoAndShownAgain)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/delivered.text").toStdString();
    addOligo("1", "", "alpha", "ACGT");
    setCell(0, OligoColumn::DeliveredAs, "");
    newOligo();
    setText("EF_OligoNumber", "2");
    setText("EF_OligoName", "beta");
    popup("PopUp_Delivered_As")->setCurrentText(QStringLiteral("hydrated"));
    click("PB_SaveOligo");
    ASSERT_EQ(oligos().ListCount(), 2);
    EXPECT_EQ(cell(1, OligoColumn::DeliveredAs), "hydrated");
    editor().close();

    dialogs.files.push_back(file);
    main().runMenuHandler("File_SaveOligoListAs");
    oligolisttest::removeAllRows(list());
    dialogs.files.push_back(file);
    main().runMenuHandler("File_OpenOligoList");
    ASSERT_EQ(oligos().ListCount(), 2);

    openRow(1);
    EXPECT_EQ(popup("PopUp_Delivered_As")->currentText(), QStringLiteral("hydrated"));
    EXPECT_TRUE(unchangedMark());
    openRow(0);  // an oligo stored without it shows none
    EXPECT_EQ(popup("PopUp_Delivered_As")->currentText(), QString());

    popup("PopUp_Delivered_As")->setCurrentText(QStringLiteral("lyophilized "));
    EXPECT_FALSE(unchangedMark());
    click("PB_SaveOligo");
    EXPECT_EQ(cell(0, OligoColumn::DeliveredAs), "lyophilized ");
    EXPECT_EQ(cell(1, OligoColumn::DeliveredAs), "hydrated");
}

// Another oligo double-clicked while the form holds typing: when the form keeps
// its oligo (Cancel, Escape), the highlight goes back to that oligo, so Delete or
// a measurement acts on the oligo being edited, not on the row clicked.
TEST_F(OligoEditorTest, TheHighlightStaysWithTheOligoTheFormKeeps)
{
    using A = fw::DialogAnswer;
    struct Answer {
        const char* what;
        std::variant<A, fw::DialogKey> answer;
        int highlighted;  // the row highlighted afterwards
    };
    const Answer answers[] = {
        {"Cancel", A::Cancel, 0},
        {"Escape", fw::DialogKey::Escape, 0},
        {"Don't save", A::Alternate, 2},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        startAfresh();
        addOligo("1030", "", "alpha", "ACGTACGTAC");
        addOligo("1031", "", "beta", "GGGGCCCC");
        addOligo("1025", "", "gamma", "TTTTAAAA");
        oligos().SetListIndex(0);
        openRow(0);
        setText("EF_OligoName", "alpha_X");
        dialogs.answers = {a.answer};
        oligos().SetListIndex(2);  // the click's highlight, then the double-click
        openRow(2);
        EXPECT_EQ(oligos().ListIndex(), a.highlighted);
        EXPECT_EQ(oligos().SelCount(), 1);
        EXPECT_EQ(main().Strandwright_OligoListBox_Selected_Row(), a.highlighted);
        EXPECT_EQ(Window_Oligo::EditedRowID(), list().rowId(a.highlighted));
    }
}

}  // namespace
