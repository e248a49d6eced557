// A list with unsaved changes is never replaced without the closing question.
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <deque>
#include <functional>
#include <variant>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/menus.h"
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
        ASSERT_EQ(cell(0, OligoColumn::Name), "a_X");
        ASSERT_TRUE(window().OligoListChanged());
        dialogs.shown.clear();
    }

    static constexpr const char* kClosing =
        "Do you want to save changes to your oligo list before closing?";
    static std::string opening(const char* name)
    {
        return std::string("Do you want to save changes to your oligo list before opening \"") +
               name + "\"?";
    }

    // The save questions shown with `message`, checked for the question's texts.
    int saveQuestions(const std::string& message = kClosing) const
    {
        int count = 0;
        for (const auto& shown : dialogs.shown) {
            if (shown.kind != "dialog" || shown.dialog.message != message) continue;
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

            EXPECT_EQ(saveQuestions(opening("other.text")), 1);
            EXPECT_EQ(saveQuestions(), 0);  // nothing closes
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

// Ending the program, by the main window's close box or by Quit, asks about the
// oligo editor's unsaved changes first (its Save changes the list), then about
// the list: each question once, and a Cancel keeps everything open.
TEST_F(UnsavedListTest, EndingTheProgramAsksAboutTheEditorFirstThenTheList)
{
    struct Way {
        const char* what;
        std::function<void()> end;
    };
    const Way ways[] = {
        {"close box", [] { window().windowHandle()->close(); }},
        {"Quit", [] { fw::runMenuCommand("File_Quit"); }},
    };
    struct Answers {
        const char* what;
        std::deque<std::variant<fw::DialogAnswer, fw::DialogKey>> answers;
        int listQuestions;
        bool editorOpen;
        bool mainOpen;
        bool written;
    };
    using A = fw::DialogAnswer;
    const Answers rows[] = {
        {"editor Cancel", {A::Cancel}, 0, true, true, false},
        {"editor Don't save, list Cancel", {A::Alternate, A::Cancel}, 1, false, true, false},
        {"editor Save, list Save", {A::Action, A::Action}, 1, false, false, true},
    };
    const QByteArray stored = read(db);
    for (const Way& way : ways) {
        for (const Answers& row : rows) {
            SCOPED_TRACE(std::string(way.what) + ", " + row.what);
            testsupport::destroyAllWindows();
            write("db.text", stored);
            open(db);
            window().showWindow();
            window().OligoList().setChanged(true);  // an earlier edit, not saved
            window().LB_Oligos_CellClick(0, 0, 0, 0);
            window().LB_Oligos_DoubleClick();
            Window_Oligo::instance().control<MW_EditField>("EF_OligoName")->setText("a_Y");
            dialogs.shown.clear();
            dialogs.answers = row.answers;
            way.end();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            ASSERT_FALSE(dialogs.shown.empty());
            EXPECT_EQ(dialogs.shown[0].dialog.message,
                      "Do you want to save the changes to this oligo before closing?");
            EXPECT_EQ(saveQuestions(), row.listQuestions);
            EXPECT_EQ(dialogs.shown.size(), 1u + row.listQuestions);
            EXPECT_EQ(Window_Oligo::existing() != nullptr, row.editorOpen);
            EXPECT_EQ(Window_Strandwright::existing() != nullptr, row.mainOpen);
            EXPECT_EQ(read(db), row.written ? line("1", "a_Y", "ACGT") + line("2", "b", "GGCC")
                                            : stored);
        }
    }
    fw::Window::setAppQuitting(false);
}

TEST_F(UnsavedListTest, AnImportIsAChangeThatOpenOffersToSave)
{
    dialogs.files.push_back(other);
    window().runMenuHandler("File_ImportOligoList");
    ASSERT_EQ(oligos().ListCount(), 3);
    dialogs.shown.clear();

    dialogs.answers = {fw::DialogAnswer::Cancel};
    open(other);
    EXPECT_EQ(saveQuestions(opening("other.text")), 1);
    EXPECT_EQ(oligos().ListCount(), 3);

    // Save writes the imported rows into the current database, then the open goes on.
    open(other);
    EXPECT_EQ(read(db), line("1", "a", "ACGT") + line("2", "b", "GGCC") + line("9", "x", "TTTT"));
    EXPECT_EQ(oligos().ListCount(), 1);
    EXPECT_EQ(window().windowTitle(), "other.text");
}

// A file that cannot be read is refused with its name before the question about
// the unsaved changes, which then is not asked: nothing would replace them.
TEST_F(UnsavedListTest, AFileThatCannotBeReadIsRefusedBeforeTheQuestion)
{
    editFirstOligo();
    const std::string binary = write("binary.text", QByteArray("1\t\0\tx", 5));
    const std::string folder = path("folder");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string notText = "\"binary.text\" is not a text file; the oligo list was not changed.";
    const std::string notRegular =
        "\"folder\" is not a regular file; the oligo list was not changed.";
    struct Way {
        const char* what;
        std::function<void()> replace;
        std::vector<std::string> refusals;
    };
    const Way ways[] = {
        {"File > Open of a binary file", [&] { open(binary); }, {notText}},
        {"File > Open of a folder", [&] { open(folder); }, {notRegular}},
        {"a drop of a binary file and a folder",
         [&] { window().LB_Oligos_DropObject({binary, folder}); }, {notText, notRegular}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        dialogs.shown.clear();
        dialogs.answers = {fw::DialogAnswer::Alternate};  // Don't save, were it asked
        way.replace();
        EXPECT_EQ(dialogs.messages(), way.refusals);
        EXPECT_EQ(cell(0, OligoColumn::Name), "a_X");
        EXPECT_EQ(window().windowTitle(), "db.text");
        // Nothing replaced the edit, so closing still asks about it.
        EXPECT_TRUE(window().OligoListChanged());
    }

    // Beside a file that opens, the drop asks once, with that file's name.
    dialogs.shown.clear();
    dialogs.answers = {fw::DialogAnswer::Alternate};
    window().LB_Oligos_DropObject({binary, other});
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{notText, opening("other.text")}));
    EXPECT_EQ(cell(0, OligoColumn::Number), "9");
}

TEST_F(UnsavedListTest, AListWithoutChangesIsReplacedWithoutAQuestion)
{
    dialogs.shown.clear();
    window().LB_Oligos_DropObject({other, db});
    open(other);
    EXPECT_EQ(saveQuestions(), 0);
    EXPECT_EQ(cell(0, OligoColumn::Number), "9");
}

}  // namespace
}  // namespace mainwindowtest
