/*
 * Builds a widget of two arrow buttons stacked with no margins or spacing, and forwards each click
 * to the paired number field's Increase or Decrease. The owner must set MyEditField before the
 * arrows can step anything. Each handler runs inside Module_Errors::Guard under its own location
 * name.
 */
#include "controls/little_arrows.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "framework/controls_base.h"
#include "framework/core/exceptions.h"
#include "settings/module_errors.h"

namespace {

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);  // held down, it keeps stepping
    // With no focus, clicking an arrow leaves the keyboard focus where it was, such as in the edit
    // field.
    b->setFocusPolicy(Qt::NoFocus);
    // Expanding in both directions makes the two buttons fill the widget's height between them.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

}  // namespace

MW_LittleArrows_Associated_with_EditField::MW_LittleArrows_Associated_with_EditField(
    QWidget* parent)
    : QWidget(parent), up_(arrowButton(Qt::UpArrow, this)), down_(arrowButton(Qt::DownArrow, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    fw::setControlKind(this, fw::ControlKind::UpDownArrows);
    connect(up_, &QToolButton::clicked, this, &MW_LittleArrows_Associated_with_EditField::Event_Up);
    connect(down_, &QToolButton::clicked, this,
            &MW_LittleArrows_Associated_with_EditField::Event_Down);
}

void MW_LittleArrows_Associated_with_EditField::Event_Up()
{
    Module_Errors::Guard("MW_LittleArrows_associated_with_EditField.EventHandlers.Up",
                         [this] { fw::checked(MyEditField.data(), "MyEditField")->Increase(); });
}

void MW_LittleArrows_Associated_with_EditField::Event_Down()
{
    Module_Errors::Guard("MW_LittleArrows_associated_with_EditField.EventHandlers.Down",
                         [this] { fw::checked(MyEditField.data(), "MyEditField")->Decrease(); });
}
