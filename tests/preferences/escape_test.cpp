// Escape closes every window that has a Cancel button; where something typed is
// not saved yet, it asks first. Return never drops what was typed.
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "lists_fixture.h"
#include "preferences/window_adjust_lists.h"
#include "preferences/window_preferences.h"
#include "preferences/window_sequences.h"

namespace {

using namespace liststest;

template <class W>
std::function<fw::Window*()> opened()
{
    return [] {
        W& w = W::instance();
        w.showWindow();
        return &w;
    };
}

template <class W>
std::function<bool()> gone()
{
    return [] { return W::existing() == nullptr; };
}

TEST_F(ListsTest, EscapeCancelsEveryWindowWithACancelButton)
{
    const struct {
        const char* window;
        std::function<fw::Window*()> open;
        std::function<bool()> closed;
    } rows[] = {
        {"lists", opened<Window_AdjustLists>(), gone<Window_AdjustLists>()},
        {"sequence editor", opened<Window_Sequences>(), gone<Window_Sequences>()},
        {"preferences", opened<Window_Preferences>(), gone<Window_Preferences>()},
    };
    for (const auto& row : rows) {
        fw::Window* w = row.open();
        QTest::keyClick(w, Qt::Key_Escape, Qt::ShiftModifier);  // not the cancel key
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(row.closed()) << row.window;
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(row.closed()) << row.window;
    }
    // The sequence editor's Cancel button stores no row, and asks nothing.
    Window_Sequences& editor = Window_Sequences::instance();
    editor.showWindow();
    editor.control<QLineEdit>(QStringLiteral("EF_Name"))->setText(QStringLiteral("typed"));
    click(editor, "PB_Cancel");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window_Sequences::existing(), nullptr);
    EXPECT_EQ(sequenceList().ListCount(), 0);
}

TEST_F(ListsTest, ReturnKeepsWhatWasTypedInTheListsAndTheSequenceEditor)
{
    // The sequence editor: Return in the name field saves the row.
    Window_Sequences& editor = Window_Sequences::instance();
    editor.showWindow();
    auto* name = editor.control<QLineEdit>(QStringLiteral("EF_Name"));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("typed"));
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window_Sequences::existing(), nullptr);
    ASSERT_EQ(sequenceList().ListCount(), 1);
    EXPECT_EQ(sequenceList().Cell(0, 1), "typed");

    // The lists window: Return on the tab bar stores the edited list.
    Window_AdjustLists& lists = Window_AdjustLists::instance();
    lists.showWindow();
    field("EF_Purity")->setText(QStringLiteral("HPLC"));
    QWidget* tabs = lists.control(QStringLiteral("TabPanel1"));
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window_AdjustLists::existing(), nullptr);
    EXPECT_EQ(GP::PurityList, GP::CR() + "HPLC");
}

}  // namespace
