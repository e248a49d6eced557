#include "framework/core/unhandled.h"

#include <exception>

#include "framework/core/dialogs.h"

namespace fw {

void ReportUnhandled(const std::string& where) noexcept
{
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    try {
        MsgBox("Unhandled error in " + where + ": " + what);
    } catch (...) {
        // Nothing more can be done without risking the event loop.
    }
}

}  // namespace fw
