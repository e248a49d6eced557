#include "settings/fonts.h"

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
#include "settings/settings_windows.h"

namespace Global_Methods {

namespace {

// Sizes beyond this many points are taken as this: no screen shows more, and Qt
// lays out nothing sensible with larger fonts.
constexpr double kLargestTextSize = 1000;

// The kinds that follow the font settings; every other kind keeps its layout's.
bool isFontKind(std::string_view kind)
{
    static constexpr std::array<std::string_view, 6> kinds = {
        "StaticText", "EditField", "Listbox", "TabPanel", "PushButton", "CheckBox"};
    for (std::string_view k : kinds)
        if (fw::textEquals(k, kind)) return true;
    return false;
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
template <class Apply>
void forAllControls(Apply apply)
{
    const auto windows = SettingsWindows::registry().fontWindows;  // a window may register
    for (const SettingsWindows::Accessor& instance : windows) {
        const fw::Window& window = instance();
        for (std::size_t i = 0; i < window.controls().size(); ++i) apply(window.controls()[i]);
    }
}

}  // namespace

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
