/*
 * Each function calls the same-named operation of the one shared Port, made on first use; while
 * that operation is unset it does nothing or answers nullopt or nullptr.
 */
#include "preferences/main_window_port.h"

namespace MainWindowPort {

Port& port()
{
    static Port shared;
    return shared;
}

std::optional<int> primerListHeight()
{
    return port().primerListHeight ? port().primerListHeight() : std::nullopt;
}

void setPrimerListHeight(int height)
{
    if (port().setPrimerListHeight) port().setPrimerListHeight(height);
}

void showHelpTags(bool shown)
{
    if (port().showHelpTags) port().showHelpTags(shown);
}

QWidget* templateField() { return port().templateField ? port().templateField() : nullptr; }

}  // namespace MainWindowPort
