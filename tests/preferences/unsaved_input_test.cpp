// The sequence editor and the lists window never drop typed input unasked: Escape
// and the close box ask (Save / Don't save / Cancel), Cancel keeps everything; their
// own Cancel buttons drop it without a question.
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <deque>
#include <functional>
#include <string>
#include <variant>

#include "lists_fixture.h"
#include "preferences/window_sequences.h"

namespace {

using namespace liststest;
using A = fw::DialogAnswer;
using K = fw::DialogKey;

// Escape typed in `focus`, or the window manager's close box.
enum class Way { Escape, CloseBox };

void end(fw::Window& window, QWidget* focus, Way way)
{
    if (way == Way::Escape) {
        QTest::keyClick(focus, Qt::Key_Escape);
    } else {
        ASSERT_NE(window.windowHandle(), nullptr);
        window.windowHandle()->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Answer {
    const char* what;
    std::deque<std::variant<A, K>> answers;
    bool closed;
    bool saved;
};

const Answer kAnswers[] = {
    {"Cancel", {A::Cancel}, false, false},
    {"Escape", {K::Escape}, false, false},
    {"Don't save", {A::Alternate}, true, false},
    {"Save", {A::Action}, true, true},
    {"Return", {K::Return}, true, true},
};

class UnsavedInputTest : public ListsTest {
protected:
    // The questions shown with `message`; Save removes nothing, so Return saves.
    int questions(const std::string& message)
    {
        for (const auto& shown : dialogs.shown) {
            if (shown.dialog.message == message) {
                EXPECT_FALSE(shown.dialog.cancelIsDefault);
            }
        }
        return testsupport::saveQuestions(dialogs, message);
    }
    static constexpr const char* kSequenceQuestion =
        "Do you want to save the changes to this sequence before closing?";
    static constexpr const char* kListsQuestion =
        "Do you want to save the changes to your lists before closing?";
};

TEST_F(UnsavedInputTest, TheSequenceEditorAsksBeforeEscapeOrItsCloseBoxDropsTypedInput)
{
    for (Way way : {Way::Escape, Way::CloseBox}) {
        for (const Answer& a : kAnswers) {
            SCOPED_TRACE(std::string(way == Way::Escape ? "Escape, " : "close box, ") + a.what);
            destroyAllWindows();
            MenuBar1()->setItems(QStringLiteral("SequencesMenu"), {});
            root().Remove("LB_Often_used_sequences.-1");
            Window_AdjustLists::instance();  // hidden, as from start-up
            Window_Sequences& editor = Window_Sequences::instance();
            editor.showWindow();
            auto* name = editor.control<QLineEdit>(QStringLiteral("EF_Name"));
            QTest::keyClicks(name, "lambda");
            editor.control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))
                ->setPlainText(QStringLiteral("GGGCGGCGACCT"));
            dialogs.shown.clear();
            dialogs.answers = a.answers;
            end(editor, name, way);

            EXPECT_EQ(questions(kSequenceQuestion), 1);
            EXPECT_EQ(dialogs.shown.size(), 1u);
            ASSERT_EQ(Window_Sequences::existing() == nullptr, a.closed);
            if (!a.closed) {
                EXPECT_EQ(name->text(), "lambda");
            }
            // With the lists window not open, a saved sequence reaches the menu at once.
            EXPECT_EQ(menuTexts(), a.saved ? std::vector<std::string>{"lambda"}
                                           : std::vector<std::string>{});
        }
    }
    dialogs.shown.clear();

    // A Save that does not happen (its question about left-out characters
    // cancelled) keeps the editor open with what was typed.
    Window_Sequences& editor = Window_Sequences::instance();
    editor.showWindow();
    editor.control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))
        ->setPlainText(QStringLiteral("ACGT-N"));
    dialogs.answers = {A::Action, A::Cancel};
    end(editor, editor.control(QStringLiteral("EF_Name")), Way::CloseBox);
    ASSERT_NE(Window_Sequences::existing(), nullptr);
    EXPECT_EQ(editor.control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))->toPlainText(),
              "ACGT-N");
    EXPECT_EQ(questions(kSequenceQuestion), 1);
    dialogs.shown.clear();

    // A row opened and left as it was closes without a question.
    click(editor, "PB_Cancel");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sequenceList().AddRow(std::vector<std::string>{"A1", "M13", "", "GTAAAACG", ""});
    lists().EditSequenceRow(0);
    end(Window_Sequences::instance(), lists().control(QStringLiteral("TabPanel1")), Way::CloseBox);
    EXPECT_EQ(Window_Sequences::existing(), nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
}

