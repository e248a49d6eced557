#pragma once
// The few looks the main window's controls share: the system font at a size, and
// static texts in a colour, bold or plain.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <cstdint>

#include "framework/convert.h"
#include "framework/fonts.h"

namespace mainwindow_style {

inline const QColor kNavy(0x00, 0x00, 0x80);  // the headings' dark blue

inline QColor toColor(std::uint32_t rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The platform's font at `points` (0: its own size).
inline void setSystemFont(QWidget* control, int points, bool bold = false)
{
    fw::setTextStyle(control, points, bold);
}

inline void setTextColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, color);
    control->setPalette(p);
}

inline void styleLabel(QLabel* label, int points, bool bold, const QColor& color)
{
    setSystemFont(label, points, bold);
    setTextColor(label, color);
}

}  // namespace mainwindow_style
