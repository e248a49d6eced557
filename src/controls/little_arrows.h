#pragma once
// MW_LittleArrows_Associated_with_EditField: up and down arrows paired with one
// arrow number field; clicking up or down steps the field by its StepSize. The
// owner window pairs the two by control name when they open.
#include <QPointer>
#include <QWidget>

#include "controls/number_field.h"

class QToolButton;

class MW_LittleArrows_Associated_with_EditField : public QWidget {
    Q_OBJECT

public:
    explicit MW_LittleArrows_Associated_with_EditField(QWidget* parent = nullptr);

    QPointer<NumericField_with_Min_Max_associated_with_LittleArrows>
        MyEditField;  // set by the owner

    // The arrows' events: step the paired field.
    void Event_Up();
    void Event_Down();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

private:
    QToolButton* up_;
    QToolButton* down_;
};
