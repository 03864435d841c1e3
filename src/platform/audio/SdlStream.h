// One playback stream on SDL's audio device: opened when something is to be heard
// and closed again once it has been quiet a while. SDL 2 keeps a paused device's
// thread running and the sound server asking, so closing is what makes silence cost
// nothing. SDL's audio must be up (SdlLibrary.h) while a stream is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace platform::audio {

class SdlStream {
public:
    // Fills `frames` stereo frames at the device rate; called on SDL's thread.
    using Fill = void (*)(void* context, std::int16_t* out, std::size_t frames);

    // name: a word for the stream ("music", "effects"); on SDL's disk driver each
    // stream writes the file SDL_DISKAUDIOFILE names with ".name" appended.
    SdlStream(std::string name, int bufferFrames, Fill fill, void* context);
    ~SdlStream();
    SdlStream(const SdlStream&) = delete;
    SdlStream& operator=(const SdlStream&) = delete;

    // Opens and starts the device unless it runs; false (with SDL's reason in
    // `error`) when it cannot.
    bool Start(std::string* error = nullptr);
    // Closes the device if it runs and `quiet()` holds, judged under the lock that
    // Start takes, so that a start cannot slip in between. Waits for the device's
    // last buffer: not for the game thread. True when it closed the device.
    bool CloseIf(const std::function<bool()>& quiet);
    bool Running() const;

private:
    struct Binding {
        Fill fill;
        void* context;
    };
    static void Callback(void* binding, unsigned char* stream, int length);

    const std::string name_;
    const int bufferFrames_;
    Binding binding_;  // SDL's thread reads it
    mutable std::mutex lock_;
    std::uint32_t device_ = 0;  // SDL's id, 0 while closed
};

}  // namespace platform::audio
