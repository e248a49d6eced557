// A list with unsaved changes is never replaced without the closing question.
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <functional>
#include <variant>

#include "controls/edit_field.h"
#include "editor/window_oligo.h"
#include "framework/menus.h"
#include "menubar_resources/menubar1.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_sequences.h"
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
        return testsupport::saveQuestions(dialogs, message);
    }

    // The ways of replacing the list by `other`, each with the questions of its
    // own that it asks before any about unsaved work.
    struct ReplaceWay {
        const char* what;
        std::function<void(UnsavedListTest&)> replace;
        std::size_t asksFirst;
    };
    static std::vector<ReplaceWay> replacingWays()
    {
        return {
            {"File > Open", [](UnsavedListTest& t) { t.open(t.other); }, 0},
            {"a dropped file",
             [](UnsavedListTest& t) { window().LB_Oligos_DropObject({t.other}); }, 0},
            {"Amplify import answered Open",
             [](UnsavedListTest& t) {
                 t.dialogs.files.push_back(t.other);
                 t.dialogs.answers.push_front(fw::DialogAnswer::Action);  // Open, asked first
                 window().runMenuHandler("Import_AmplifyOligoList");
             },
             1},
        };
    }

    // The two ways of ending the program.
    struct Way {
        const char* what;
        std::function<void()> end;
    };
    static std::vector<Way> endingWays()
    {
        return {{"close box", [] { window().windowHandle()->close(); }},
                {"Quit", [] { fw::runMenuCommand("File_Quit"); }}};
    }
};

