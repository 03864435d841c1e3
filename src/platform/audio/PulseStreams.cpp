#include "platform/audio/PulseStreams.h"

#include <sys/eventfd.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/PulseLibrary.h"

namespace platform::audio {

namespace {

constexpr std::size_t kFrameBytes = 2 * kDeviceChannels;
// A running stream that is not wanted is looked at this often; a quiet one is corked
// within this after the quiet it needs.
constexpr std::uint64_t kLookEveryMs = 500;
// After a server has gone, it is tried again this often.
constexpr std::uint64_t kRetryEveryMs = 500;
// A connection that has not become ready by then (a socket that accepts and never
// answers, a stopped server) is dropped and tried anew.
constexpr std::uint64_t kGiveUpAfterMs = 3000;

timeval MsFromNow(std::uint64_t ms) {
    timeval now{};
    gettimeofday(&now, nullptr);
    const std::uint64_t usec = static_cast<std::uint64_t>(now.tv_usec) + ms * 1000;
    now.tv_sec += static_cast<time_t>(usec / 1000000);
    now.tv_usec = static_cast<suseconds_t>(usec % 1000000);
    return now;
}

// The desktop's sound settings show the streams under the game's name and icon, and
// a desktop that ducks or routes by role knows them as a game's.
pa_proplist* GameProperties(const PulseLibrary& pulse, const char* mediaName) {
    pa_proplist* properties = pulse.pa_proplist_new();
    pulse.pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Zentrova");
    pulse.pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "zentrova");
    pulse.pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    if (mediaName != nullptr) pulse.pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, mediaName);
    return properties;
}

}  // namespace

std::unique_ptr<PulseStreams> PulseStreams::Connect(Stream effects, Stream music, std::function<void()> noServer) {
    const PulseLibrary* const pulse = Pulse();
    if (pulse == nullptr) return nullptr;
    std::unique_ptr<PulseStreams> streams(
        new PulseStreams(*pulse, std::move(effects), std::move(music), std::move(noServer)));
    if (!streams->Begin()) return nullptr;
    return streams;
}

PulseStreams::PulseStreams(const PulseLibrary& pulse, Stream effects, Stream music, std::function<void()> noServer)
    : pulse_(pulse), noServer_(std::move(noServer)) {
    slots_[0].plan = std::move(effects);
    slots_[1].plan = std::move(music);
    for (Slot& slot : slots_) slot.owner = this;
}

bool PulseStreams::Begin() {
    posted_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (posted_ < 0) return false;
    loop_ = pulse_.pa_threaded_mainloop_new();
    if (loop_ == nullptr) return false;
    api_ = pulse_.pa_threaded_mainloop_get_api(loop_);
    // Before the loop's thread runs, nothing else touches these.
    postedEvent_ = api_->io_new(api_, posted_, PA_IO_EVENT_INPUT, &OnPosted, this);
    ConnectNow();
    return pulse_.pa_threaded_mainloop_start(loop_) == 0;
}

PulseStreams::~PulseStreams() {
    if (loop_ != nullptr) {
        // The loop's thread only ever waits in poll(), never for an answer: it stops
        // at once, whatever the server does.
        pulse_.pa_threaded_mainloop_stop(loop_);
        // Its thread has gone: what it owned is let go here, without a word to the server.
        DropConnection();
        for (pa_time_event* timer : {lookTimer_, retryTimer_, giveUpTimer_})
            if (timer != nullptr) api_->time_free(timer);
        if (postedEvent_ != nullptr) api_->io_free(postedEvent_);
        pulse_.pa_threaded_mainloop_free(loop_);
    }
    if (posted_ >= 0) close(posted_);
}

void PulseStreams::Start(Which which) {
    slots_[static_cast<int>(which)].startPosted.store(true, std::memory_order_release);
    Post();
}

void PulseStreams::Watch() {
    watchPosted_.store(true, std::memory_order_release);
    Post();
}

// One write to the eventfd per batch of posts: the sound thread clears the pending
// mark before it reads the posts, so a post after that writes again.
void PulseStreams::Post() {
    if (postPending_.exchange(true, std::memory_order_acq_rel)) return;
    const std::uint64_t one = 1;
    // Non-blocking, and the counter cannot fill up at one write per batch.
    [[maybe_unused]] const ssize_t written = write(posted_, &one, sizeof one);
}

PulseStreams::Counts PulseStreams::CountsOf(Which which) const {
    const Slot& slot = slots_[static_cast<int>(which)];
    return {slot.made.load(std::memory_order_acquire), slot.uncorks.load(std::memory_order_acquire),
            slot.running.load(std::memory_order_acquire)};
}

// ---- the sound thread from here on

