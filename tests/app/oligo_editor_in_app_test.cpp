// The oligo editor in the running program: made hidden at start-up, before any
// list was opened, and following the text sizes the preferences offer.
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "controls/edit_field.h"
#include "controls/oligo_listbox.h"
#include "editor/window_oligo.h"
#include "framework/menus.h"
#include "mainwindow/window_strandwright.h"
#include "preferences/preferences_fonts.h"
#include "preferences/window_preferences.h"
#include "settings/fonts.h"
#include "settings/localization.h"
#include "support/window_fit.h"

namespace {

struct OligoEditorInApp : apptest::LaunchedApp {
    QTemporaryDir dir;

    // Opens a list file of these lines through File > Open.
    void openList(const QByteArray& lines)
    {
        const QString file = dir.filePath(QStringLiteral("list.text"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
        f.close();
        dialogs.files.push_back(file.toStdString());
        main->runMenuHandler(QStringLiteral("File_OpenOligoList"));
    }
    // A double-click on a row of the main window's list.
    void editRow(int row)
    {
        main->LB_Oligos_CellClick(row, 0, 0, 0);
        main->LB_Oligos_DoubleClick();
    }
    static Window_Oligo& editor() { return *Window_Oligo::existing(); }
    static QStringList rows(const char* popup)
    {
        auto* p = editor().control<QComboBox>(QString::fromLatin1(popup));
        QStringList items;
        for (int i = 0; i < p->count(); ++i) items << p->itemText(i);
        return items;
    }
};

// A database line: number, quality, name, sequence, who ordered it and its institute.
QByteArray line(const char* number, const char* orderedBy, const char* institute)
{
    QByteArray l = QByteArray(number) + "\t\tname " + number + "\tACGTACGT\t" + orderedBy +
                   "\t" + institute;
    for (int field = 7; field <= 31; ++field) l += "\t";
    return l + "\n";
}

TEST_F(OligoEditorInApp, ItsFirstOpeningOffersTheValuesAListJustMergedIntoThePickLists)
{
    ASSERT_NE(Window_Oligo::existing(), nullptr) << "start-up makes the editor, hidden";
    openList(line("1", "Ines Valdrop", "Institut Nord") + line("2", "Oskar Brannholm", "") +
             line("3", "Ines Valdrop", "Lab Sud"));
    ASSERT_EQ(main->OligoList().rowCount(), 3);

    editRow(1);
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().control<QComboBox>("PopUp_OrderedBy")->currentText(),
              QStringLiteral("Oskar Brannholm"));
    for (const char* name : {"Ines Valdrop", "Oskar Brannholm"})
        EXPECT_TRUE(rows("PopUp_OrderedBy").contains(QString::fromUtf8(name))) << name;
    for (const char* name : {"Institut Nord", "Lab Sud"})
        EXPECT_TRUE(rows("PopUp_Institute").contains(QString::fromUtf8(name))) << name;
    // Each name once, and the form unchanged by the filling.
    EXPECT_EQ(rows("PopUp_OrderedBy").count(QStringLiteral("Ines Valdrop")), 1);
    EXPECT_FALSE(editor().control<QPushButton>("PB_SaveOligo")->isEnabled());
}

TEST_F(OligoEditorInApp, ANewOligoAfterAnOligoClosedWithEscapeOffersClose)
{
    openList(line("1", "", "") + line("2", "", ""));
    ASSERT_EQ(main->OligoList().rowCount(), 2);
    editRow(0);
    ASSERT_TRUE(editor().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor(), 10000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(apptest::waitFor([] { return !Window_Oligo::existing(); }));
    main->activateWindow();  // as the window manager does when the editor goes
    ASSERT_TRUE(QTest::qWaitForWindowActive(main, 10000));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(apptest::waitFor([] {
        return Window_Oligo::existing() && Window_Oligo::existing()->isVisible();
    }));
    EXPECT_TRUE(editor().control<MW_EditField>("EF_OligoNumber")->Text().isEmpty());
    EXPECT_EQ(editor().control<QPushButton>("PB_Close")->text(),
              Localization::kPB_Close_Caption());
    EXPECT_FALSE(editor().control<QPushButton>("PB_SaveOligo")->isEnabled());
}

// The labels of the line of values derived from the sequence, with their headings.
const char* const kDerivedLine[] = {
    "ST_SequenceInfo", "ST_Length", "ST_LengthOfOligo", "ST2", "ST_Percent_GC",
    "ST_ExtCoeff", "ST_Extinction_Coefficient", "ST_MW", "ST_MW_of_NakedDNA",
};

// What hides a part of a derived value: a text wider or taller than its label, a
// label over another, a label outside its group.
std::vector<std::string> derivedValueProblems(Window_Oligo& w)
{
    std::vector<std::string> problems;
    std::vector<QLabel*> labels;
    for (const char* name : kDerivedLine) labels.push_back(w.control<QLabel>(name));
    labels.push_back(w.control<QLabel>("ST_Percent_FullLenght_Oligos"));
    for (QLabel* l : labels) {
        const QFontMetrics metrics(l->font());
        const QRect box = l->contentsRect();
        const std::string name = l->objectName().toStdString();
        if (metrics.horizontalAdvance(l->text()) > box.width() ||
            metrics.height() > box.height())
            problems.push_back(name + " cuts \"" + l->text().toStdString() + "\"");
        if (!l->parentWidget()->contentsRect().contains(l->geometry()))
            problems.push_back(name + " reaches outside its group");
        for (QLabel* other : labels)
            if (other < l && other->parentWidget() == l->parentWidget() &&
                other->geometry().intersects(l->geometry()))
                problems.push_back(name + " overlaps " + other->objectName().toStdString());
    }
    for (const std::string& p : testsupport::fitProblems(&w)) problems.push_back(p);
    return problems;
}

TEST_F(OligoEditorInApp, ALongOligosDerivedValuesShowWholeAtEveryOfferedTextSize)
{
    // The sizes the preferences' pop-ups offer, after the sizes of the first run.
    QStringList sizes{QString()};
    auto* offered = Window_Preferences::instance().control<QComboBox>(
        QString::fromLatin1(PreferencesFontKinds()[0].sizePopup));
    for (int i = 0; i < offered->count(); ++i) sizes << offered->itemText(i);
    ASSERT_GE(sizes.size(), 2);

    // 10,000 bases: the largest length, weight and extinction coefficient.
    const QString sequences[] = {QString("GATTACAGCC").repeated(1000), QString(10000, 'G'),
                                 QString(10000, 'A')};
    main->PB_New_Oligo_Action();
    Window_Oligo& w = editor();
    w.control<MW_EditField>("EF_Coupling_Efficiency")->setText(QStringLiteral("100"));
    for (const QString& size : sizes) {
        if (!size.isEmpty())
            for (const Global_Methods::FontKind& k : Global_Methods::kFontKinds)
                Global_Methods::SetAllTextFontSize(k.kind, size.toStdString());
        for (const QString& sequence : sequences) {
            w.control<MW_EditField>("EF_OligoSequence")->setText(sequence);
            QApplication::processEvents();
            ASSERT_EQ(w.control<QLabel>("ST_LengthOfOligo")->text(), "10000 bases");
            const std::string at = "size " + (size.isEmpty() ? "first run" : size.toStdString()) +
                                   ", " + sequence.left(10).toStdString() + "...";
            if (const QByteArray shots = qgetenv("SW_FIT_SHOTS"); !shots.isEmpty())
                w.grab().save(QString::fromUtf8(shots) + "/editor-" +
                              (size.isEmpty() ? "first" : size) + "-" + sequence.left(4) +
                              ".png");
            for (const std::string& p : derivedValueProblems(w)) ADD_FAILURE() << at << ": " << p;
        }
    }
}

}  // namespace