TEST_F(UnsavedListTest, EveryWayOfReplacingAnEditedListAsksToSaveItFirst)
{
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
    for (const ReplaceWay& way : replacingWays()) {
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
    for (const Way& way : endingWays()) {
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

// Every window holding unsaved work is asked about once as the program ends, in
// this order: the oligo editor, the oligo list, the sequence editor (its Save goes
// into the lists window), the lists window. A Cancel keeps that window and every
// window not asked yet open, with what they hold.
TEST_F(UnsavedListTest, EndingTheProgramAsksEveryWindowWithUnsavedWorkInTurn)
{
    const std::string questions[] = {
        "Do you want to save the changes to this oligo before closing?",
        kClosing,
        "Do you want to save the changes to this sequence before closing?",
        "Do you want to save the changes to your lists before closing?",
    };
    using A = fw::DialogAnswer;
    struct Answers {
        const char* what;
        std::deque<std::variant<A, fw::DialogKey>> answers;
        bool sequenceEditorOpen;
        bool listsOpen;
        bool saved;
    };
    const Answers rows[] = {
        {"all Save", {A::Action, A::Action, A::Action, A::Action}, false, false, true},
        {"all Don't save", {A::Alternate, A::Alternate, A::Alternate, A::Alternate}, false,
         false, false},
        {"sequence editor Cancel", {A::Alternate, A::Alternate, A::Cancel}, true, true, false},
        {"lists Cancel", {A::Alternate, A::Alternate, A::Alternate, A::Cancel}, false, true,
         false},
    };
    const QByteArray stored = read(db);
    for (const Way& way : endingWays()) {
        for (const Answers& row : rows) {
            SCOPED_TRACE(std::string(way.what) + ", " + row.what);
            testsupport::destroyAllWindows();
            GP::PurityList.clear();
            GP::prefs->root().Remove("LB_Often_used_sequences.-1");
            MenuBar1()->setItems(QStringLiteral("SequencesMenu"), {});
            write("db.text", stored);
            open(db);
            window().showWindow();
            window().OligoList().setChanged(true);
            window().LB_Oligos_CellClick(0, 0, 0, 0);
            window().LB_Oligos_DoubleClick();
            Window_Oligo::instance().control<MW_EditField>("EF_OligoName")->setText("a_Y");
            Window_AdjustLists& lists = Window_AdjustLists::instance();
            lists.showWindow();
            lists.control<MW_EditField>("EF_Purity")->setText("HPLC");
            Window_Sequences& sequence = Window_Sequences::instance();
            sequence.showWindow();
            sequence.control<QLineEdit>("EF_Name")->setText("lambda");
            dialogs.shown.clear();
            dialogs.answers = row.answers;
            way.end();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            ASSERT_EQ(dialogs.shown.size(), row.answers.size());
            for (std::size_t i = 0; i < dialogs.shown.size(); ++i)
                EXPECT_EQ(dialogs.shown[i].dialog.message, questions[i]);
            EXPECT_EQ(Window_Oligo::existing(), nullptr);
            EXPECT_EQ(Window_Sequences::existing() != nullptr, row.sequenceEditorOpen);
            EXPECT_EQ(Window_AdjustLists::existing() != nullptr, row.listsOpen);
            EXPECT_EQ(Window_Strandwright::existing() != nullptr,
                      row.sequenceEditorOpen || row.listsOpen);
            if (row.sequenceEditorOpen) {
                EXPECT_EQ(sequence.control<QLineEdit>("EF_Name")->text(), "lambda");
            }
            if (row.listsOpen) {
                EXPECT_EQ(lists.control<MW_EditField>("EF_Purity")->Text(), "HPLC");
            }
            EXPECT_EQ(read(db), row.saved ? line("1", "a_Y", "ACGT") + line("2", "b", "GGCC")
                                          : stored);
            EXPECT_EQ(GP::PurityList, row.saved ? GP::CR() + "HPLC" : "");
            std::vector<std::string> menu;
            for (QAction* item : MenuBar1()->items(QStringLiteral("SequencesMenu")))
                menu.push_back(item->text().toStdString());
            EXPECT_EQ(menu, row.saved ? std::vector<std::string>{"lambda"}
                                      : std::vector<std::string>{});
            fw::Window::setAppQuitting(false);
        }
    }
}

// A word typed into the oligo editor and not saved is asked about before any way
// of replacing the list: the editor's question first (its Save goes into the
// list), then the list's. Cancel at either keeps the list and the editor's typing;
// once the list is replaced the editor, whose oligo went with it, closes. An
// import only adds rows: the edited oligo stays, and so does the typing, unasked.
TEST_F(UnsavedListTest, ReplacingTheListAsksAboutTheOligoEditorsTypingFirst)
{
    using A = fw::DialogAnswer;
    using K = fw::DialogKey;
    struct Answers {
        const char* what;
        bool listChanged;  // the list held an unsaved change of its own (oligo 2 renamed)
        std::deque<std::variant<A, K>> answers;  // the editor's, then the list's
        bool replaced;
        bool commentInList;  // the typed comment reached the list (the editor's Save)
        bool commentInFile;
    };
    const Answers rows[] = {
        {"editor Cancel", false, {A::Cancel}, false, false, false},
        {"editor Escape", false, {K::Escape}, false, false, false},
        {"editor Don't save", false, {A::Alternate}, true, false, false},
        {"editor Save, list Save", false, {A::Action, A::Action}, true, true, true},
        {"editor Return, list Don't save", false, {K::Return, A::Alternate}, true, true, false},
        {"editor Save, list Cancel", false, {A::Action, A::Cancel}, false, true, false},
        {"changed list, editor Cancel", true, {A::Cancel}, false, false, false},
        {"changed list, editor Don't save, list Cancel", true, {A::Alternate, A::Cancel}, false,
         false, false},
        {"changed list, editor Don't save, list Don't save", true, {A::Alternate, A::Alternate},
         true, false, false},
        {"changed list, editor Save, list Save", true, {A::Action, A::Action}, true, true, true},
    };
    const std::string editorQuestion =
        "Do you want to save the changes to this oligo before another oligo list is opened?";
    const QByteArray stored = read(db);
    QPointer<Window_Oligo> editor;
    MW_EditField* comments = nullptr;
    // The list opened afresh (with a change of its own when asked), the first
    // oligo opened in the editor and a comment typed.
    const auto typeIntoEditor = [&](bool listChanged) {
        testsupport::destroyAllWindows();
        write("db.text", stored);
        open(db);
        window().showWindow();
        if (listChanged) document().writeRow(document().rowId(1), {{OligoColumn::Name, "b_X"}});
        window().LB_Oligos_CellClick(0, 0, 0, 0);
        window().LB_Oligos_DoubleClick();
        editor = Window_Oligo::existing();
        ASSERT_NE(editor, nullptr);
        comments = editor->control<MW_EditField>("EF_Comments");
        QTest::keyClicks(comments->editor(), "gel purified");
        dialogs.shown.clear();
    };
    for (const ReplaceWay& way : replacingWays()) {
        for (const Answers& row : rows) {
            SCOPED_TRACE(std::string(way.what) + ", " + row.what);
            typeIntoEditor(row.listChanged);
            ASSERT_NE(editor, nullptr);
            dialogs.answers = row.answers;
            way.replace(*this);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            // The editor's question first, then the list's when it comes.
            std::vector<std::string> asked = dialogs.messages();
            asked.erase(asked.begin(), asked.begin() + std::min<std::size_t>(way.asksFirst,
                                                                             asked.size()));
            EXPECT_EQ(saveQuestions(editorQuestion), 1);
            ASSERT_EQ(asked.size(), row.answers.size());
            EXPECT_EQ(asked[0], editorQuestion);
            if (row.answers.size() > 1) {
                EXPECT_EQ(saveQuestions(opening("other.text")), 1);
            }
            if (row.commentInFile) {
                QList<QByteArray> first = line("1", "a", "ACGT").split('\t');
                first[col(OligoColumn::Comments)] = "gel purified";
                EXPECT_EQ(read(db), first.join('\t') + line("2", row.listChanged ? "b_X" : "b",
                                                            "GGCC"));
            } else {
                EXPECT_EQ(read(db), stored);
            }
            if (row.replaced) {
                EXPECT_EQ(oligos().ListCount(), 1);
                EXPECT_EQ(window().windowTitle(), "other.text");
                EXPECT_EQ(editor, nullptr);  // its oligo went with the list
                continue;
            }
            // The list and the editor as they were, the typing too.
            ASSERT_EQ(oligos().ListCount(), 2);
            EXPECT_EQ(window().windowTitle(), "db.text");
            EXPECT_EQ(cell(0, OligoColumn::Comments), row.commentInList ? "gel purified" : "");
            EXPECT_EQ(cell(1, OligoColumn::Name), row.listChanged ? "b_X" : "b");
            EXPECT_EQ(window().OligoListChanged(), row.listChanged || row.commentInList);
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(comments->Text(), "gel purified");
            EXPECT_EQ(editor->control<QPushButton>("PB_SaveOligo")->isEnabled(),
                      !row.commentInList);  // what is not saved yet
        }
    }

    // An import: nothing asked, nothing lost; the editor's Save writes its oligo.
    for (bool listChanged : {false, true}) {
        SCOPED_TRACE(listChanged ? "File > Import, changed list" : "File > Import");
        typeIntoEditor(listChanged);
        ASSERT_NE(editor, nullptr);
        dialogs.files.push_back(other);
        window().runMenuHandler("File_ImportOligoList");
        EXPECT_TRUE(dialogs.messages().empty());
        ASSERT_EQ(oligos().ListCount(), 3);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(comments->Text(), "gel purified");
        QTest::mouseClick(editor->control<QPushButton>("PB_SaveOligo"), Qt::LeftButton);
        EXPECT_TRUE(dialogs.messages().empty());
        EXPECT_EQ(cell(0, OligoColumn::Comments), "gel purified");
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

// On quit every window that asks is brought to the front first, so the sequence
// or form its question speaks of is the one the user sees.
TEST_F(UnsavedListTest, EachWindowAskingOnQuitIsInFrontWhileItAsks)
{
    struct FrontAtAsking : fw::ScriptedDialogs {
        std::vector<std::pair<std::string, std::string>> asked;  // question, front window
        fw::DialogAnswer messageDialog(const fw::MessageDialog& d) override
        {
            fw::Window* front = fw::frontWindow();
            asked.emplace_back(d.message, front ? front->className().toStdString() : "none");
            return ScriptedDialogs::messageDialog(d);
        }
    } recorder;
    window().OligoList().setChanged(true);
    window().LB_Oligos_CellClick(0, 0, 0, 0);
    window().LB_Oligos_DoubleClick();
    Window_Oligo::instance().control<MW_EditField>("EF_OligoName")->setText("a_Y");
    Window_AdjustLists::instance().showWindow();
    Window_AdjustLists::instance().control<MW_EditField>("EF_Purity")->setText("HPLC");
    Window_Sequences::instance().showWindow();
    Window_Sequences::instance().control<QLineEdit>("EF_Name")->setText("lambda");
    window().showWindow();  // the quit comes from the main window, in front
    recorder.answers.assign(4, fw::DialogAnswer::Alternate);
    window().close();
    ASSERT_EQ(recorder.asked.size(), 4u);
    const char* askers[] = {"Window_Oligo", "Window_Strandwright", "Window_Sequences",
                            "Window_AdjustLists"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(recorder.asked[i].second, askers[i]) << recorder.asked[i].first;
}

// Typing in the lists window is never dropped unasked by a list whose values are
// merged into the pick lists: the lists window comes to the front and asks first
// (before the list's own question), Cancel keeps the list shown and the typing,
// Save takes the typing before the merge. An Amplify list is merged into no pick
// list: nothing to ask.
TEST_F(UnsavedListTest, AListMergedIntoThePickListsAsksAboutTypingInTheListsWindowFirst)
{
    QByteArray purity = "7\t\tp\tACGT";
    for (int column = 4; column < 31; ++column) purity += column == 10 ? "\tPAGE" : "\t";
    const std::string withPurity = write("purity.text", purity + "\n");
    const std::string amplify = write("amplify.text", "TTTT\t#5\n");
    // Records which window is in front at each question.
    struct Recorder : fw::ScriptedDialogs {
        std::vector<std::string> front;
        fw::DialogAnswer messageDialog(const fw::MessageDialog& d) override
        {
            fw::Window* w = fw::frontWindow();
            front.push_back(w ? w->className().toStdString() : "none");
            return ScriptedDialogs::messageDialog(d);
        }
    };
    const auto menu = [](fw::ScriptedDialogs& d, const std::string& file, const char* item) {
        d.files.push_back(file);
        window().runMenuHandler(QString::fromLatin1(item));
    };
    struct Way {
        const char* what;
        std::function<void(fw::ScriptedDialogs&)> bring;
        const char* firstNumber;  // the first row's number once the list came in
        bool merges;
    };
    const Way ways[] = {
        {"File > Open", [&](auto& d) { menu(d, withPurity, "File_OpenOligoList"); }, "7", true},
        {"File > Import", [&](auto& d) { menu(d, withPurity, "File_ImportOligoList"); }, "1",
         true},
        {"a dropped file", [&](auto&) { window().LB_Oligos_DropObject({withPurity}); }, "7",
         true},
        {"Amplify import answered Import",
         [&](auto& d) {
             d.answers.push_front(fw::DialogAnswer::Alternate);  // Import, asked first
             menu(d, amplify, "Import_AmplifyOligoList");
         },
         "1", false},
    };
    struct Answer {
        const char* what;
        fw::DialogAnswer answer;
        bool brought;  // the list came in
        bool stored;   // the typed entry is in the pick list
    };
    const Answer answers[] = {
        {"Cancel", fw::DialogAnswer::Cancel, false, false},
        {"Don't save", fw::DialogAnswer::Alternate, true, false},
        {"Save", fw::DialogAnswer::Action, true, true},
    };
    const std::string question = "Do you want to save the changes to your lists before the "
                                 "values of the oligo list are added to them?";
    for (const Way& way : ways) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(way.what) + ", " + a.what);
            GP::PurityList = "HPLC";
            open(db);
            Window_AdjustLists& lists = Window_AdjustLists::instance();
            lists.UpdateEditfieldsFromLists();
            lists.showWindow();
            auto* field = lists.control<MW_EditField>("EF_Purity");
            field->setText(QStringLiteral("HPLC\ntyped entry"));
            window().showWindow();  // the command comes from the main window
            Recorder recorder;
            recorder.answers = {a.answer};
            way.bring(recorder);

            const std::vector<std::string> messages = recorder.messages();
            const std::size_t ownQuestions = way.merges ? 0 : 1;
            ASSERT_EQ(messages.size(), ownQuestions + (way.merges ? 1 : 0));
            if (way.merges) {
                EXPECT_EQ(messages.back(), question);
                EXPECT_EQ(recorder.front.back(), "Window_AdjustLists");
            }
            const bool came = !way.merges || a.brought;
            EXPECT_EQ(cell(0, OligoColumn::Number), came ? way.firstNumber : "1");
            EXPECT_TRUE(lists.isVisible());
            const bool typingLeft = !way.merges || !a.brought || a.stored;
            EXPECT_EQ(field->Text().contains(QStringLiteral("typed entry")), typingLeft);
            EXPECT_EQ(GP::PurityList.find("typed entry") != std::string::npos, a.stored &&
                                                                                   way.merges);
            EXPECT_EQ(GP::PurityList.find("PAGE") != std::string::npos, came && way.merges);
            lists.PB_Cancel_Action();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window().OligoList().setChanged(false);
        }
    }

    // With the list changed too, the lists window asks first, then the list.
    open(db);
    Window_AdjustLists::instance().showWindow();
    Window_AdjustLists::instance().control<MW_EditField>("EF_Purity")->setText("typed");
    window().OligoList().setChanged(true);
    dialogs.shown.clear();
    dialogs.answers = {fw::DialogAnswer::Action, fw::DialogAnswer::Cancel};
    open(withPurity);
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{question, opening("purity.text")}));
    EXPECT_EQ(cell(0, OligoColumn::Number), "1");                 // the list's own Cancel
    EXPECT_NE(GP::PurityList.find("typed"), std::string::npos);  // taken before
}

}  // namespace
}  // namespace mainwindowtest
