#pragma once
// The cancel of one long computation: the window's thread asks for it (Escape,
// closing the progress window or the main window), the worker threads look at it
// often enough to stop within a few milliseconds. Each computation gets its own
// token, handed in; nothing else is shared with the window's thread.
#include <atomic>

namespace fw {

class CancelToken {
public:
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // A token no one cancels, for a computation run to its end.
    static const CancelToken& never()
    {
        static const CancelToken token;
        return token;
    }

private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace fw
