// The framework's own Edit commands on the focused text widget, a control's
// handler taking precedence over them (also through the shortcut), the modal
// display and what a window stores of itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "framework/menus.h"
#include "framework/window.h"

namespace {

// The window under test holds two one-line fields and one multi-line field, so each Edit command
// is checked on both widget kinds; its title "Edit test" is what frontWindowTitle must read before
// the title is changed.
class Window_Edit : public fw::WindowClass<Window_Edit> {
public:
    QString className() const override { return QStringLiteral("Window_Edit"); }

protected:
    void Layout() override
    {
        setWindowTitle("Edit test");
        setDesignSize({300, 200});
    }
    void CreateControls() override
    {
        addControl(new QLineEdit, "EF_Line", {10, 10, 280, 22}, fw::LockLeft | fw::LockTop,
                   fw::ControlKind::EditField);
        // EF_Number gets its own paste handler in one test while EF_Line keeps the framework's
        // paste, so the two fields show both the handler's precedence and its absence.
        addControl(new QLineEdit, "EF_Number", {10, 40, 280, 22}, fw::LockLeft | fw::LockTop,
                   fw::ControlKind::EditField);
        addControl(new QPlainTextEdit, "EF_Text", {10, 70, 280, 100},
                   fw::LockLeft | fw::LockTop, fw::ControlKind::EditField);
    }
};

// A tool window that shows no menu bar of its own.
class Window_Tool : public fw::WindowClass<Window_Tool> {
public:
    QString className() const override { return QStringLiteral("Window_Tool"); }

protected:
    void Layout() override { setDesignSize({200, 100}); }
    void CreateControls() override
    {
        addControl(new QLineEdit, "EF_Tool", {10, 10, 180, 22}, fw::LockLeft | fw::LockTop,
                   fw::ControlKind::EditField);
    }
};

struct EditFixture : ::testing::Test {
    fw::MenuBar bar;
    Window_Edit* w = nullptr;

    // The bar is made the menu bar and given its Edit items before the window is created and the
    // bar installed on it; the events processed afterwards let the show take effect before a test
    // moves focus.
    void SetUp() override
    {
        fw::setMenuBar(&bar);
        bar.addMenu("EditMenu", "&Edit");
        bar.addItem("EditMenu", "EditUndo", "&Undo", "Cmd+Z");
        bar.addItem("EditMenu", "EditCut", "Cu&t", "Cmd+X");
        bar.addItem("EditMenu", "EditCopy", "&Copy", "Cmd+C");
        bar.addItem("EditMenu", "EditPaste", "&Paste", "Cmd+V");
        // Delete is the only Edit item without a shortcut, so it is reached through runMenuCommand
        // alone.
        bar.addItem("EditMenu", "EditClear", "&Delete");
        w = &Window_Edit::instance();
        bar.installOn(w);
        w->showWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (auto* open = Window_Edit::existing()) open->close();
        if (auto* open = Window_Tool::existing()) open->close();
        QApplication::processEvents();
        // The bar is a fixture member that ends with the fixture, so it is unset once the windows
        // are closed.
        fw::setMenuBar(nullptr);
    }

