#pragma once
// How the lists window and the sequence editor connect their control events.
#include <utility>

#include "framework/core/unhandled.h"

namespace WindowSupport {

// A control event's handler to connect to a Qt signal. The handlers of these windows
// catch nothing themselves; what escapes one is shown as an unhandled error naming
// `where`, never thrown into Qt's event loop.
template <class F>
auto Handler(const char* where, F handler)
{
    return [where, handler = std::move(handler)](auto&&...) {
        try {
            handler();
        } catch (...) {
            fw::ReportUnhandled(where);
        }
    };
}

}  // namespace WindowSupport