// A double-click on another row of the lists window's sequences while the sequence
// editor holds typed input asks first; Cancel, or a Save not done, keeps the form
// as typed on its row. The row being edited, double-clicked again, keeps the form.
TEST_F(UnsavedInputTest, TheSequenceEditorAsksBeforeAnotherRowReplacesTypedInput)
{
    struct Row {
        const char* what;
        const char* sequence;  // typed besides the comment; nullptr: none
        std::deque<std::variant<A, K>> answers;
        bool moved;  // the form shows the other row afterwards
        bool saved;  // the typed comment reached its row
    };
    const Row rows[] = {
        {"Cancel", nullptr, {A::Cancel}, false, false},
        {"Escape", nullptr, {K::Escape}, false, false},
        {"Don't save", nullptr, {A::Alternate}, true, false},
        {"Save", nullptr, {A::Action}, true, true},
        {"Return", nullptr, {K::Return}, true, true},
        // Save names the character it would leave out, and that is cancelled.
        {"Save not done", "GTAAAACG-N", {A::Action, A::Cancel}, false, false},
    };
    const char* const question =
        "Do you want to save the changes to this sequence before another one is opened?";
    const auto doubleClick = [](int row) {
        Listbox& list = sequenceList();
        const QPoint at = list.visualRect(list.model()->index(row, 1)).center();
        QCursor::setPos(list.viewport()->mapToGlobal(at));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    };
    const auto comment = [] {
        return Window_Sequences::instance().control<QLineEdit>(QStringLiteral("EF_Comment"));
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        destroyAllWindows();
        sequenceList().AddRow(std::vector<std::string>{"A1", "M13", "", "GTAAAACG", ""});
        sequenceList().AddRow(std::vector<std::string>{"B2", "T7", "", "TAATACGA", ""});
        doubleClick(0);
        ASSERT_NE(Window_Sequences::existing(), nullptr);
        QTest::keyClicks(comment(), "typed");
        if (r.sequence) {
            Window_Sequences::instance()
                .control<QPlainTextEdit>(QStringLiteral("EF_Sequence"))
                ->setPlainText(QString::fromLatin1(r.sequence));
        }
        dialogs.shown.clear();
        dialogs.answers = r.answers;
        doubleClick(1);

        EXPECT_EQ(questions(question), 1);
        EXPECT_EQ(dialogs.shown.size(), r.answers.size());
        auto* name = Window_Sequences::instance().control<QLineEdit>(QStringLiteral("EF_Name"));
        EXPECT_EQ(name->text(), r.moved ? "T7" : "M13");
        EXPECT_EQ(comment()->text(), r.moved ? "" : "typed");
        EXPECT_EQ(sequenceList().Cell(0, 2), r.saved ? "typed" : "");
        EXPECT_EQ(sequenceList().Cell(1, 2), "");
        // The highlight is on the row the form edits, the one Delete would remove.
        EXPECT_EQ(sequenceList().ListIndex(), r.moved ? 1 : 0);
    }
    dialogs.shown.clear();

    // The row being edited, double-clicked again: no question, the typing stays.
    doubleClick(0);
    comment()->setText(QStringLiteral("again"));
    doubleClick(0);
    EXPECT_EQ(comment()->text(), "again");
    EXPECT_TRUE(dialogs.shown.empty());
    // Escape still asks about it, and Don't save closes.
    dialogs.answers = {A::Alternate};
    end(Window_Sequences::instance(), comment(), Way::Escape);
    EXPECT_EQ(questions(kSequenceQuestion), 1);
    dialogs.shown.clear();
}

TEST_F(UnsavedInputTest, TheListsWindowAsksBeforeEscapeOrItsCloseBoxDropsChangesNotTakenWithOk)
{
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<bool()> taken;  // the change reached the settings
    } changes[] = {
        {"a list typed",
         [] { QTest::keyClicks(field("EF_Purity")->editor(), "HPLC"); },
         [] { return GP::PurityList == GP::CR() + "HPLC"; }},
        {"a sequence saved from the sequence editor",
         [] {
             click(lists(), "PB_New_Sequence");
             Window_Sequences::instance().control<QLineEdit>(QStringLiteral("EF_Name"))->setText(
                 QStringLiteral("T7"));
             click(Window_Sequences::instance(), "PB_Save");
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         [] { return menuTexts() == std::vector<std::string>{"T7"}; }},
    };
    for (const auto& c : changes) {
        for (Way way : {Way::Escape, Way::CloseBox}) {
            for (const Answer& a : kAnswers) {
                SCOPED_TRACE(std::string(c.what) + (way == Way::Escape ? ", Escape, " : ", close box, ") +
                             a.what);
                destroyAllWindows();
                GP::PurityList.clear();
                MenuBar1()->setItems(QStringLiteral("SequencesMenu"), {});
                root().Remove("LB_Often_used_sequences.-1");
                lists();
                c.change();
                ASSERT_NE(Window_AdjustLists::existing(), nullptr);
                dialogs.shown.clear();
                dialogs.answers = a.answers;
                end(lists(), field("EF_Purity")->editor(), way);

                EXPECT_EQ(questions(kListsQuestion), 1);
                EXPECT_EQ(dialogs.shown.size(), 1u);
                EXPECT_EQ(Window_AdjustLists::existing() == nullptr, a.closed);
                EXPECT_EQ(c.taken(), a.saved);
                if (!a.closed) {
                    // Everything still there: Ok now takes it.
                    click(lists(), "PB_Ok");
                    EXPECT_TRUE(c.taken());
                }
            }
        }
    }
    dialogs.shown.clear();

    // Nothing changed (a row clicked, the fields refreshed from the lists), and
    // the Cancel button: no question.
    destroyAllWindows();
    sequenceList().AddRow(std::vector<std::string>{"A1", "M13", "", "GTAAAACG", ""});
    lists().StoreSequenceRows();
    QTest::mouseClick(sequenceList().viewport(), Qt::LeftButton, {},
                      sequenceList().visualRect(sequenceList().model()->index(0, 1)).center());
    GP::ScaleList = GP::CR() + "1 umol";
    lists().UpdateEditfieldsFromLists();
    end(lists(), field("EF_Purity")->editor(), Way::Escape);
    EXPECT_EQ(Window_AdjustLists::existing(), nullptr);
    field("EF_Purity")->setText(QStringLiteral("typed"));
    click(lists(), "PB_Cancel");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window_AdjustLists::existing(), nullptr);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(GP::PurityList, "");
}

}  // namespace
