#pragma once
// The fonts the preferences and clean-up windows lay their controls out with.
#include <QFont>
#include <QWidget>

#include "framework/fonts.h"

namespace preferences_layout {

// The control in the system font at `points` (0: the system's default size),
// optionally bold or italic.
template <class T>
T* withTextSize(T* control, int points, bool bold = false, bool italic = false)
{
    fw::setTextStyle(control, points, bold, italic);
    return control;
}

}  // namespace preferences_layout
