#pragma once
// The font name and text size chosen for a kind of control, applied at once to
// every control of that kind in the windows that follow these settings, which the
// application registers at start-up (settings_windows.h): the main window, the
// oligo editor, the preferences window and the lists window (each made, hidden,
// when it does not exist yet). Other windows keep their own.
//
// The kinds are "StaticText", "EditField", "Listbox", "TabPanel", "PushButton" and
// "CheckBox" (letter case ignored); a control is of a kind when its window placed
// it as one, so number and sequence fields are edit fields. Any other kind name
// changes nothing. "System" or no name is the system font, size 0 the system's
// size. A tab panel's font is that of its tab captions, not of the controls on its
// pages. Nothing here is guarded: a run-time error passes to the caller.
#include <array>
#include <string_view>

class QWidget;
namespace fw {
class Window;
}

namespace Global_Methods {

// The kinds, each with the text size its controls' boxes were drawn for: the
// first-run size (0: the system's). A window whose texts are larger grows its
// layout to match (fw::Window::fitLayoutToTextSizes).
struct FontKind {
    std::string_view kind;
    int drawnSize;
};
inline constexpr std::array<FontKind, 6> kFontKinds = {{
    {"StaticText", 10},
    {"EditField", 10},
    {"Listbox", 10},
    {"TabPanel", 10},
    {"PushButton", 0},
    {"CheckBox", 0},
}};
constexpr int DrawnTextSize(std::string_view kind)
{
    for (const FontKind& k : kFontKinds)
        if (k.kind == kind) return k.drawnSize;
    return 0;
}

void SetAllTextFont(std::string_view kind, std::string_view font);
// The size is read as a number (0 for a text that is none), rounded to the nearest
// whole point. Each window's layout then fits the sizes of all its kinds.
void SetAllTextFontSize(std::string_view kind, std::string_view size);

// Gives a window that follows these settings, just made, the stored sizes of the
// six kinds and the stored fonts the preferences' pop-ups show, so a window closed
// and made again looks as the first one did; other windows are left alone.
void ApplyStoredTextSettings(fw::Window& window);

// The same for one control, which changes only when it is of the kind.
void SetTextFont(QWidget* control, std::string_view font, std::string_view kind);
void SetTextFontSize(QWidget* control, std::string_view size, std::string_view kind);

}  // namespace Global_Methods
