// Questions about a window's unsaved typing under a real window manager: the window
// asking stands in front, right under its question, whatever window the command
// came from (the main window, the lists window).
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shown_questions_fixture.h"
#include "editor/window_oligo.h"
#include "framework/event_loop.h"
#include "framework/menus.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_sequences.h"
#include "support/x11_windows.h"

namespace checkstest {
namespace {

struct AskingInFrontTest : ShownQuestionsTest {
    // Shows `w` in front, active, and waits until the window manager has it so.
    static void toFront(fw::Window& w)
    {
        w.showWindow();
        ASSERT_TRUE(x11test::waitPlaced(&w, [&] { return w.isActiveWindow(); }));
    }

    static std::string nameOf(const QWidget* w)
    {
        const auto* window = qobject_cast<const fw::Window*>(w);
        return window ? window->className().toStdString() : "none";
    }

    // Runs `ask`, which shows a question box, and answers it with Cancel once the
    // window manager shows it with `asker` the highest of the program's windows
    // (at most the suite's deadline). Answers the window that stood highest then.
    static std::string highestWhileAsking(const std::function<void()>& ask,
                                          const fw::Window& asker)
    {
        std::string highest = "no question";
        x11test::whileAsking(ask, [&](QWidget& shown, std::int64_t waited) {
            auto& box = static_cast<QMessageBox&>(shown);
            std::vector<const QWidget*> windows;
            for (fw::Window* w : fw::openWindows()) windows.push_back(w);
            const QWidget* top = x11test::topmost(windows);
            const bool inFront = box.isActiveWindow() && x11test::notPlaced(&box).empty();
            if (!(inFront && top == &asker) && waited < x11test::kDeadlineMs) return false;
            highest = nameOf(top);
            for (QAbstractButton* b : box.buttons())
                if (box.buttonRole(b) == QMessageBox::RejectRole) b->click();
            return true;
        });
        return highest;
    }
};

TEST_F(AskingInFrontTest, TheWindowAskingAboutItsTypingIsInFrontOnEveryPath)
{
    addOligo("1030", "alpha", "ACGTACGT");
    addOligo("1025", "beta", "GGGGCCCC");
    window().OligoList().setChanged(false);
    // The lists window in front, open on two sequences.
    const auto listsInFront = []() -> Window_AdjustLists& {
        Window_AdjustLists& lists = Window_AdjustLists::instance();
        Listbox& rows = *lists.control<Listbox>("LB_Often_used_sequences");
        if (rows.ListCount() == 0) {
            rows.AddRow(std::vector<std::string>{"A1", "M13", "", "GTAAAACG", ""});
            rows.AddRow(std::vector<std::string>{"B2", "T7", "", "TAATACGA", ""});
        }
        toFront(lists);
        return lists;
    };
    const auto typeInSequenceEditor = [&] {
        listsInFront().EditSequenceRow(0);
        toFront(Window_Sequences::instance());  // the user types once it shows
        Window_Sequences::instance().control<QLineEdit>("EF_Comment")->setText("typed");
    };
    const auto oligoEditor = []() -> fw::Window& { return Window_Oligo::instance(); };
    const auto sequenceEditor = []() -> fw::Window& { return Window_Sequences::instance(); };

    struct Path {
        const char* what;
        std::function<void()> prepare;  // typing in a window, another window in front
        std::function<void()> ask;
        std::function<fw::Window&()> asker;
    };
    const Path paths[] = {
        {"the oligo editor, another oligo double-clicked in the main window",
         [] {
             window().LB_Oligos_CellClick(0, 0, 0, 0);
             window().LB_Oligos_DoubleClick();
             toFront(Window_Oligo::instance());
             Window_Oligo::instance().control<MW_EditField>("EF_OligoName")->setText("typed");
             toFront(window());
         },
         [] {
             window().LB_Oligos_CellClick(1, 0, 0, 0);
             window().LB_Oligos_DoubleClick();
         },
         oligoEditor},
        {"the sequence editor, another row double-clicked in the lists window",
         [&] {
             typeInSequenceEditor();
             listsInFront();
         },
         [] { Window_AdjustLists::instance().EditSequenceRow(1); }, sequenceEditor},
        {"the sequence editor, quit with the main window in front",
         [&] {
             typeInSequenceEditor();
             toFront(window());
         },
         [] { fw::runMenuCommand(QStringLiteral("File_Quit")); }, sequenceEditor},
    };
    toFront(window());
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        p.prepare();
        if (HasFatalFailure()) return;
        EXPECT_EQ(highestWhileAsking(p.ask, p.asker()), nameOf(&p.asker()));
        // Cancelled: the typing stayed; the next path starts with the main window alone.
        ASSERT_TRUE(window().isVisible());
        for (fw::Window* w : fw::openWindows())
            if (w != &window()) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window().OligoList().setEditLocked(false);
    }
}

}  // namespace
}  // namespace checkstest
