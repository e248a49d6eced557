#include "calculators/calculator_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>

#include "framework/convert.h"
#include "framework/window.h"
#include "guistate/window_entries.h"
#include "settings/global_preferences.h"

namespace Calculators {

namespace {

QColor rgb(std::uint32_t color)
{
    return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

void setTextColor(QWidget* widget, std::uint32_t color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, rgb(color));
    widget->setPalette(palette);
}

// Return and Enter that no control took travel up to the window; this presses
// the default button with them.
class DefaultButtonFilter : public QObject {
public:
    DefaultButtonFilter(QObject* parent, QPushButton* button) : QObject(parent), button_(button)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!returnKey || modifiers != Qt::NoModifier || !button_ || !button_->isEnabled() ||
            !button_->isVisible())
            return QObject::eventFilter(watched, event);
        button_->click();
        return true;
    }

private:
    QPointer<QPushButton> button_;
};

}  // namespace

void RestoreGeometry(fw::Window& window)
{
    if (!GlobalPreferences::prefs) return;
    guistate::GetWindow(GlobalPreferences::prefs->root(), fw::fromQt(window.className()),
                        window);
}

void StoreGeometry(const fw::Window& window)
{
    if (!GlobalPreferences::prefs) return;
    guistate::SetWindow(GlobalPreferences::prefs->root(), fw::fromQt(window.className()),
                        window);
}

void KeepSize(fw::Window& window)
{
    // The content is fixed and the window sized around it (and any menu bar).
    window.contentArea()->setFixedSize(window.contentArea()->size());
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void MakeDefaultButton(fw::Window& window, QPushButton* button)
{
    button->setDefault(true);
    // Keys a control leaves unhandled reach the window itself, last.
    window.installEventFilter(new DefaultButtonFilter(&window, button));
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
    QFont font = label->font();
    if (points > 0) font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(text.contains(QLatin1Char('\n')));
    if (color != 0x000000) setTextColor(label, color);
    return label;
}

QPushButton* MakeButton(const QString& caption, int points, bool bold)
{
    auto* button = new QPushButton(caption);
    QFont font = button->font();
    if (points > 0) font.setPointSize(points);
    font.setBold(bold);
    button->setFont(font);
    return button;
}

}  // namespace Calculators
