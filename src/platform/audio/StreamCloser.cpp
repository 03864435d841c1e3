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

void StreamCloser::Started() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        ++starts_;
    }
    wake_.notify_one();
}

void StreamCloser::Run() {
    std::unique_lock<std::mutex> guard(lock_);
    std::uint64_t seen = 0;
    while (!quit_) {
        wake_.wait(guard, [&] { return quit_ || starts_ != seen; });
        seen = starts_;
        bool open = true;
        while (open && !quit_) {
            if (wake_.wait_for(guard, kLookEvery, [&] { return quit_; })) break;
            guard.unlock();
            open = false;
            for (const Watched& watched : watched_) {
                watched.stream->CloseIf(watched.quiet);
                open = open || watched.stream->Running();
            }
            guard.lock();
            // A stream started while they were looked at is watched on.
            if (starts_ != seen) {
                seen = starts_;
                open = true;
            }
        }
    }
}

}  // namespace platform::audio
