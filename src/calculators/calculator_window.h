#pragma once
// What the calculator windows share: their geometry kept in the preferences under
// the class name, the default button that Return presses, the help line's
// colours, and the label styles of their layouts.
#include <QString>
#include <QtGlobal>

#include <cstdint>

class QLabel;
class QPushButton;
class QWidget;

namespace fw {
class Window;
}

namespace Calculators {

// Restores (Open) or stores (Close) the window's title, position and size under its
// class name. Before the preferences are loaded there is nowhere to keep them: the
// window then keeps its design geometry rather than failing.
void RestoreGeometry(fw::Window& window);
void StoreGeometry(const fw::Window& window);

// The window keeps the size its layout gave it: it cannot be resized or zoomed.
void KeepSize(fw::Window& window);

// Return and Enter press `button` wherever the window's focus is, unless the
// focused control takes the key itself (a multi-line field starts a new line).
void MakeDefaultButton(fw::Window& window, QPushButton* button);

// A help line's text and its colour (&hRRGGBB).
void SetHelpLine(QLabel* line, const QString& text, std::uint32_t color);

// A static text of the calculators: the system font at `points` (0: the system's
// size), optionally bold and in a colour (&hRRGGBB), aligned as given; a text
// holding an end-of-line wraps onto several lines.
QLabel* MakeLabel(const QString& text, int points, Qt::Alignment alignment = Qt::AlignLeft,
                  bool bold = false, std::uint32_t color = 0x000000);

// A push button with its caption at `points`, bold or plain.
QPushButton* MakeButton(const QString& caption, int points, bool bold = false);

}  // namespace Calculators
