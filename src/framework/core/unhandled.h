#pragma once
// The last resort for an error that no guarded handler caught: it is shown and
// the program goes on, so nothing is thrown into Qt's event loop (which would
// end the program). Call it only inside a catch block.
#include <string>

namespace fw {

void ReportUnhandled(const std::string& where) noexcept;

}  // namespace fw
