// Number fields driven by keys, pastes, code and arrows: every character kept,
// the problem named, the bounds and the steps.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <cmath>
#include <optional>

#include "controls/little_arrows.h"
#include "controls/number_field.h"
#include "framework/default_button.h"
#include "field_fixture.h"

namespace {

// Keys as a short text: '<' home, '>' end, 'L' left, 'B' backspace, 'D' delete;
// anything else is typed as it stands.
void type(QWidget* w, const QString& keys)
{
    for (QChar c : keys) {
        switch (c.unicode()) {
        case '<': QTest::keyClick(w, Qt::Key_Home); break;
        case '>': QTest::keyClick(w, Qt::Key_End); break;
        case 'L': QTest::keyClick(w, Qt::Key_Left); break;
        case 'B': QTest::keyClick(w, Qt::Key_Backspace); break;
        case 'D': QTest::keyClick(w, Qt::Key_Delete); break;
        default: QTest::keyClicks(w, QString(c));
        }
    }
}

struct NumberFixture : FieldFixture {
    template <class F>
    F* field(const char* name = "EF_Number")
    {
        auto* f = place(new F, name, {10, 10, 120, 24});
        focus(f);
        return f;
    }
};

// Every typed character stays where it was typed: no key is dropped and no
// text is turned into another number. A text that is no valid value is named by
// Problem(), and Value() holds a number only while the text is a valid one.
TEST_F(NumberFixture, TypedTextStaysAsTypedAndAnInvalidOneIsNamed)
{
    struct Case {
        const char* keys;
        bool decimals;
        const char* expected;
        const char* problem;  // "" when valid or empty
        std::optional<double> value;
    };
    const std::nullopt_t none = std::nullopt;
    const Case cases[] = {
        {"50", false, "50", "", 50},
        {"05", false, "05", "", 5},
        {"5<0", false, "05", "", 5},
        {"1.2.3", false, "1.2.3", "not a number", none},
        {"1.2.3", true, "1.2.3", "not a number", none},
        {".5", true, ".5", "", 0.5},
        {"10,5", true, "10,5", "", 10.5},  // the comma is a decimal mark, kept as typed
        {"10,5", false, "10,5", "not a whole number", none},
        {"10.5", false, "10.5", "not a whole number", none},
        {"1e9", false, "1e9", "", 1e9},
        {"1e", false, "1e", "not a number", none},
        {"1e309", false, "1e309", "out of range", none},
        {"12x", false, "12x", "not a number", none},
        {"-5", false, "-5", "", -5},
        {"5<-", false, "-5", "", -5},
        {"5-", false, "5-", "not a number", none},
        {"12B3", false, "13", "", 13},
        {"12LL9", false, "912", "", 912},
        {"12<D", false, "2", "", 2},
        {"a x\r7", false, "a x7", "not a number", none},  // Return types nothing
        {"B", false, "", "", none},                       // empty: not given yet
    };
    auto* f = field<NumberField>();
    QString lastProblem;
    QObject::connect(f, &NumberField::ProblemChange,
                     [&](const QString& problem) { lastProblem = problem; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        f->AllowDecimals = c.decimals;
        f->setText("");
        type(f->editor(), QString::fromUtf8(c.keys));
        EXPECT_EQ(f->Text(), c.expected);
        EXPECT_EQ(f->Problem(), c.problem);
        EXPECT_EQ(lastProblem, c.problem);
        EXPECT_EQ(f->Value(), c.value);
    }
}

// Return, Enter and Escape pass through a number field to the window's default
// and cancel buttons, as they do through any other field, and type nothing.
TEST_F(NumberFixture, ReturnAndEscapeReachTheWindowsButtons)
{
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    window->addControl(ok, QStringLiteral("PB_OK"), {10, 60, 80, 24}, fw::LockNone,
                       fw::ControlKind::PushButton);
    window->addControl(cancel, QStringLiteral("PB_Cancel"), {100, 60, 80, 24}, fw::LockNone,
                       fw::ControlKind::PushButton);
    fw::setDefaultButton(*window, ok);
    fw::setCancelButton(*window, cancel);
    QSignalSpy oks(ok, &QPushButton::clicked), cancels(cancel, &QPushButton::clicked);
    auto* f = field<NumericField_with_Min_Max>();
    f->MaximumValue = 100;
    f->setText("12");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int oks, cancels;
    } rows[] = {
        {Qt::Key_Return, Qt::NoModifier, 1, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 2, 0},
        {Qt::Key_Escape, Qt::NoModifier, 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        QTest::keyClick(f->editor(), row.key, row.modifiers);
        EXPECT_EQ(oks.count(), row.oks);
        EXPECT_EQ(cancels.count(), row.cancels);
        EXPECT_EQ(f->Text(), "12");
    }
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

// An input method's committed text goes in as typed keys do: whole.
TEST_F(NumberFixture, InputMethodTextGoesInAsTyped)
{
    struct Case {
        const char* start;
        const char* committed;
        bool decimals;
        const char* expected;
    } const cases[] = {
        {"", "12", false, "12"},
        {"", "1a2", false, "1a2"},
        {"", "abc", false, "abc"},
        {"", "-5", false, "-5"},
        {"5", "-", false, "5-"},
        {"", "05", false, "05"},
        {"", "1.2.3", false, "1.2.3"},
        {"", "1.2.3", true, "1.2.3"},
        // a fraction sign, a blank, a wide digit
        {"", "\u00BD \uFF11", false, "\u00BD \uFF11"},
    };
    auto* f = field<NumberField>();
    QSignalSpy acts(f, &NumberField::ActOnInput);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed);
        f->AllowDecimals = c.decimals;
        f->setText(QString::fromUtf8(c.start));
        f->setSelStart(f->Length());
        QInputMethodEvent composing(QStringLiteral("x"), {});
        QApplication::sendEvent(f->editor(), &composing);
        EXPECT_EQ(f->Text(), c.start);  // nothing shows while composing
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.committed));
        QApplication::sendEvent(f->editor(), &commit);
        EXPECT_EQ(f->Text(), c.expected);
    }
    EXPECT_GT(acts.count(), 0);  // the owner hears of the changes
}

