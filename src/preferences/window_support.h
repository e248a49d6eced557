#pragma once
// How the lists window and the sequence editor connect their control events and
// ask before typed input is dropped.
#include <QString>

#include <functional>
#include <string>
#include <utility>

#include "framework/core/unhandled.h"
#include "framework/window.h"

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

// The question of `window` before its input not saved yet (`unsaved` answers whether
// there is any) is dropped by closing it or by loading something else into it:
// `question` (Save / Don't save / Cancel), asked with the window in front, so the
// input it asks about is seen; Save runs `save`, which answers whether the input
// was kept. True keeps the input (the window stays open, the form as it is).
// Errors go to the error reporter under `where`, and keep the input too.
bool KeepUnsavedInput(fw::Window& window, const char* where, const std::function<bool()>& unsaved,
                   const QString& question, const std::function<bool()>& save);

// A typed, pasted or dropped text as the stored value it becomes: without the
// characters the preferences file cannot hold (NUL and the other control
// characters but TAB, LF and CR, U+FFFE, U+FFFF) and without a lone surrogate,
// which would otherwise reach the file as a "?".
std::string StorableText(const QString& typed);
// `typed` with each lone surrogate (half of a character) replaced by `forHalf`.
QString WholeCharacters(const QString& typed, QStringView forHalf = {});

}  // namespace WindowSupport
