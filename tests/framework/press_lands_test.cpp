// A press lands where it was aimed, in a window of two fields and a row of
// buttons: a button that disables itself gives the keyboard back to where the
// user was, never to the next button, and one disabled only while its work runs
// keeps it; Return and Enter press the focused button, and in a field the
// window's default button; one button at a time is drawn as the default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "framework/default_button.h"
#include "framework/focus_stays.h"
#include "framework/window.h"

namespace {

class Window_Form : public fw::WindowClass<Window_Form> {
public:
    QString className() const override { return QStringLiteral("Window_Form"); }
    int saved = 0;
    int savedAsNew = 0;
    int defaulted = 0;
    int worked = 0;
    std::optional<fw::CommandAtWork> working;  // PB_Work's work, until the test ends it

    QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }

protected:
    void Layout() override { setDesignSize({400, 120}); }
    void CreateControls() override
    {
        for (const auto& [name, top] : {std::pair{"EF_First", 10}, std::pair{"EF_Second", 40}})
            addControl(new QLineEdit, name, {10, top, 380, 22}, fw::LockNone,
                       fw::ControlKind::EditField);
        const auto make = [this](const char* name, int left, std::function<void()> action) {
            auto* b = addControl(new QPushButton(name), name, {left, 80, 90, 22}, fw::LockNone,
                                 fw::ControlKind::PushButton);
            connect(b, &QPushButton::clicked, this, std::move(action));
            return b;
        };
        // Save, as the oligo editor's: nothing more to save until the next change.
        QPushButton* save = make("PB_Save", 10, [this] {
            ++saved;
            button("PB_Save")->setEnabled(false);
        });
        make("PB_SaveAsNew", 110, [this] { ++savedAsNew; });
        fw::setDefaultButton(*this, make("PB_Default", 210, [this] { ++defaulted; }));
        // A command disabled only while its work runs, as a check's.
        make("PB_Work", 310, [this] {
            ++worked;
            working.emplace(button("PB_Work"));
        });
        for (const char* name : {"EF_First", "EF_Second"})
            connect(control<QLineEdit>(name), &QLineEdit::textEdited, save,
                    [save] { save->setEnabled(true); });
    }
};

struct PressLandsTest : ::testing::Test {
    Window_Form& w = Window_Form::instance();

    void SetUp() override
    {
        w.showWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    }
    void TearDown() override
    {
        if (Window_Form::existing()) w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // As the keyboard sends a key: to the window, which hands it to the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(w.windowHandle(), key, modifiers);
    }
};

// The user typed in a field and went to Save; Save disables itself as it saves:
// the keyboard is back in the field typed in (not one Tab only passed), so a
// second press adds nothing, however Save was pressed and whatever else was
// disabled with it.
TEST_F(PressLandsTest, AButtonThatDisablesItselfHandsTheKeyboardBackToWhereTheUserWas)
{
    const struct {
        const char* press;
        const char* typedIn;
        std::function<void(PressLandsTest&)> save;
        bool fieldDisabledToo;
        const char* focusAfter;
    } cases[] = {
        {"Space", "EF_Second", [](PressLandsTest& t) { t.key(Qt::Key_Space); }, false,
         "EF_Second"},
        {"Return", "EF_Second", [](PressLandsTest& t) { t.key(Qt::Key_Return); }, false,
         "EF_Second"},
        {"a click", "EF_Second",
         [](PressLandsTest& t) { QTest::mouseClick(t.w.button("PB_Save"), Qt::LeftButton); },
         false, "EF_Second"},
        {"Space, Tab passed the second field", "EF_First",
         [](PressLandsTest& t) { t.key(Qt::Key_Space); }, false, "EF_First"},
        // Where the user was can no longer be typed in: the next field, never a button.
        {"Space, the field disabled with Save", "EF_Second",
         [](PressLandsTest& t) { t.key(Qt::Key_Space); }, true, "EF_First"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        w.saved = w.savedAsNew = 0;
        w.field("EF_Second")->setEnabled(true);
        w.field(c.typedIn)->setFocus();
        key(Qt::Key_A);
        for (int tab = 0; tab < 3 && QApplication::focusWidget() != w.button("PB_Save"); ++tab)
            key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.button("PB_Save"));
        if (c.fieldDisabledToo)
            QObject::connect(w.button("PB_Save"), &QPushButton::clicked, w.field("EF_Second"),
                    [&] { w.field("EF_Second")->setEnabled(false); },
                    Qt::SingleShotConnection);
        c.save(*this);
        EXPECT_EQ(w.saved, 1);
        EXPECT_EQ(QApplication::focusWidget(), w.field(c.focusAfter));
        key(Qt::Key_Space);
        key(Qt::Key_Return);
        EXPECT_EQ(w.saved, 1);
        EXPECT_EQ(w.savedAsNew, 0);
    }
}

