#pragma once
// What the calculator windows share: a fixed size, the help line's colours, and
// the label styles of their layouts.
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <string>

class QLabel;
class QPushButton;
class QWidget;

namespace fw {
class Window;
}

namespace Calculators {

// The window keeps the size its layout gave it: it cannot be resized or zoomed.
void KeepSize(fw::Window& window);

// A help line's text and its colour (&hRRGGBB).
void SetHelpLine(QLabel* line, const QString& text, std::uint32_t color);

// A static text of the calculators: the system font at `points` (0: the system's
// size), optionally bold and in a colour (&hRRGGBB), aligned as given; a text
// holding an end-of-line wraps onto several lines.
QLabel* MakeLabel(const QString& text, int points, Qt::Alignment alignment = Qt::AlignLeft,
                  bool bold = false, std::uint32_t color = 0x000000);

// The red line beside or under an input field that says why its text gives no
// result ("not a number", "not a date: DD/MM/YYYY"), at `rect` of the window or of
// its `page`; hidden while it has nothing to say. The window keeps it hidden when
// it lays out its controls again.
QLabel* AddFieldHint(fw::Window& window, const QString& name, QRect rect,
                     QWidget* page = nullptr);
// Shows `problem` on the line, or hides it when there is none.
void ShowFieldHint(fw::Window& window, QLabel* hint, const std::string& problem);

// A push button with its caption at `points`, bold or plain.
QPushButton* MakeButton(const QString& caption, int points, bool bold = false);

}  // namespace Calculators
