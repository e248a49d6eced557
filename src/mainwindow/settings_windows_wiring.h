#pragma once

namespace MainWindowWiring {

// Registers with the settings the windows they reach: the four windows the fonts
// follow, the main window's reset of its oligo row, and the lists window's
// Sequences menu after a load. Start-up does it first; a test that drives the
// settings without a start-up does it the same way.
void RegisterSettingsWindows();

}  // namespace MainWindowWiring
