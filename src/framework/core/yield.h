#pragma once
// The cooperative yield of long loops and the user-cancel flag.
// The application points the hook at its event loop; plain C++ code and tests
// run with no hook, where Yield() does nothing.
#include <functional>

namespace fw {

using YieldHook = std::function<void()>;

// Installs the function that Yield() calls (nullptr removes it).
void SetYieldHook(YieldHook hook);

// Lets pending events run, at most about every 20 ms so tight loops stay fast.
void Yield();
// True when the next Yield() would let events run: a loop whose steps take
// microseconds does its drawing only then, not once per step.
bool YieldDue();

// The user-cancel test of long loops: a command such as Escape in a progress
// window requests a cancel; the loop asks UserCancelled() after each step.
void RequestCancel();
void ClearCancel();
bool UserCancelled();

}  // namespace fw
