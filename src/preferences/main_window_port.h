#pragma once
// What the preferences windows need of the main window, which lies above them:
// named operations the main window fills in when it is made. Empty (no main
// window yet, or a test of these windows alone): each does nothing and answers
// nothing.
#include <functional>
#include <optional>

class QWidget;

namespace MainWindowPort {

struct Port {
    // The primer-pair list's height; nothing while there is none.
    std::function<std::optional<int>()> primerListHeight;
    // Gives that list `height`, or what its heading and both rows need in its
    // text size when that is more.
    std::function<void(int height)> setPrimerListHeight;
    // Switches the main window's help tags on or off.
    std::function<void(bool shown)> showHelpTags;
    // The template field, which the Sequences menu writes into; nullptr while
    // there is none.
    std::function<QWidget*()> templateField;
};

Port& port();

std::optional<int> primerListHeight();
void setPrimerListHeight(int height);
void showHelpTags(bool shown);
QWidget* templateField();

}  // namespace MainWindowPort
