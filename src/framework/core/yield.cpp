#include "framework/core/yield.h"

#include <chrono>

namespace fw {

namespace {
YieldHook& hook()
{
    static YieldHook h;
    return h;
}
// Events every 20 ms keep a window responsive; more often only slows the loop.
constexpr auto kYieldInterval = std::chrono::milliseconds(20);
auto lastYield = std::chrono::steady_clock::time_point{};
}  // namespace

void SetYieldHook(YieldHook h) { hook() = std::move(h); }

bool YieldDue()
{
    return hook() && std::chrono::steady_clock::now() - lastYield >= kYieldInterval;
}

void Yield()
{
    if (!YieldDue()) return;
    lastYield = std::chrono::steady_clock::now();
    hook()();
}

}  // namespace fw
