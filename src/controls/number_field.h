#pragma once
// Number fields: single-line edit fields for one number. They keep every
// character typed or pasted, never dropping one or turning the text into another
// number ("1e9" stays "1e9", never 19); a text that is no valid value for the
// field is shown as typed and named by Problem(), which the owner shows beside
// the field for as long as it stands. Whoever reads the field reads Value(),
// which holds a number only while the text is valid, so nothing is ever computed
// from a number the user did not type. NumericField_with_Min_Max adds
// whole-number bounds; the arrow field steps its valid number by StepSize when
// its paired arrows are clicked.
#include <QPointer>

#include <optional>

#include "controls/edit_field.h"

class MW_LittleArrows_Associated_with_EditField;

class NumberField : public MW_EditField {
    Q_OBJECT

public:
    explicit NumberField(QWidget* parent = nullptr);

    bool AllowDecimals = false;  // a number with a fraction is valid

    // The field's number when its text is a valid value; none when it is empty or
    // has a problem. Not the number of a valid start of the text either: while
    // "1e309" is typed, "1" was valid, and nobody is to compute from it after.
    std::optional<double> Value() const;
    // What is wrong with the text as a value of this field ("not a number", "not a
    // whole number", "out of range", "below 2", "above 100"), or empty when it is
    // valid or empty: an empty field is not given yet.
    virtual QString Problem() const;

signals:
    void ActOnInput();                           // every change of the text, before TextChange
    void ProblemChange(const QString& problem);  // after each change; empty when none

protected:
    bool Event_KeyDown(const QString& key) override;
    void Event_TextChange() override;
    // Text from an input method reaches the owner's key handler as typed keys do.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The KeyDown and TextChange the field raises after its own handling; the
    // bounded fields handle them in place of the owner.
    virtual bool onKeyDown(const QString& key) { return raiseKeyDown(key); }
    virtual void onTextChange() { emit TextChange(); }

    // The text read strictly, when it is a number within what a double holds.
    std::optional<double> typedNumber() const;
};

class NumericField_with_Min_Max : public NumberField {
    Q_OBJECT

public:
    using NumberField::NumberField;

    int MaximumValue = 0;  // inclusive
    int MinimumValue = 0;  // inclusive
    float StepSize = 0;    // one step of the arrows (a fraction wants AllowDecimals)
    QString PreviousText;  // the text before the last key press

    QString Problem() const override;  // the bounds too

signals:
    void DoCalc();  // after a change to a valid value

protected:
    bool onKeyDown(const QString& key) override;
    void onTextChange() override;
};

class NumericField_with_Min_Max_associated_with_LittleArrows : public NumericField_with_Min_Max {
    Q_OBJECT

public:
    using NumericField_with_Min_Max::NumericField_with_Min_Max;

    QPointer<MW_LittleArrows_Associated_with_EditField> MyLittleArrows;  // set by the owner

    // One step from the field's valid number (an empty field steps from 0), kept
    // within the bounds. A text with a problem is left as typed, with a beep: its
    // hint already says what the field needs.
    void Increase();
    void Decrease();

protected:
    void onTextChange() override {}  // raises nothing: the owner hears ActOnInput

private:
    void step(int direction, const char* location);
};