TEST_F(NumberFixture, OwnerSeesKeysAndChangesInOrderAndMayRefuse)
{
    auto* f = field<NumberField>();
    std::vector<QString> log;
    QObject::connect(f, &NumberField::ActOnInput,
                     [&] { log.push_back("ActOnInput " + f->Text()); });
    QObject::connect(f, &MW_EditField::TextChange, [&] { log.push_back("TextChange"); });
    bool refuseAll = false;
    f->setKeyDownHandler([&](const QString& key) {
        log.push_back("KeyDown " + key);
        return refuseAll;
    });
    type(f->editor(), "4x");
    f->setText("7");  // code passes no filter but still tells the owner
    refuseAll = true;
    type(f->editor(), "9");
    EXPECT_EQ(f->Text(), "7");
    EXPECT_EQ(log, (std::vector<QString>{"KeyDown 4", "ActOnInput 4", "TextChange", "KeyDown x",
                                         "ActOnInput 4x", "TextChange", "ActOnInput 7",
                                         "TextChange", "KeyDown 9"}));
    EXPECT_EQ(f->Value(), 7);
}

TEST_F(NumberFixture, CommandChordsStillCopySelectAndUndo)
{
    auto* f = field<NumberField>();
    type(f->editor(), "123");
    QTest::keyClick(f->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f->editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "123");
    type(f->editor(), "4");
    EXPECT_EQ(f->Text(), "4");
    QTest::keyClick(f->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->Text(), "123");
}