void PulseStreams::OnPosted(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
    auto* const streams = static_cast<PulseStreams*>(self);
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
    streams->postPending_.store(false, std::memory_order_release);
    streams->TakePosts();
}

void PulseStreams::TakePosts() {
    for (Slot& slot : slots_) {
        if (!slot.startPosted.exchange(false, std::memory_order_acq_rel)) continue;
        if (slot.ready) {
            Uncork(slot);
        } else {
            slot.startAsked = true;  // uncorked once it is ready
        }
    }
    if (watchPosted_.exchange(false, std::memory_order_acq_rel)) ArmLook();
}

void PulseStreams::ConnectNow() {
    pa_proplist* properties = GameProperties(pulse_, nullptr);
    context_ = pulse_.pa_context_new_with_proplist(api_, "Zentrova", properties);
    pulse_.pa_proplist_free(properties);
    if (context_ == nullptr) return Retry();
    pulse_.pa_context_set_state_callback(context_, &OnContextState, this);
    ArmTimer(giveUpTimer_, kGiveUpAfterMs, &OnGiveUp);
    // The server the user's settings name (PULSE_SERVER, client.conf); none is
    // started for the game.
    if (pulse_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        DropConnection();
        if (everReady_) {
            Retry();
        } else {
            NoServer();
        }
    }
}

void PulseStreams::DropConnection() {
    for (Slot& slot : slots_) DropStream(slot);
    if (giveUpTimer_ != nullptr) api_->time_restart(giveUpTimer_, nullptr);
    if (context_ == nullptr) return;
    pulse_.pa_context_set_state_callback(context_, nullptr, nullptr);
    pulse_.pa_context_disconnect(context_);
    pulse_.pa_context_unref(context_);
    context_ = nullptr;
}

void PulseStreams::Retry() {
    link_.store(everReady_ ? Link::Lost : Link::Connecting, std::memory_order_release);
    ArmTimer(retryTimer_, kRetryEveryMs, &OnRetry);
}

// Given once: a connect that fails at once has already told its state callback.
void PulseStreams::NoServer() {
    if (link_.exchange(Link::NoServer, std::memory_order_acq_rel) == Link::NoServer) return;
    if (noServer_) noServer_();
}

void PulseStreams::OnContextState(pa_context* context, void* self) {
    auto* const streams = static_cast<PulseStreams*>(self);
    const PulseLibrary& pulse = streams->pulse_;
    switch (pulse.pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            streams->everReady_ = true;
            streams->api_->time_restart(streams->giveUpTimer_, nullptr);
            streams->link_.store(Link::Ready, std::memory_order_release);
            for (Slot& slot : streams->slots_) streams->MakeStream(slot);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            const bool firstTry = !streams->everReady_;
            streams->DropConnection();
            // No server the first time: the owner plays another way. One that has
            // gone is waited for.
            if (firstTry) {
                streams->NoServer();
            } else {
                streams->Retry();
            }
            break;
        }
        default:
            break;
    }
}

void PulseStreams::OnGiveUp(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* const streams = static_cast<PulseStreams*>(self);
    streams->DropConnection();
    streams->Retry();
}

void PulseStreams::OnRetry(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* const streams = static_cast<PulseStreams*>(self);
    streams->api_->time_restart(streams->retryTimer_, nullptr);
    if (streams->context_ == nullptr) streams->ConnectNow();
}

void PulseStreams::MakeStream(Slot& slot) {
    const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(kDeviceRate),
                                static_cast<std::uint8_t>(kDeviceChannels)};
    pa_proplist* properties = GameProperties(pulse_, slot.plan.name);
    slot.stream = pulse_.pa_stream_new_with_proplist(context_, slot.plan.name, &format, nullptr, properties);
    pulse_.pa_proplist_free(properties);
    if (slot.stream == nullptr) return;
    pulse_.pa_stream_set_state_callback(slot.stream, &OnStreamState, &slot);
    pulse_.pa_stream_set_write_callback(slot.stream, &OnWrite, &slot);
    const auto bytes = [](int frames) { return frames == 0 ? UINT32_MAX : static_cast<std::uint32_t>(frames * kFrameBytes); };
    const pa_buffer_attr buffer{UINT32_MAX, bytes(slot.plan.bufferFrames), UINT32_MAX, bytes(slot.plan.requestFrames),
                                UINT32_MAX};
    slot.ready = false;
    slot.corked = true;
    // Made corked: it starts when there is something to hear.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pulse_.pa_stream_connect_playback(slot.stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        DropStream(slot);
        return;
    }
    slot.made.fetch_add(1, std::memory_order_acq_rel);
}

