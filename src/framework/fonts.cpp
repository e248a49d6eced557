#include "framework/fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include "framework/convert.h"

namespace fw {

std::vector<std::string> installedFonts()
{
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) names.push_back(fromQt(family));
    return names;
}

QFont systemFont() { return QApplication::font(); }

void setTextFont(QWidget* control, const std::string& name)
{
    QFont font = control->font();
    font.setFamily(name.empty() || name == kSystemFontName ? systemFont().family() : toQt(name));
    control->setFont(font);
}

void setTextSize(QWidget* control, int points)
{
    QFont font = control->font();
    if (points > 0) font.setPointSize(points);
    else font.setPointSizeF(systemFont().pointSizeF());
    control->setFont(font);
}

}  // namespace fw
