#include "controls/number_field.h"

#include <QApplication>
#include <QInputMethodEvent>

#include <charconv>
#include <cmath>

#include "framework/convert.h"
#include "framework/core/numbers.h"
#include "settings/module_errors.h"

namespace {

// A stepped value as text: the shortest plain digits that read back as the same
// float ("100000", "0.3"), never an exponent form.
QString floatText(float value)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    return QString::fromLatin1(buf, end - buf);
}

}  // namespace

// ---- NumberField ---------------------------------------------------------------

NumberField::NumberField(QWidget* parent) : MW_EditField(Kind::SingleLine, parent) {}

std::optional<double> NumberField::typedNumber() const
{
    const fw::TypedNumber number = fw::ReadTypedNumberStrict(fw::fromQt(Text()));
    if (!number.isNumber()) return std::nullopt;
    return number.value;
}

std::optional<double> NumberField::Value() const
{
    return Problem().isEmpty() ? typedNumber() : std::nullopt;
}

QString NumberField::Problem() const
{
    const fw::TypedNumber number = fw::ReadTypedNumberStrict(fw::fromQt(Text()));
    if (!number.isNumber()) return fw::toQt(fw::TypedNumberProblem(number));
    if (!AllowDecimals && std::floor(number.value) != number.value)
        return QStringLiteral("not a whole number");
    return {};
}

// Every key goes in as typed unless the owner refuses it; Return, Enter and Escape
// go on to the window's default and cancel buttons as from any field.
bool NumberField::Event_KeyDown(const QString& key) { return onKeyDown(key); }

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::InputMethod || watched != editor())
        return MW_EditField::eventFilter(watched, event);
    // An input method's text goes in character by character, as if typed; what is
    // still being composed is not shown, since a number has nothing to compose.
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
    emit ProblemChange(Problem());
    onTextChange();
}

// ---- NumericField_with_Min_Max -------------------------------------------------

QString NumericField_with_Min_Max::Problem() const
{
    QString problem = NumberField::Problem();
    if (!problem.isEmpty()) return problem;
    const auto number = typedNumber();
    if (number && *number < MinimumValue) return QStringLiteral("below %1").arg(MinimumValue);
    if (number && *number > MaximumValue) return QStringLiteral("above %1").arg(MaximumValue);
    return {};
}

bool NumericField_with_Min_Max::onKeyDown(const QString&)
{
    PreviousText = Text();
    return false;
}

void NumericField_with_Min_Max::onTextChange()
{
    if (Value()) emit DoCalc();
}

// ---- NumericField_with_Min_Max_associated_with_LittleArrows ----------------------

void NumericField_with_Min_Max_associated_with_LittleArrows::step(int direction,
                                                                  const char* location)
{
    Module_Errors::Guard(location, [this, direction] {
        if (!Problem().isEmpty()) {
            QApplication::beep();
            return;
        }
        const double from = typedNumber().value_or(0);  // empty: nothing typed yet
        const float next = static_cast<float>(from + direction * static_cast<double>(StepSize));
        if (next > MaximumValue) setText(QString::number(MaximumValue));
        else if (next < MinimumValue) setText(QString::number(MinimumValue));
        else setText(floatText(next));
    });
}

void NumericField_with_Min_Max_associated_with_LittleArrows::Increase()
{
    step(+1, "NumericField_with_Min_Max_associated_with_LittleArrows.Methods.Increase");
}

void NumericField_with_Min_Max_associated_with_LittleArrows::Decrease()
{
    step(-1, "NumericField_with_Min_Max_associated_with_LittleArrows.Methods.Decrease");
}
