#include "framework/core/yield.h"

#include <chrono>

namespace fw {

namespace {
YieldHook& hook()
{
    static YieldHook h;
    return h;
}
bool cancelRequested = false;
// Events every 20 ms keep a window responsive; more often only slows the loop.
constexpr auto kYieldInterval = std::chrono::milliseconds(20);
}  // namespace

void SetYieldHook(YieldHook h) { hook() = std::move(h); }

void Yield()
{
    static auto last = std::chrono::steady_clock::time_point{};
    if (!hook()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kYieldInterval) return;
    last = now;
    hook()();
}

void RequestCancel() { cancelRequested = true; }
void ClearCancel() { cancelRequested = false; }
bool UserCancelled() { return cancelRequested; }

}  // namespace fw