void PulseStreams::DropStream(Slot& slot) {
    slot.ready = false;
    slot.corked = true;
    slot.running.store(false, std::memory_order_release);
    if (slot.stream == nullptr) return;
    pulse_.pa_stream_set_state_callback(slot.stream, nullptr, nullptr);
    pulse_.pa_stream_set_write_callback(slot.stream, nullptr, nullptr);
    pulse_.pa_stream_disconnect(slot.stream);
    pulse_.pa_stream_unref(slot.stream);
    slot.stream = nullptr;
}

void PulseStreams::OnStreamState(pa_stream* stream, void* bound) {
    Slot& slot = *static_cast<Slot*>(bound);
    PulseStreams& streams = *slot.owner;
    switch (streams.pulse_.pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            slot.ready = true;
            // A start asked for meanwhile, or music that is wanted, made anew after
            // a server came back.
            if (std::exchange(slot.startAsked, false) || (slot.plan.wanted && slot.plan.wanted())) streams.Uncork(slot);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            // The server refused or dropped the stream: connect anew, once libpulse
            // is out of the callback (the connection may not go from inside it).
            streams.ArmTimer(streams.giveUpTimer_, 0, &OnGiveUp);
            break;
        default:
            break;
    }
}

void PulseStreams::Uncork(Slot& slot) {
    if (!slot.corked) return;
    // What the stream held when it was corked is silence by then: a whole buffer of
    // what is to be heard now is written over it from where the server plays, so the
    // sound is the first thing played, with no wait for the server to ask for it.
    Write(slot, static_cast<std::size_t>(slot.plan.bufferFrames) * kFrameBytes, PA_SEEK_RELATIVE_ON_READ);
    if (pa_operation* uncorking = pulse_.pa_stream_cork(slot.stream, 0, nullptr, nullptr))
        pulse_.pa_operation_unref(uncorking);
    slot.corked = false;
    slot.running.store(true, std::memory_order_release);
    slot.uncorks.fetch_add(1, std::memory_order_acq_rel);
    ArmLook();
}

void PulseStreams::Cork(Slot& slot) {
    if (slot.corked || slot.stream == nullptr) return;
    if (pa_operation* corking = pulse_.pa_stream_cork(slot.stream, 1, nullptr, nullptr))
        pulse_.pa_operation_unref(corking);
    slot.corked = true;
    slot.running.store(false, std::memory_order_release);
}

void PulseStreams::OnWrite(pa_stream*, std::size_t bytes, void* bound) {
    Slot& slot = *static_cast<Slot*>(bound);
    slot.owner->Write(slot, bytes, PA_SEEK_RELATIVE);
}

// Writes `bytes` of the stream's fill, the first of them at `seek`.
void PulseStreams::Write(const Slot& slot, std::size_t bytes, pa_seek_mode_t seek) const {
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        std::size_t room = bytes;
        if (pulse_.pa_stream_begin_write(slot.stream, &data, &room) < 0 || data == nullptr) return;
        room = std::min(room, bytes);
        room -= room % kFrameBytes;
        if (room == 0) return;
        slot.plan.fill(slot.plan.context, static_cast<std::int16_t*>(data), room / kFrameBytes);
        if (pulse_.pa_stream_write(slot.stream, data, room, nullptr, 0, seek) < 0) return;
        bytes -= room;
        seek = PA_SEEK_RELATIVE;
    }
}

void PulseStreams::ArmLook() {
    if (looking_) return;
    looking_ = true;
    ArmTimer(lookTimer_, kLookEveryMs, &OnLook);
}

void PulseStreams::OnLook(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* const streams = static_cast<PulseStreams*>(self);
    streams->looking_ = false;
    streams->api_->time_restart(streams->lookTimer_, nullptr);
    streams->Look();
}

// Corks the running streams that are not wanted and have gone quiet; looks again
// while one of them still sounds. While every running stream is wanted, or none
// runs, nothing wakes the thread.
void PulseStreams::Look() {
    bool again = false;
    for (Slot& slot : slots_) {
        if (slot.corked) continue;
        if (slot.plan.wanted && slot.plan.wanted()) continue;
        if (slot.plan.quiet()) {
            Cork(slot);
        } else {
            again = true;
        }
    }
    if (again) ArmLook();
}

void PulseStreams::ArmTimer(pa_time_event*& event, std::uint64_t ms,
                            void (*callback)(pa_mainloop_api*, pa_time_event*, const timeval*, void*)) {
    const timeval when = MsFromNow(ms);
    if (event == nullptr) {
        event = api_->time_new(api_, &when, callback, this);
    } else {
        api_->time_restart(event, &when);
    }
}

}  // namespace platform::audio
