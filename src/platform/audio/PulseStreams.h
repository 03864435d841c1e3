// The game's two playback streams on one connection to a pulse server (PulseAudio,
// or PipeWire's pulse server), kept for the game's life. A stream is corked once it
// has been quiet a while and uncorked by the next sound: a corked stream costs the
// server no requests and the game no wake-ups, and a sound after a silence needs no
// new connection and no new stream. A server that goes away is connected to again,
// and the streams made anew, whenever it is back.
//
// Threads: the game's thread constructs, posts (Start, Watch) and destroys, and
// never waits for the server: posting is an atomic and a write to an eventfd. All
// that talks to the server, the quiet and wanted checks and the fills run on the
// sound thread (libpulse's threaded main loop).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <pulse/pulseaudio.h>

namespace platform::audio {

struct PulseLibrary;

class PulseStreams {
public:
    // Fills `frames` stereo frames at the device rate; called on the sound thread.
    using Fill = void (*)(void* context, std::int16_t* out, std::size_t frames);

    struct Stream {
        const char* name;  // a word for it ("effects", "music"), in the server's list
        int bufferFrames;   // what the server holds of it ahead of the speakers
        int requestFrames;  // how much it asks for at a time; 0: the server's choice
        Fill fill;
        void* context;
        std::function<bool()> quiet;   // may be corked now; asked on the sound thread
        std::function<bool()> wanted;  // empty, or true while it must stay uncorked, quiet or not
    };
    enum class Which { Effects = 0, Music = 1 };
    enum class Link {
        Connecting,  // the first connection is on its way
        Ready,       // connected, the streams made or on their way
        Lost,        // the server has gone: trying again every half second
        NoServer,    // none answered the first time: the owner plays elsewhere
    };
    // What the sound thread has done with one stream, for the tests and the bench.
    struct Counts {
        std::uint64_t made = 0;     // streams made for it, one per connection
        std::uint64_t uncorks = 0;  // times it was started again after a cork
        bool running = false;       // made and uncorked now
    };

    // Connects on a thread of its own and returns at once; null when libpulse
    // cannot be loaded. `noServer`, if given, is called on the sound thread when no
    // server answers the first time (the state is NoServer by then).
    static std::unique_ptr<PulseStreams> Connect(Stream effects, Stream music, std::function<void()> noServer = {});
    // Leaves at once: the streams' last buffers and the server's answer are not
    // waited for.
    ~PulseStreams();
    PulseStreams(const PulseStreams&) = delete;
    PulseStreams& operator=(const PulseStreams&) = delete;

    // Game thread: something is to be heard on the stream; it is uncorked (or made
    // uncorked as soon as the server allows).
    void Start(Which which);
    // Game thread: a stream has stopped being wanted; the sound thread looks at the
    // streams until the quiet ones are corked.
    void Watch();

    Link State() const { return link_.load(std::memory_order_acquire); }
    Counts CountsOf(Which which) const;

private:
    struct Slot {
        PulseStreams* owner = nullptr;
        Stream plan;  // what the owner asked for: name, buffers, fill, when quiet, when wanted
        pa_stream* stream = nullptr;  // the sound thread's, like everything below
        bool ready = false;
        bool corked = true;
        bool startAsked = false;  // a start posted before the stream was ready
        std::atomic<bool> startPosted{false};  // game thread to sound thread
        std::atomic<std::uint64_t> made{0};
        std::atomic<std::uint64_t> uncorks{0};
        std::atomic<bool> running{false};
    };

    PulseStreams(const PulseLibrary& pulse, Stream effects, Stream music, std::function<void()> noServer);
    bool Begin();
    void Post();

    // Sound thread.
    void ConnectNow();
    void DropConnection();
    void Retry();
    void NoServer();
    void MakeStream(Slot& slot);
    void DropStream(Slot& slot);
    void Uncork(Slot& slot);
    void Cork(Slot& slot);
    void Write(const Slot& slot, std::size_t bytes, pa_seek_mode_t seek) const;
    void TakePosts();
    void Look();
    void ArmLook();
    void ArmTimer(pa_time_event*& event, std::uint64_t ms, void (*callback)(pa_mainloop_api*, pa_time_event*,
                                                                           const struct timeval*, void*));
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* slot);
    static void OnWrite(pa_stream* stream, std::size_t bytes, void* slot);
    static void OnPosted(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self);
    static void OnLook(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);
    static void OnRetry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);
    static void OnGiveUp(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);

    const PulseLibrary& pulse_;
    std::array<Slot, 2> slots_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    int posted_ = -1;  // eventfd: the game thread's posts
    pa_io_event* postedEvent_ = nullptr;
    std::atomic<bool> postPending_{false};
    std::atomic<bool> watchPosted_{false};
    std::atomic<Link> link_{Link::Connecting};
    const std::function<void()> noServer_;
    // The sound thread's.
    pa_context* context_ = nullptr;
    bool everReady_ = false;
    pa_time_event* lookTimer_ = nullptr;
    bool looking_ = false;
    pa_time_event* retryTimer_ = nullptr;
    pa_time_event* giveUpTimer_ = nullptr;  // a connection that never answers is tried anew
};

}  // namespace platform::audio
