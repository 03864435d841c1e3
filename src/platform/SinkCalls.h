// How a platform runs the game's handlers from inside its window system's dispatch:
// it counts the calls, so that a pump knows when one of them has run, and keeps an
// exception to throw again once the dispatch is back in the game's own code, never
// through the window system's.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Platform.h"

namespace platform {

class SinkCalls {
public:
    void SetSink(EventSink* sink) { sink_ = sink; }
    EventSink* Sink() const { return sink_; }
    // Calls made so far, run or not (no sink, or an exception still to be thrown).
    std::uint64_t Count() const { return count_; }

    template <typename Call>
    void Run(Call&& call) noexcept {
        ++count_;
        if (sink_ == nullptr || pending_) return;
        try {
            call(*sink_);
        } catch (...) {
            pending_ = std::current_exception();
        }
    }

    void RethrowPending() {
        if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
    }

private:
    EventSink* sink_ = nullptr;
    std::uint64_t count_ = 0;
    std::exception_ptr pending_;
};

}  // namespace platform
