#include "preferences/main_window_port.h"

namespace MainWindowPort {

Port& port()
{
    static Port shared;
    return shared;
}

fw::Window* mainWindow() { return port().window ? port().window() : nullptr; }

}  // namespace MainWindowPort
