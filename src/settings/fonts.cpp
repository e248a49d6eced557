#include "settings/fonts.h"

#include <QFontDatabase>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "framework/convert.h"
#include "framework/core/numbers.h"
#include "framework/core/text.h"
#include "framework/fonts.h"
#include "framework/window.h"
#include "settings/global_preferences.h"
#include "settings/settings_windows.h"

namespace Global_Methods {

namespace {

// Sizes beyond this many points are taken as this: no screen shows more, and Qt
// lays out nothing sensible with larger fonts.
constexpr double kLargestTextSize = 1000;

// The kinds that follow the font settings; every other kind keeps its layout's.
bool isFontKind(std::string_view kind)
{
    for (const FontKind& k : kFontKinds)
        if (fw::textEquals(k.kind, kind)) return true;
    return false;
}

// The text size a control's box was drawn for, in pixels; 0 for a control of no
// font kind, which keeps its layout's font.
int drawnTextSize(const QWidget* control)
{
    for (const FontKind& k : kFontKinds)
        if (fw::isOfKindName(control, fw::toQt(k.kind)))
            return k.drawnSize > 0 ? k.drawnSize : fw::kSystemTextSize;
    return 0;
}

// The widget whose font is the control's text font, or nullptr when the control
// is not of the kind. A tab panel's own font would reach the controls on its
// pages, so only its tab bar takes it.
QWidget* fontTarget(QWidget* control, std::string_view kind)
{
    if (!control || !isFontKind(kind) || !fw::isOfKindName(control, fw::toQt(kind)))
        return nullptr;
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) return tabs->tabBar();
    return control;
}

// Offers every control of the registered windows, in window order, to `apply`.
// The control count is read again before each step, as applying may add controls.
// Each window's layout then fits its texts' sizes.
template <class Apply>
void forAllControls(Apply apply)
{
    const auto windows = SettingsWindows::registry().fontWindows;  // a window may register
    for (const SettingsWindows::FontWindow& each : windows) {
        fw::Window& window = each.instance();
        for (std::size_t i = 0; i < window.controls().size(); ++i) apply(window.controls()[i]);
        window.fitLayoutToTextSizes(drawnTextSize);
    }
}

}  // namespace

void ApplyStoredTextSettings(fw::Window& window)
{
    const auto& windows = SettingsWindows::registry().fontWindows;
    if (std::none_of(windows.begin(), windows.end(), [&](const SettingsWindows::FontWindow& w) {
            return w.existing && w.existing() == &window;
        }))
        return;
    namespace GP = GlobalPreferences;
    const struct {
        std::string_view kind;
        const std::string& font;
        int size;
    } stored[] = {
        {"StaticText", GP::Font_StaticTexts, GP::FontSize_StaticTexts},
        {"EditField", GP::Font_EditFields, GP::FontSize_EditFields},
        {"Listbox", GP::Font_Listboxes, GP::FontSize_Listboxes},
        {"TabPanel", GP::Font_TabPanels, GP::FontSize_TabPanels},
        {"PushButton", GP::Font_PushButtons, GP::FontSize_PushButtons},
        {"CheckBox", GP::Font_CheckBoxes, GP::FontSize_CheckBoxes},
    };
    const QStringList installed = QFontDatabase::families();
    for (const auto& [kind, font, size] : stored) {
        // As the preferences' font pop-ups give it: a font they have no row for
        // leaves the fonts of the layout.
        const bool fontShown = installed.contains(fw::toQt(font));
        for (std::size_t i = 0; i < window.controls().size(); ++i) {
            QWidget* control = window.controls()[i];
            if (fontShown) SetTextFont(control, font, kind);
            SetTextFontSize(control, std::to_string(size), kind);
        }
    }
    window.fitLayoutToTextSizes(drawnTextSize);
}

void SetTextFont(QWidget* control, std::string_view font, std::string_view kind)
{
    if (QWidget* target = fontTarget(control, kind)) fw::setTextFont(target, std::string(font));
}

void SetTextFontSize(QWidget* control, std::string_view size, std::string_view kind)
{
    if (QWidget* target = fontTarget(control, kind))
        fw::setTextSize(target, static_cast<int>(std::lround(
                                    std::clamp(fw::Val(size), 0.0, kLargestTextSize))));
}

void SetAllTextFont(std::string_view kind, std::string_view font)
{
    forAllControls([&](QWidget* control) { SetTextFont(control, font, kind); });
}

void SetAllTextFontSize(std::string_view kind, std::string_view size)
{
    forAllControls([&](QWidget* control) { SetTextFontSize(control, size, kind); });
}

}  // namespace Global_Methods