// A window not in front when its focused button is disabled (Save answered a
// question of its own first): Qt moves its focus on silently; it comes back to
// the field typed in.
TEST_F(PressLandsTest, AButtonDisabledWhileItsWindowIsBehindHandsTheKeyboardBackAsWell)
{
    w.field("EF_Second")->setFocus();
    key(Qt::Key_A);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.button("PB_Save"));
    QLineEdit question;
    question.show();
    QApplication::setActiveWindow(&question);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question, 10000));
    w.button("PB_Save")->setEnabled(false);
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    EXPECT_EQ(QApplication::focusWidget(), w.field("EF_Second"));
}

// A command disabled while its work runs keeps the keyboard: what is typed
// meanwhile edits no field and presses nothing, and once the work has ended the
// keyboard is back on the command, so a second Return runs it again; unless the
// user went to a field meanwhile, where it stays.
TEST_F(PressLandsTest, ACommandAtWorkKeepsTheKeyboardUntilItsWorkEnds)
{
    for (const bool movedMeanwhile : {false, true}) {
        SCOPED_TRACE(movedMeanwhile ? "the user went to a field meanwhile" : "left alone");
        w.worked = w.saved = w.savedAsNew = w.defaulted = 0;
        w.field("EF_First")->clear();
        w.field("EF_Second")->clear();
        w.field("EF_Second")->setFocus();
        key(Qt::Key_A);
        w.button("PB_Work")->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        ASSERT_EQ(w.worked, 1);
        ASSERT_FALSE(w.button("PB_Work")->isEnabled());
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_B, Qt::Key_Enter})
            key(k);
        EXPECT_EQ(w.field("EF_First")->text(), "");
        EXPECT_EQ(w.field("EF_Second")->text(), "a");
        EXPECT_EQ(w.saved + w.savedAsNew + w.defaulted, 0);
        if (movedMeanwhile) w.field("EF_First")->setFocus(Qt::MouseFocusReason);
        w.working.reset();
        ASSERT_TRUE(w.button("PB_Work")->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(),
                  movedMeanwhile ? w.control("EF_First") : w.control("PB_Work"));
        if (movedMeanwhile) continue;
        key(Qt::Key_Return);
        EXPECT_EQ(w.worked, 2);
        w.working.reset();
    }
}

// Return and Enter press the focused button, as Space does; in a field they press
// the window's default button.
TEST_F(PressLandsTest, ReturnAndEnterPressTheFocusedButtonAndInAFieldTheDefaultOne)
{
    w.button("PB_Save")->setEnabled(true);
    const struct {
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int saved, savedAsNew, defaulted;
    } cases[] = {
        {"PB_Save", Qt::Key_Return, {}, 1, 0, 0},
        {"PB_SaveAsNew", Qt::Key_Return, {}, 0, 1, 0},
        {"PB_SaveAsNew", Qt::Key_Enter, Qt::KeypadModifier, 0, 1, 0},
        {"PB_Default", Qt::Key_Return, {}, 0, 0, 1},
        {"EF_First", Qt::Key_Return, {}, 0, 0, 1},
        {"EF_Second", Qt::Key_Enter, Qt::KeypadModifier, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.key == Qt::Key_Return ? ", Return" : ", Enter"));
        w.saved = w.savedAsNew = w.defaulted = 0;
        w.button("PB_Save")->setEnabled(true);
        w.control(c.focus)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w.control(c.focus));
        key(c.key, c.modifiers);
        EXPECT_EQ(w.saved, c.saved);
        EXPECT_EQ(w.savedAsNew, c.savedAsNew);
        EXPECT_EQ(w.defaulted, c.defaulted);
    }
}

// One button at a time is drawn as the default, as in a dialog: the focused push
// button while one has the focus, the window's default otherwise, also after the
// window was behind another.
TEST_F(PressLandsTest, OneButtonAtATimeIsDrawnAsTheDefault)
{
    w.button("PB_Save")->setEnabled(true);
    const auto marked = [this] {
        std::set<std::string> names;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->isDefault()) names.insert(b->objectName().toStdString());
        return names;
    };
    const std::pair<const char*, const char*> moves[] = {
        {"EF_First", "PB_Default"},   {"PB_Save", "PB_Save"},
        {"PB_SaveAsNew", "PB_SaveAsNew"}, {"PB_Default", "PB_Default"},
        {"PB_Work", "PB_Work"},       {"EF_Second", "PB_Default"},
        {"PB_SaveAsNew", "PB_SaveAsNew"}, {"PB_Default", "PB_Default"},
    };
    for (const auto& [focus, mark] : moves) {
        w.control(focus)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w.control(focus));
        EXPECT_EQ(marked(), std::set<std::string>{mark}) << "the focus on " << focus;
    }
    // Behind another window the focused button gives the mark back, and takes it
    // again as the window comes to the front.
    w.button("PB_SaveAsNew")->setFocus(Qt::TabFocusReason);
    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 10000));
    EXPECT_EQ(marked(), std::set<std::string>{"PB_Default"}) << "behind another window";
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    EXPECT_EQ(marked(), std::set<std::string>{"PB_SaveAsNew"}) << "in front again";
    // Return in a field presses the default whatever had the mark before.
    w.field("EF_First")->setFocus(Qt::TabFocusReason);
    w.defaulted = 0;
    key(Qt::Key_Return);
    EXPECT_EQ(w.defaulted, 1);
}

}  // namespace
