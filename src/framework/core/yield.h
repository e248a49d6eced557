#pragma once
// The cooperative yield of what runs in step with the user on the window's thread
// (reading a sequence aloud). The application points the hook at its event loop;
// plain C++ code and tests run with no hook, where Yield() does nothing. Long
// computations run on worker threads instead (framework/core/parallel_rows.h).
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

}  // namespace fw
