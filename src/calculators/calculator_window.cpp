/*
 * Helpers that give the calculator windows one look. A colour packed as 0xRRGGBB becomes a palette
 * colour, and labels and buttons get the framework's text style. Field hints are added hidden,
 * then shown or hidden as their field's text is checked. KeepSize freezes a window around its
 * current content.
 */
#include "calculators/calculator_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>

#include "framework/convert.h"
#include "framework/fonts.h"
#include "framework/window.h"
#include "guistate/window_entries.h"
#include "settings/global_preferences.h"

namespace Calculators {

namespace {

QColor rgb(std::uint32_t color)
{
    // Each byte is shifted out of 0xRRGGBB, so 0xD00000 gives red 208, green 0 and blue 0.
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

void setTextColor(QWidget* widget, std::uint32_t color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, rgb(color));
    widget->setPalette(palette);
}


}  // namespace

void KeepSize(fw::Window& window)
{
    // The content is fixed and the window sized around it (and any menu bar).
    window.contentArea()->setFixedSize(window.contentArea()->size());
    // SetFixedSize makes the window take the size its layout asks for, so with the content pinned
    // the window can neither grow nor shrink.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void SetHelpLine(QLabel* line, const QString& text, std::uint32_t color)
{
    setTextColor(line, color);
    line->setText(text);
}

QLabel* MakeLabel(const QString& text, int points, Qt::Alignment alignment, bool bold,
                  std::uint32_t color)
{
    auto* label = new QLabel(text);
    fw::setTextStyle(label, points, bold);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(text.contains(QLatin1Char('\n')));
    // A colour of 0x000000 leaves the palette as it is rather than setting black.
    if (color != 0x000000) setTextColor(label, color);
    return label;
}

QLabel* AddFieldHint(fw::Window& window, const QString& name, QRect rect, QWidget* page)
{
    QLabel* hint = window.addControl(MakeLabel(QString(), 9, Qt::AlignLeft, false, 0xD00000),
                                     name, rect, fw::LockNone, fw::ControlKind::StaticText, page);
    window.setControlVisible(hint, false);
    return hint;
}

void ShowFieldHint(fw::Window& window, QLabel* hint, const std::string& problem)
{
    // When there is no problem the old text stays; only the visibility changes.
    if (!problem.empty()) hint->setText(QString::fromStdString(problem));
    window.setControlVisible(hint, !problem.empty());
}

QPushButton* MakeButton(const QString& caption, int points, bool bold)
{
    auto* button = new QPushButton(caption);
    fw::setTextStyle(button, points, bold);
    return button;
}

}  // namespace Calculators
