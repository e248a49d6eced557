#pragma once
// Installed fonts and the program's font names: "System" (or no name) stands for
// the system font, and text size 0 for the system's default size.
//
// Text sizes: every window is laid out in pixel boxes drawn at 72 points per inch,
// and the sizes the layouts and the user's preferences give are in those points.
// They are therefore applied as pixel sizes, here and nowhere else, so a text
// fits the box it was drawn for whatever the screen's dots per inch (Qt scales
// pixels and fonts together on high-density screens).
#include <QFont>
#include <QWidget>

#include <string>
#include <vector>

namespace fw {

inline constexpr const char* kSystemFontName = "System";
// The system font's size (text size 0) and the small system font's, in pixels.
inline constexpr int kSystemTextSize = 13;
inline constexpr int kSmallSystemTextSize = 11;

// The names of the installed font families, in the platform's order.
std::vector<std::string> installedFonts();
// The system's default font (the platform's family at the system text size).
QFont systemFont();
// Makes the platform's default family at the system text size the program's
// default font; called once the application object exists.
void installProgramFont();

// The font at `size` (0 or less: the system text size), bold and italic as given.
void applyTextSize(QFont& font, int size);
QFont withTextSize(const QFont& font, int size, bool bold, bool italic = false);
// A font's text size in the program's units.
int textSize(const QFont& font);

// Sets the control's font family by name, keeping its size and style.
void setTextFont(QWidget* control, const std::string& name);
// Sets the control's text size (0: the system size), keeping its family and style.
void setTextSize(QWidget* control, int size);
// Sets the control's text size, bold and italic at once.
void setTextStyle(QWidget* control, int size, bool bold, bool italic = false);

}  // namespace fw
