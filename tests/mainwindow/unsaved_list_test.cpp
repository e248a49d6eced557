// A list with unsaved changes is never replaced without the closing question.
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "main_window_fixture.h"

namespace mainwindowtest {
namespace {

struct UnsavedListTest : MainWindowTest {
    std::string db;
    std::string other;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        db = write("db.text", line("1", "a", "ACGT") + line("2", "b", "GGCC"));
        other = write("other.text", line("9", "x", "TTTT"));
        open(db);
    }

    // As the user does it: the first oligo renamed in the editor and saved there.
    void editFirstOligo()
    {
        window().LB_Oligos_CellClick(0, 0, 0, 0);
        window().LB_Oligos_DoubleClick();
        Window_Oligo& editor = Window_Oligo::instance();
        editor.control<MW_EditField>("EF_OligoName")->setText("a_X");
        QTest::mouseClick(editor.control<QPushButton>("PB_SaveOligo"), Qt::LeftButton);
        editor.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(oligos().Cell(0, 2), "a_X");
        ASSERT_TRUE(window().OligoListChanged());
        dialogs.shown.clear();
    }

    // The save questions shown, checked against the closing question's texts.
    int saveQuestions() const
    {
        int count = 0;
        for (const auto& shown : dialogs.shown) {
            if (shown.kind != "dialog" ||
                shown.dialog.message !=
                    "Do you want to save changes to your oligo list before closing?")
                continue;
            EXPECT_EQ(shown.dialog.explanation, "If you don't save, your changes will be lost. ");
            EXPECT_EQ(shown.dialog.actionCaption, "Save");
            EXPECT_EQ(shown.dialog.alternateCaption, "Don't save");
            EXPECT_EQ(shown.dialog.cancelCaption, "Cancel");
            ++count;
        }
        return count;
    }
};

TEST_F(UnsavedListTest, EveryWayOfReplacingAnEditedListAsksToSaveItFirst)
{
    struct Way {
        const char* what;
        std::function<void(UnsavedListTest&)> replace;
    };
    const Way ways[] = {
        {"File > Open", [](UnsavedListTest& t) { t.open(t.other); }},
        {"a dropped file", [](UnsavedListTest& t) { window().LB_Oligos_DropObject({t.other}); }},
        {"Amplify import answered Open",
         [](UnsavedListTest& t) {
             t.dialogs.files.push_back(t.other);
             t.dialogs.answers.push_front(fw::DialogAnswer::Action);  // Open, asked first
             window().runMenuHandler("Import_AmplifyOligoList");
         }},
    };
    struct Answer {
        const char* what;
        fw::DialogAnswer answer;
        bool replaced;
        bool written;
    };
    const Answer answers[] = {
        {"Cancel", fw::DialogAnswer::Cancel, false, false},
        {"Don't save", fw::DialogAnswer::Alternate, true, false},
        {"Save", fw::DialogAnswer::Action, true, true},
    };
    const QByteArray stored = read(db);
    for (const Way& way : ways) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(way.what) + ", " + a.what);
            window().OligoList().setChanged(false);  // the last round's list goes unasked
            write("db.text", stored);
            open(db);
            editFirstOligo();
            const std::vector<std::string> edited = head(0);
            dialogs.answers = {a.answer};
            way.replace(*this);

            EXPECT_EQ(saveQuestions(), 1);
            EXPECT_EQ(read(db), a.written ? line("1", "a_X", "ACGT") + line("2", "b", "GGCC")
                                          : stored);
            if (a.replaced) {
                EXPECT_EQ(oligos().ListCount(), 1);
                EXPECT_EQ(window().windowTitle(), "other.text");
                EXPECT_FALSE(window().OligoListChanged());
            } else {  // everything as it was
                ASSERT_EQ(oligos().ListCount(), 2);
                EXPECT_EQ(head(0), edited);
                EXPECT_EQ(window().windowTitle(), "db.text");
                EXPECT_EQ(window().CurrentOligoDataBase(), QString::fromStdString(db));
                EXPECT_EQ(GP::Last_used_oligo_database, db);
                EXPECT_TRUE(window().OligoListChanged());
            }
        }
    }
}

TEST_F(UnsavedListTest, AnImportIsAChangeThatOpenOffersToSave)
{
    dialogs.files.push_back(other);
    window().runMenuHandler("File_ImportOligoList");
    ASSERT_EQ(oligos().ListCount(), 3);
    dialogs.shown.clear();

    dialogs.answers = {fw::DialogAnswer::Cancel};
    open(other);
    EXPECT_EQ(saveQuestions(), 1);
    EXPECT_EQ(oligos().ListCount(), 3);

    // Save writes the imported rows into the current database, then the open goes on.
    open(other);
    EXPECT_EQ(read(db), line("1", "a", "ACGT") + line("2", "b", "GGCC") + line("9", "x", "TTTT"));
    EXPECT_EQ(oligos().ListCount(), 1);
    EXPECT_EQ(window().windowTitle(), "other.text");
}

TEST_F(UnsavedListTest, AFileThatCannotBeReadLeavesTheChangesToSave)
{
    editFirstOligo();
    const std::string binary = write("binary.text", QByteArray("1\t\0\tx", 5));
    struct Way {
        const char* what;
        std::function<void()> replace;
    };
    const Way ways[] = {
        {"File > Open", [&] { open(binary); }},
        {"a drop of two files", [&] { window().LB_Oligos_DropObject({binary, binary}); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        dialogs.shown.clear();
        dialogs.answers = {fw::DialogAnswer::Alternate};  // Don't save, once for the drop
        way.replace();
        EXPECT_EQ(saveQuestions(), 1);
        EXPECT_EQ(oligos().Cell(0, 2), "a_X");
        // Nothing replaced the edit, so closing still asks about it.
        EXPECT_TRUE(window().OligoListChanged());
    }
}

TEST_F(UnsavedListTest, AListWithoutChangesIsReplacedWithoutAQuestion)
{
    dialogs.shown.clear();
    window().LB_Oligos_DropObject({other, db});
    open(other);
    EXPECT_EQ(saveQuestions(), 0);
    EXPECT_EQ(oligos().Cell(0, 0), "9");
}

}  // namespace
}  // namespace mainwindowtest
