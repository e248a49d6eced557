#pragma once
// The fonts the preferences and clean-up windows lay their controls out with.
#include <QFont>
#include <QWidget>

namespace preferences_layout {

// The control in the system font at `points` (0: the system's default size),
// optionally bold or italic.
template <class T>
T* withTextSize(T* control, int points, bool bold = false, bool italic = false)
{
    QFont f = control->font();
    if (points > 0) f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    control->setFont(f);
    return control;
}

}  // namespace preferences_layout