    // The enabled states of Undo, Cut, Copy, Paste and Delete after a menu update.
    std::string enabled()
    {
        // The bar is updated first so the flags follow the current focus, selection and clipboard;
        // for example "01111" means Undo is off and Cut, Copy, Paste and Delete are on.
        bar.update();
        std::string flags;
        for (const char* item : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"})
            flags += fw::menuItem(item)->isEnabled() ? '1' : '0';
        return flags;
    }
};

// Both kinds of text widget, selecting "TTA" in "GATTACA".
void selectMiddle(QWidget* field)
{
    // In both branches the selection runs from position 2 to position 5, that is, three
    // characters: a start and a length for the line edit, an anchor and a moved end for the
    // plain-text edit.
    if (auto* e = qobject_cast<QLineEdit*>(field)) {
        e->setText("GATTACA");
        e->setSelection(2, 3);
    } else {
        auto* t = static_cast<QPlainTextEdit*>(field);
        t->setPlainText("GATTACA");
        QTextCursor c = t->textCursor();
        c.setPosition(2);
        c.setPosition(5, QTextCursor::KeepAnchor);
        t->setTextCursor(c);
    }
}

QString textOf(QWidget* field)
{
    if (auto* e = qobject_cast<QLineEdit*>(field)) return e->text();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

void setReadOnly(QWidget* field, bool readOnly)
{
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->setReadOnly(readOnly);
    else static_cast<QPlainTextEdit*>(field)->setReadOnly(readOnly);
}

TEST_F(EditFixture, BuiltInEditCommandsActOnTheFocusedTextWidget)
{
    for (const char* name : {"EF_Line", "EF_Text"}) {
        SCOPED_TRACE(name);
        QWidget* field = w->control(name);
        field->setFocus();
        // The clipboard is given text before the states are read, so Paste is expected on.
        QApplication::clipboard()->setText("CC");
        selectMiddle(field);
        EXPECT_EQ(enabled(), "01111");  // setting the text leaves nothing to undo

        EXPECT_TRUE(fw::runMenuCommand("EditCopy"));
        EXPECT_EQ(QApplication::clipboard()->text(), "TTA");
        EXPECT_TRUE(fw::runMenuCommand("EditClear"));
        // Deleting "TTA" from "GATTACA" leaves "GA" followed by "CA".
        EXPECT_EQ(textOf(field), "GACA");
        EXPECT_EQ(enabled(), "10010");  // nothing selected: no Cut, Copy or Delete
        EXPECT_TRUE(fw::runMenuCommand("EditUndo"));
        EXPECT_EQ(textOf(field), "GATTACA");

        selectMiddle(field);
        QApplication::clipboard()->setText("CC");
        EXPECT_TRUE(fw::runMenuCommand("EditPaste"));
        // Pasting "CC" over the selected "TTA" gives "GA" + "CC" + "CA".
        EXPECT_EQ(textOf(field), "GACCCA");
        selectMiddle(field);
        EXPECT_TRUE(fw::runMenuCommand("EditCut"));
        EXPECT_EQ(textOf(field), "GACA");
        EXPECT_EQ(QApplication::clipboard()->text(), "TTA");

        selectMiddle(field);
        setReadOnly(field, true);
        // Once the field is read-only, Delete reports false and leaves the text unchanged.
        EXPECT_EQ(enabled(), "00100");  // a read-only field only copies
        EXPECT_FALSE(fw::runMenuCommand("EditClear"));
        EXPECT_EQ(textOf(field), "GATTACA");
        setReadOnly(field, false);
    }
}

TEST_F(EditFixture, ControlsPasteHandlerComesFirstAlsoThroughItsShortcut)
{
    auto* number = w->control<QLineEdit>("EF_Number");
    int asked = 0;
    // Only a number reaches the framework's paste.
    fw::addControlMenuHandler(number, "EditPaste", [&] {
        ++asked;
        bool numeric = false;
        QApplication::clipboard()->text().toDouble(&numeric);
        return !numeric;
    });
    number->setFocus();
    QApplication::processEvents();

    QApplication::clipboard()->setText("GATC");
    // Here the shortcut is used rather than runMenuCommand, to show that the key path reaches the
    // control's handler too; `asked` counts each time it does.
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(number->text(), "");
    QApplication::clipboard()->setText("12.5");
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(number->text(), "12.5");

    // A field without a handler of its own pastes anything.
    auto* line = w->control<QLineEdit>("EF_Line");
    line->setFocus();
    QApplication::clipboard()->setText("GATC");
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line->text(), "GATC");
    // `asked` stays at 2, because EF_Line has no handler of its own.
    EXPECT_EQ(asked, 2);
}

TEST_F(EditFixture, ShortcutsWorkInAWindowWithoutAMenuBar)
{
    int closed = 0;
    bar.addMenu("FileMenu", "&File");
    // Window_Tool has no menu bar, yet its Cmd+W still has to reach this application handler.
    bar.addItem("FileMenu", "File_Close", "Close", "Cmd+W");
    fw::addApplicationMenuHandler("File_Close", [&] {
        ++closed;
        return true;
    });
    Window_Tool& tool = Window_Tool::instance();
    tool.showWindow();
    tool.activateWindow();
    tool.control("EF_Tool")->setFocus();
    QApplication::processEvents();
    // Without Window_Tool in front, the key click would not test that window, so the test stops
    // here.
    ASSERT_EQ(fw::frontWindow(), &tool);
    QTest::keyClick(tool.control("EF_Tool"), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(closed, 1);
    fw::addApplicationMenuHandler("File_Close", [] { return false; });  // `closed` goes now
}

TEST_F(EditFixture, AModalDisplayEndsWhenTheWindowIsHiddenOrClosed)
{
    // A zero-delay timer fires once showModal's display is running; hiding the window ends it, and
    // the window still exists afterwards.
    QTimer::singleShot(0, w, [this] { w->hide(); });
    w->showModal();  // returns: the test goes on
    EXPECT_FALSE(w->isModalShowing());
    EXPECT_EQ(Window_Edit::existing(), w);

    // Closing, unlike hiding, also ends the instance, so existing() reads null afterwards.
    QTimer::singleShot(0, w, [this] { w->close(); });
    w->showModal();
    EXPECT_EQ(Window_Edit::existing(), nullptr);
}

TEST_F(EditFixture, AWindowStoresAndTakesBackItsTitleAndBounds)
{
    EXPECT_EQ(fw::frontWindowTitle(), "Edit test");
    EXPECT_GE(fw::windowCount(), 1);
    // The fields are title, left, top, width and height; the events processed next let the move
    // and resize apply before they are read back.
    w->setWindowGeometry({"Oligo list.txt", 120, 140, 350, 260});
    QApplication::processEvents();
    const fw::WindowGeometry g = w->windowGeometry();
    EXPECT_EQ(g.title, "Oligo list.txt");
    EXPECT_EQ(QRect(g.left, g.top, g.width, g.height), QRect(120, 140, 350, 260));
    EXPECT_EQ(fw::frontWindowTitle(), "Oligo list.txt");
    const int before = fw::windowCount();
    w->close();
    EXPECT_EQ(fw::windowCount(), before - 1);
}

}  // namespace
