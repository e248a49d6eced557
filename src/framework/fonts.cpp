/*
 * Turns the program's text sizes into pixel sizes on fonts and controls. The control setters copy
 * the control's font, change one aspect of it and set it back, so the other aspects stay.
 */
#include "framework/fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include <cmath>

#include "framework/convert.h"

namespace fw {

std::vector<std::string> installedFonts()
{
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) names.push_back(fromQt(family));
    return names;
}

QFont systemFont()
{
    // Takes the application's current font, so after installProgramFont this is the platform's
    // general family.
    QFont font = QApplication::font();
    font.setPixelSize(kSystemTextSize);
    return font;
}

void installProgramFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(kSystemTextSize);
    QApplication::setFont(font);
}

void applyTextSize(QFont& font, int size)
{
    // A size of 0 or less, for example -1, becomes 13 pixels.
    font.setPixelSize(size > 0 ? size : kSystemTextSize);
}

QFont withTextSize(const QFont& font, int size, bool bold, bool italic)
{
    QFont f = font;
    applyTextSize(f, size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

int textSize(const QFont& font)
{
    // pixelSize is -1 for a font set in points, so that case falls through to the point size.
    if (font.pixelSize() > 0) return font.pixelSize();
    // A font given in points (from outside the program): its size at 72 per inch.
    return static_cast<int>(std::lround(font.pointSizeF()));
}

void setTextFont(QWidget* control, const std::string& name)
{
    QFont font = control->font();
    // An empty name or "System" picks the system family; any other name is passed on as given.
    font.setFamily(name.empty() || name == kSystemFontName ? systemFont().family() : toQt(name));
    control->setFont(font);
}

void setTextSize(QWidget* control, int size)
{
    QFont font = control->font();
    applyTextSize(font, size);
    control->setFont(font);
}

void setTextStyle(QWidget* control, int size, bool bold, bool italic)
{
    control->setFont(withTextSize(control->font(), size, bold, italic));
}

}  // namespace fw
