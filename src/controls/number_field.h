#pragma once
// Number fields: single-line edit fields that take only what can belong to a
// number. NumberField filters keys, input-method text and pastes and tells its
// owner of every change (ActOnInput); NumericField_with_Min_Max adds whole-number
// bounds, answered with a "Minimum "/"Maximum " message and the previous text;
// the arrow field clamps silently and steps by StepSize when its paired arrows
// are clicked.
#include <QPointer>

#include "controls/edit_field.h"

class MW_LittleArrows_Associated_with_EditField;

class NumberField : public MW_EditField {
    Q_OBJECT

public:
    explicit NumberField(QWidget* parent = nullptr);

    bool AllowDecimals = false;  // a point may be typed

    // The text read as a number (0 for none).
    double Value() const;
    // The Edit menu's Paste: true refuses it (the clipboard text is not a number).
    bool EditPaste_Action();

    // The numeric test of pasted text: the whole text, blanks around it aside, is
    // one decimal number with optional sign, decimal mark (a point or a lone
    // comma, read as the point) and exponent.
    static bool IsNumeric(const QString& text);

    // What the field takes, shown when it refuses a typed character.
    QString InputHint() const;
    // How long that hint stays: long enough to read, gone before the next field.
    static constexpr int kHintMilliseconds = 2500;

signals:
    void ActOnInput();  // every change of the text, before TextChange

protected:
    bool Event_KeyDown(const QString& key) override;  // the key filter
    void Event_TextChange() override;
    bool acceptsPaste(const QString& text) const override;
    // Text from an input method is filtered as typed keys are.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The KeyDown and TextChange the field raises after its own handling; the
    // bounded fields handle them in place of the owner.
    virtual bool onKeyDown(const QString& key) { return raiseKeyDown(key); }
    virtual void onTextChange() { emit TextChange(); }

private:
    bool IsDecimalSet() const;
    // A beep and a hint under the field saying why.
    void RefuseVisibly(const QString& why);
};

class NumericField_with_Min_Max : public NumberField {
    Q_OBJECT

public:
    using NumberField::NumberField;

    int MaximumValue = 0;  // inclusive
    int MinimumValue = 0;  // inclusive
    float StepSize = 0;    // one step of the arrows
    QString PreviousText;  // the text before the last key press

signals:
    void DoCalc();  // after a change within the bounds

protected:
    bool onKeyDown(const QString& key) override;
    void onTextChange() override;  // the bounds check
};

class NumericField_with_Min_Max_associated_with_LittleArrows : public NumericField_with_Min_Max {
    Q_OBJECT

public:
    using NumericField_with_Min_Max::NumericField_with_Min_Max;

    QPointer<MW_LittleArrows_Associated_with_EditField> MyLittleArrows;  // set by the owner

    void Increase();
    void Decrease();

protected:
    void onTextChange() override;  // clamping, in place of the bounds check

private:
    bool clamping_ = false;
};
