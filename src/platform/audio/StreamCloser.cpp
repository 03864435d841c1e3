#include "platform/audio/StreamCloser.h"

#include <chrono>
#include <utility>

#include "platform/audio/SdlStream.h"

namespace platform::audio {

namespace {

// How often an open stream is looked at; a quiet one closes within this after the
// quiet it needs.
constexpr std::chrono::milliseconds kLookEvery{500};

}  // namespace

StreamCloser::StreamCloser(std::vector<Watched> watched) : watched_(std::move(watched)), thread_(&StreamCloser::Run, this) {}

StreamCloser::~StreamCloser() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StreamCloser::Watch() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ++changes_;
    }
    wake_.notify_one();
}

void StreamCloser::Run() {
    std::unique_lock<std::mutex> guard(lock_);
    std::uint64_t seen = 0;
    while (!quit_) {
        wake_.wait(guard, [&] { return quit_ || changes_ != seen; });
        seen = changes_;
        // Looked at while some open stream may go quiet by itself; else asleep again.
        bool looking = true;
        while (looking && !quit_) {
            if (wake_.wait_for(guard, kLookEvery, [&] { return quit_; })) break;
            guard.unlock();
            looking = false;
            for (const Watched& watched : watched_) {
                const bool wanted = watched.wanted && watched.wanted();
                if (!wanted) watched.stream->CloseIf(watched.quiet);
                looking = looking || (!wanted && watched.stream->Running());
            }
            guard.lock();
            // A change while they were looked at is looked at on.
            if (changes_ != seen) {
                seen = changes_;
                looking = true;
            }
        }
    }
}

}  // namespace platform::audio
