#pragma once
// Installed fonts and the program's font names: "System" (or no name) stands for
// the system font, and text size 0 for the system's default size.
#include <QFont>
#include <QWidget>

#include <string>
#include <vector>

namespace fw {

inline constexpr const char* kSystemFontName = "System";

// The names of the installed font families, in the platform's order.
std::vector<std::string> installedFonts();
// The system's default font.
QFont systemFont();

// Sets the control's font family by name, keeping its size and style.
void setTextFont(QWidget* control, const std::string& name);
// Sets the control's text size in points, keeping its family and style.
void setTextSize(QWidget* control, int points);

}  // namespace fw
