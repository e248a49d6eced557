#include "controls/number_field.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QToolTip>

#include <charconv>

#include "framework/convert.h"
#include "framework/core/dialogs.h"
#include "framework/core/numbers.h"
#include "framework/menus.h"
#include "settings/module_errors.h"

namespace {

bool isEditingKey(QChar c)
{
    switch (c.unicode()) {
    case 8:    // backspace
    case 127:  // forward delete
    case 1:    // home
    case 4:    // end
    case 28:   // left, right, up, down
    case 29:
    case 30:
    case 31:
    case 9:    // tab
        return true;
    default: return false;
    }
}

// Return, Enter and Escape are the window's: they go on to its default and cancel
// buttons, and a number field has nothing to do with them.
bool isWindowKey(QChar c) { return c.unicode() == 13 || c.unicode() == 3 || c.unicode() == 27; }

double valOf(const QString& text) { return fw::ValTyped(fw::fromQt(text)); }

// A stepped value as text: the shortest plain digits that read back as the same
// float ("100000", "0.3"), never the exponent form the field's keys cannot type.
QString floatText(float value)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    return QString::fromLatin1(buf, end - buf);
}

}  // namespace

// ---- NumberField ---------------------------------------------------------------

NumberField::NumberField(QWidget* parent) : MW_EditField(Kind::SingleLine, parent)
{
    fw::addControlMenuHandler(this, "EditPaste", [this] { return EditPaste_Action(); });
}

double NumberField::Value() const { return valOf(Text()); }

bool NumberField::IsDecimalSet() const { return Text().contains(QLatin1Char('.')); }

bool NumberField::IsNumeric(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+[.,]?\d*|[.,]\d+)([eE][+-]?\d+)?\s*$)"));
    return number.match(text).hasMatch();
}

bool NumberField::acceptsPaste(const QString& text) const
{
    return text.isEmpty() || IsNumeric(text);
}

bool NumberField::EditPaste_Action() { return !acceptsPaste(QGuiApplication::clipboard()->text()); }

bool NumberField::Event_KeyDown(const QString& key)
{
    const QChar c = key.size() == 1 ? key.front() : QChar();
    // A decimal mark: the point, or the comma, which many keyboards put there.
    const bool decimalMark = c == QLatin1Char('.') || c == QLatin1Char(',');
    bool refuse = true;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) refuse = false;
    if (AllowDecimals && decimalMark && !IsDecimalSet()) refuse = false;
    // A minus only where it comes first: into an empty field, or over all its text.
    if (c == QLatin1Char('-') && (Text().isEmpty() || SelLength() == Length())) refuse = false;
    if (isEditingKey(c) || isWindowKey(c)) refuse = false;
    const bool ownerRefuses = onKeyDown(key);
    // No zero in front of the number, not even into an empty field.
    const bool leadingZero = SelStart() == 0 && c == QLatin1Char('0');
    if (ownerRefuses) return true;
    if (refuse || leadingZero) {
        // A typed character the field cannot take is refused where the user sees
        // it, so the keys that follow never make another number unnoticed ("1e9"
        // is not quietly 19). Other keys go by without a word.
        if (c.isPrint()) RefuseVisibly(leadingZero ? QStringLiteral("No 0 in front of a number")
                                                   : InputHint());
        return true;
    }
    if (c == QLatin1Char(',')) {
        setSelText(QStringLiteral("."));  // the comma key types the field's decimal mark
        return true;
    }
    return false;
}

QString NumberField::InputHint() const
{
    return AllowDecimals ? QStringLiteral("Numbers only: digits, one decimal mark, a minus first")
                         : QStringLiteral("Whole numbers only: digits, a minus first");
}

void NumberField::RefuseVisibly(const QString& why)
{
    QApplication::beep();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), why, this, QRect(), kHintMilliseconds);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::InputMethod || watched != editor())
        return MW_EditField::eventFilter(watched, event);
    // An input method's text goes through the key filter character by character,
    // as if typed; what is still being composed is not shown, since a number has
    // nothing to compose.
    const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
    for (QChar c : committed) {
        const QString key(c);
        if (!Event_KeyDown(key)) setSelText(key);
    }
    return true;
}

void NumberField::Event_TextChange()
{
    emit ActOnInput();
    onTextChange();
}

// ---- NumericField_with_Min_Max -------------------------------------------------

bool NumericField_with_Min_Max::onKeyDown(const QString&)
{
    PreviousText = Text();
    return false;
}

void NumericField_with_Min_Max::onTextChange()
{
    const double value = valOf(Text());
    if (value < MinimumValue) {
        fw::MsgBox("Minimum " + std::to_string(MinimumValue));
        setText(PreviousText);  // the same text again is no change, so this ends
    } else if (value > MaximumValue) {
        fw::MsgBox("Maximum " + std::to_string(MaximumValue));
        setText(PreviousText);
    } else {
        emit DoCalc();
    }
}

// ---- NumericField_with_Min_Max_associated_with_LittleArrows ----------------------

void NumericField_with_Min_Max_associated_with_LittleArrows::onTextChange()
{
    Module_Errors::Guard(
        "NumericField_with_Min_Max_associated_with_LittleArrows.EventHandlers.TextChange", [this] {
            // The clamped text is not clamped again: with the minimum above the
            // maximum, each bound would otherwise send the text to the other.
            if (clamping_) return;
            const double value = valOf(Text());
            int bound;
            if (value > MaximumValue) bound = MaximumValue;
            else if (value < MinimumValue) bound = MinimumValue;
            else return;
            clamping_ = true;
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } reset{clamping_};
            setText(QString::number(bound));
        });
}

void NumericField_with_Min_Max_associated_with_LittleArrows::Increase()
{
    Module_Errors::Guard(
        "NumericField_with_Min_Max_associated_with_LittleArrows.Methods.Increase", [this] {
            const float next = static_cast<float>(valOf(Text()) + static_cast<double>(StepSize));
            setText(next > MaximumValue ? QString::number(MaximumValue) : floatText(next));
        });
}

void NumericField_with_Min_Max_associated_with_LittleArrows::Decrease()
{
    Module_Errors::Guard(
        "NumericField_with_Min_Max_associated_with_LittleArrows.Methods.Decrease", [this] {
            const float next = static_cast<float>(valOf(Text()) - static_cast<double>(StepSize));
            setText(next < MinimumValue ? QString::number(MinimumValue) : floatText(next));
        });
}
