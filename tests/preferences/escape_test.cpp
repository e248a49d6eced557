// Escape closes every window that has a Cancel button; where something typed is
// not saved yet, it asks first. Return never drops what was typed, and stores no
// empty sequence.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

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

// "new" pressed by Return opens an empty sequence form; Save on it with nothing in
// it (nothing typed, or typed and taken out again), by Return or a click, adds
// nothing and closes it, as Escape does.
TEST_F(ListsTest, SaveOnAnEmptyNewSequenceFormAddsNothing)
{
    using Save = std::function<void(Window_Sequences&)>;
    const Save returnKey = [](Window_Sequences& e) {
        QTest::keyClick(e.windowHandle(), Qt::Key_Return);
    };
    const struct {
        const char* how;
        bool typedAndTakenOut;
        Save save;
    } ways[] = {
        {"Return as it opens", false, returnKey},
        {"Return, a name typed and taken out", true, returnKey},
        {"Save clicked", false, [](Window_Sequences& e) { click(e, "PB_Save"); }},
    };
    const auto toFront = [](fw::Window& w) {
        w.showWindow();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w, 10000);
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Window_AdjustLists& l = lists();
        auto* tabs = l.control<QTabWidget>(QStringLiteral("TabPanel1"));
        auto* add = l.control<QPushButton>(QStringLiteral("PB_New_Sequence"));
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(add)) tabs->setCurrentIndex(i);
        ASSERT_TRUE(toFront(l));
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(l.windowHandle(), Qt::Key_Return);
        Window_Sequences* editor = Window_Sequences::existing();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(toFront(*editor));
        ASSERT_EQ(QApplication::focusWidget(), editor->control(QStringLiteral("EF_Accession")));
        if (way.typedAndTakenOut) {
            auto* name = editor->control<QLineEdit>(QStringLiteral("EF_Name"));
            name->setFocus();
            QTest::keyClick(editor->windowHandle(), Qt::Key_A);
            QTest::keyClick(editor->windowHandle(), Qt::Key_Backspace);
        }
        way.save(*editor);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Window_Sequences::existing(), nullptr);
        EXPECT_EQ(sequenceList().ListCount(), 0);
    }
}

}  // namespace