// A paste goes in as it comes, as typing does; a text that is no number is named.
TEST_F(NumberFixture, PastesGoInWhicheverWayTheyCome)
{
    struct Case {
        const char* clipboard;
        const char* expected;
        const char* problem;
    } const cases[] = {
        {"12.5", "12.5", "not a whole number"},  // pasted whole, and named
        {"-3", "-3", ""},
        {"1e3", "1e3", ""},
        {"abc", "abc", "not a number"},
        {"12abc", "12abc", "not a number"},
        {"1.2.3", "1.2.3", "not a number"},
    };
    auto* f = field<NumberField>();
    QLineEdit* line = f->lineEditor();
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> ways = {
        {"menu", [](const QString&) { fw::runMenuCommand("EditPaste"); }},
        {"shortcut",
         [line](const QString&) { QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [line](const QString&) {  // a paste key no menu item carries
             QTest::keyClick(line, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"drop",
         [line](const QString& text) {
             QMimeData mime;
             mime.setText(text);
             QDragEnterEvent enter({5, 5}, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(line, &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(line, &drop);
         }},
    };
    for (const auto& [way, paste] : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way) + ": " + c.clipboard);
            f->setText("");
            QGuiApplication::clipboard()->setText(c.clipboard);
            paste(c.clipboard);
            EXPECT_EQ(f->Text(), c.expected);
            EXPECT_EQ(f->Problem(), c.problem);
        }
    }

    // The editor's own context menu offers Paste for any text.
    for (const char* clip : {"abc", "42"}) {
        QGuiApplication::clipboard()->setText(clip);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, {5, 5},
                                    line->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(line, &menuEvent);
        std::optional<bool> pasteEnabled;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            if (a->text().startsWith("&Paste")) pasteEnabled = a->isEnabled();
        menu->close();
        EXPECT_EQ(pasteEnabled, std::optional<bool>(true)) << clip;
    }
}

// A text outside the bounds stays as typed and is named; only a valid value
// calculates, and no message box interrupts the typing.
TEST_F(NumberFixture, BoundsNameTheTextAndOnlyAValidValueCalculates)
{
    struct Case {
        const char* start;  // set by code
        const char* keys;   // typed at the end
        const char* expected;
        const char* problem;
        int doCalcs;  // after the start text
    } const cases[] = {
        {"5", "B", "", "", 0},  // empty: not given yet, nothing to calculate
        {"10", "1", "101", "above 100", 0},
        {"10", "0", "100", "", 1},
        {"", "1", "1", "below 2", 0},
        {"5", "e9", "5e9", "above 100", 0},
        {"5", ",5", "5,5", "not a whole number", 1},  // "5," on the way is 5
        {"-", "1e309", "-1e309", "out of range", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.keys);
        auto* f = new NumericField_with_Min_Max;
        f->MinimumValue = 2;
        f->MaximumValue = 100;
        place(f, "EF_Bounded");
        focus(f);
        f->setText(c.start);
        QSignalSpy doCalc(f, &NumericField_with_Min_Max::DoCalc);
        type(f->editor(), QString(">") + c.keys);
        EXPECT_EQ(f->Text(), c.expected);
        EXPECT_EQ(f->Problem(), c.problem);
        EXPECT_EQ(doCalc.count(), c.doCalcs);
        delete f;
    }
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

struct ArrowFixture : NumberFixture {
    NumericField_with_Min_Max_associated_with_LittleArrows* f = nullptr;
    MW_LittleArrows_Associated_with_EditField* arrows = nullptr;
    void SetUp() override
    {
        NumberFixture::SetUp();
        f = field<NumericField_with_Min_Max_associated_with_LittleArrows>();
        arrows = window->addControl(new MW_LittleArrows_Associated_with_EditField, "LA_Number",
                                    {132, 10, 13, 24}, fw::LockLeft | fw::LockTop,
                                    fw::ControlKind::UpDownArrows);
        f->MyLittleArrows = arrows;
        arrows->MyEditField = f;
        bounds(2, 100, 1);
    }
    void bounds(int min, int max, float step)
    {
        f->MinimumValue = min;
        f->MaximumValue = max;
        f->StepSize = step;
    }
};

// Nothing typed, pasted or set is clamped: a text outside the bounds stays and is
// named, and the field gives no number for it.
TEST_F(ArrowFixture, OutOfBoundsTextStaysAsTypedAndIsNamed)
{
    type(f->editor(), "5B");
    EXPECT_EQ(f->Text(), "");
    EXPECT_EQ(f->Problem(), "");
    f->setText("50");
    f->select(0, 2);
    type(f->editor(), "1");
    EXPECT_EQ(f->Text(), "1");
    EXPECT_EQ(f->Problem(), "below 2");
    f->setText("250");
    EXPECT_EQ(f->Text(), "250");
    EXPECT_EQ(f->Problem(), "above 100");
    EXPECT_EQ(f->Value(), std::nullopt);

    bounds(0, 0, 1);
    f->setText("");
    type(f->editor(), "5");
    EXPECT_EQ(f->Text(), "5");
    EXPECT_EQ(f->Problem(), "above 0");
    QGuiApplication::clipboard()->setText("-7");
    f->select(0, 1);
    fw::runMenuCommand("EditPaste");
    EXPECT_EQ(f->Text(), "-7");
    EXPECT_EQ(f->Problem(), "below 0");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ArrowFixture, ArrowsStepWithinTheBounds)
{
    struct Case {
        int min, max;
        float step;
        const char* start;
        const char* clicks;  // U up, D down
        const char* expected;
    } const cases[] = {
        {2, 100, 1, "100", "U", "100"},
        {2, 100, 1, "3", "D", "2"},
        {2, 100, 1, "3", "DD", "2"},
        {2, 100, 0, "7", "UD", "7"},
        {2, 100, 0.5f, "3", "U", "3.5"},  // a fractional step: decimals allowed
        {0, 10, 2.5f, "9", "U", "10"},
        {0, 10, 0.1f, "0", "UUU", "0.3"},
        {0, 1000000, 100000, "0", "U", "100000"},  // plain digits, never "1e+05"
        {0, 10000000, 2500000, "5000000", "U", "7500000"},
        {2, 100, 1, "", "U", "2"},  // nothing typed: from 0, into the bounds
        {2, 100, 1, "05", "U", "6"},
        // A text with a problem is left as typed; its hint says what is needed.
        {2, 100, 1, "250", "D", "250"},
        {2, 100, 1, "1e9", "U", "1e9"},
        {2, 100, 1, "10,5", "U", "10,5"},
        {2, 100, 1, "abc", "D", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.clicks);
        bounds(c.min, c.max, c.step);
        f->AllowDecimals = std::floor(c.step) != c.step;
        f->setText(c.start);
        for (const char* k = c.clicks; *k; ++k)
            QTest::mouseClick(*k == 'U' ? arrows->upButton() : arrows->downButton(),
                              Qt::LeftButton);
        EXPECT_EQ(f->Text(), c.expected);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ArrowFixture, AMinimumAboveTheMaximumCannotLoop)
{
    QSignalSpy acts(f, &NumberField::ActOnInput);
    bounds(10, 5, 1);
    f->setText("7");
    EXPECT_EQ(f->Text(), "7");
    EXPECT_EQ(f->Problem(), "below 10");
    EXPECT_EQ(acts.count(), 1);
    QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
    EXPECT_EQ(f->Text(), "7");
}

TEST_F(ArrowFixture, ArrowsWithoutTheirFieldReportAndChangeNothing)
{
    auto* lone = window->addControl(new MW_LittleArrows_Associated_with_EditField, "LA_Lone",
                                    {150, 10, 13, 24}, fw::LockLeft | fw::LockTop,
                                    fw::ControlKind::UpDownArrows);
    f->setText("5");
    QTest::mouseClick(lone->upButton(), Qt::LeftButton);
    QTest::mouseClick(lone->downButton(), Qt::LeftButton);
    EXPECT_EQ(
        dialogs.messages(),
        (std::vector<std::string>{
            "NilObjectException in MW_LittleArrows_associated_with_EditField.EventHandlers.Up",
            "NilObjectException in MW_LittleArrows_associated_with_EditField.EventHandlers.Down"}));
    EXPECT_EQ(f->Text(), "5");
}

}  // namespace
