// Closes sound streams once they have been quiet for a while, from a thread of its
// own (closing a device waits for its last buffer). While every open stream is
// wanted, or every stream is closed, the thread sleeps until told that this has
// changed: silence, and music that plays on, wake nothing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::audio {

class SdlStream;

class StreamCloser {
public:
    struct Watched {
        SdlStream* stream;
        std::function<bool()> quiet;   // may be closed now; asked on the closer's thread
        std::function<bool()> wanted;  // empty, or true while it must stay open, quiet or not
    };

    explicit StreamCloser(std::vector<Watched> watched);
    ~StreamCloser();
    StreamCloser(const StreamCloser&) = delete;
    StreamCloser& operator=(const StreamCloser&) = delete;

    // After a stream has been started, or one has stopped being wanted: watch the
    // streams until they are quiet.
    void Watch();

private:
    void Run();

    const std::vector<Watched> watched_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::uint64_t changes_ = 0;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace platform::audio
