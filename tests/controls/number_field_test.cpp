// Number fields driven by keys, pastes, code and arrows: what each lets in, the
// bounds messages, the clamping and the steps.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>

#include <optional>

#include "controls/little_arrows.h"
#include "controls/number_field.h"
#include "framework/default_button.h"
#include "framework/core/numbers.h"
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

TEST_F(NumberFixture, KeyFilterLetsInOnlyWhatANumberCanHold)
{
    struct Case {
        const char* keys;
        bool decimals;
        const char* expected;
    } const cases[] = {
        {"50", false, "50"},
        {"05", false, "5"},       // no zero in front
        {"5<0", false, "5"},      // not even before existing digits
        {"1.2.3", false, "123"},  // no point without AllowDecimals
        {"1.2.3", true, "1.23"},  // one point with it
        {".5", true, ".5"},
        {"-5", false, "-5"},      // a minus only into an empty field
        {"5<-", false, "5"},
        {"5-", false, "5"},
        {"12B3", false, "13"},
        {"12LL9", false, "912"},
        {"12<D", false, "2"},
        {"a x\r7", false, "7"},   // letters, space and return never
    };
    auto* f = field<NumberField>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        f->setText("");
        f->AllowDecimals = c.decimals;
        type(f->editor(), c.keys);
        EXPECT_EQ(f->Text(), c.expected);
    }
}

// The comma key types the decimal mark where the field takes one. A character the
// field cannot take is refused with a hint under the field, the text unchanged,
// so no key quietly turns the number into another ("1e9" is never 19 unseen).
TEST_F(NumberFixture, CommaIsTheDecimalMarkAndARefusedCharacterIsShown)
{
    const QString whole = QStringLiteral("Whole numbers only: digits, a minus first");
    const QString decimal = QStringLiteral("Numbers only: digits, one decimal mark, a minus first");
    struct Case {
        const char* keys;
        bool decimals;
        const char* expected;
        QString hint;  // empty: none shown
    } const cases[] = {
        {"10,5", true, "10.5", {}},
        {",5", true, ".5", {}},
        {"1,2,", true, "1.2", decimal},
        {"1.2,", true, "1.2", decimal},
        {"10,", false, "10", whole},
        {"1e", false, "1", whole},
        {"12x", false, "12", whole},
        {"0", false, "", QStringLiteral("No 0 in front of a number")},
        {"5\r", false, "5", {}},  // Return is no character to refuse
    };
    auto* f = field<NumberField>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const QString none = QStringLiteral("(no hint)");
        QToolTip::showText(QPoint(), none, f);  // in place of the last case's hint
        f->setText("");
        f->AllowDecimals = c.decimals;
        type(f->editor(), QString::fromUtf8(c.keys));
        EXPECT_EQ(f->Text(), c.expected);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), c.hint.isEmpty() ? none : c.hint);
    }
    // Typed over the whole text, "-5" is -5: the minus comes first there too.
    f->setText("20");
    QTest::keyClick(f->editor(), Qt::Key_A, Qt::ControlModifier);
    type(f->editor(), "-5");
    EXPECT_EQ(f->Text(), "-5");
    // A pasted "10,5" is a number too, read with its comma as the decimal mark.
    QGuiApplication::clipboard()->setText(QStringLiteral("10,5"));
    f->setText("");
    EXPECT_FALSE(f->EditPaste_Action());
    EXPECT_DOUBLE_EQ(NumberField::IsNumeric("10,5") ? fw::ValTyped("10,5") : 0, 10.5);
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

// An input method's committed text meets the same filter as typed keys.
TEST_F(NumberFixture, InputMethodTextIsFilteredAsKeysAre)
{
    struct Case {
        const char* start;
        const char* committed;
        bool decimals;
        const char* expected;
    } const cases[] = {
        {"", "12", false, "12"},
        {"", "1a2", false, "12"},
        {"", "abc", false, ""},
        {"", "-5", false, "-5"},
        {"5", "-", false, "5"},
        {"", "05", false, "5"},
        {"", "1.2.3", false, "123"},
        {"", "1.2.3", true, "1.23"},
        {"", "\u00BD \uFF11", false, ""},  // a fraction sign, a blank, a wide digit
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
                                         "ActOnInput 7", "TextChange", "KeyDown 9"}));
    EXPECT_DOUBLE_EQ(f->Value(), 7);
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

TEST_F(NumberFixture, OnlyNumbersArePastedWhicheverWayTheyCome)
{
    struct Case {
        const char* clipboard;
        const char* expected;
    } const cases[] = {
        {"12.5", "12.5"},  // pasted whole, though no point may be typed
        {"-3", "-3"},
        {"1e3", "1e3"},
        {"abc", ""},
        {"12abc", ""},
        {"1.2.3", ""},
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
        }
    }
    EXPECT_TRUE(f->EditPaste_Action());  // "1.2.3" is still on the clipboard: refused

    // The editor's own context menu offers Paste only for a number.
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
        EXPECT_EQ(pasteEnabled, std::optional<bool>(std::string(clip) == "42")) << clip;
    }
}

TEST_F(NumberFixture, BoundsAnswerWithAMessageAndThePreviousText)
{
    struct Case {
        const char* start;  // set by code
        const char* keys;   // typed at the end
        const char* expected;
        std::vector<std::string> messages;
        int doCalcs;  // after the start text
    } const cases[] = {
        {"5", "B", "5", {"Minimum 2"}, 1},
        {"10", "1", "10", {"Maximum 100"}, 1},
        {"10", "0", "100", {}, 1},
        // Nothing typed yet: the previous text is empty, which reads as 0 and is
        // below the minimum too; putting it back a second time is no change.
        {"", "1", "", {"Minimum 2", "Minimum 2"}, 0},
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
        dialogs.shown.clear();
        type(f->editor(), QString(">") + c.keys);
        EXPECT_EQ(f->Text(), c.expected);
        EXPECT_EQ(dialogs.messages(), c.messages);
        EXPECT_EQ(doCalc.count(), c.doCalcs);
        delete f;
    }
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

TEST_F(ArrowFixture, OutOfRangeValuesBecomeTheBoundSilently)
{
    type(f->editor(), "5B");
    EXPECT_EQ(f->Text(), "2");
    f->setText("50");
    f->select(0, 2);
    type(f->editor(), "1");
    EXPECT_EQ(f->Text(), "2");
    f->setText("250");
    EXPECT_EQ(f->Text(), "100");

    bounds(0, 0, 1);
    f->setText("");
    type(f->editor(), "5");
    EXPECT_EQ(f->Text(), "0");
    QGuiApplication::clipboard()->setText("-7");
    f->select(0, 1);
    fw::runMenuCommand("EditPaste");
    EXPECT_EQ(f->Text(), "0");
    type(f->editor(), ">B");
    EXPECT_EQ(f->Text(), "");  // empty reads as 0: inside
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
        {2, 100, 0.5f, "3", "U", "3.5"},  // fractional, though no point may be typed
        {0, 10, 2.5f, "9", "U", "10"},
        {0, 10, 0.1f, "0", "UUU", "0.3"},
        {0, 1000000, 100000, "0", "U", "100000"},  // plain digits, never "1e+05"
        {0, 10000000, 2500000, "5000000", "U", "7500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.clicks);
        bounds(c.min, c.max, c.step);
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
    EXPECT_EQ(f->Text(), "5");
    EXPECT_EQ(acts.count(), 2);  // the text set, then the clamped text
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
