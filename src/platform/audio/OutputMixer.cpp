#include "platform/audio/OutputMixer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/audio/AudioFormat.h"

namespace platform::audio {

namespace {

// `sample` at `gain` of kFadeFrames steps (kFadeFrames is full level): a fading
// sound's gain is the frames it has left before silence.
constexpr std::int32_t Faded(std::int32_t sample, std::size_t gain) {
    return static_cast<std::int32_t>(sample * static_cast<std::int64_t>(gain) / static_cast<std::int64_t>(kFadeFrames));
}

void Saturate(const std::int32_t* sum, std::int16_t* out, std::size_t samples) {
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[i], std::numeric_limits<std::int16_t>::min(),
                                                                    std::numeric_limits<std::int16_t>::max()));
    }
}

bool AllZero(const std::int32_t* sum, std::size_t samples) {
    return std::all_of(sum, sum + samples, [](std::int32_t s) { return s == 0; });
}

}  // namespace

OutputMixer::OutputMixer(std::size_t musicFrames) : music_(musicFrames) {}

std::uint32_t OutputMixer::AddSound(Sound sound) {
    if (soundCount_ == kMaxSounds) return 0;
    sounds_[soundCount_] = std::move(sound);
    return ++soundCount_;  // published to the callback by the request that names it
}

std::uint32_t OutputMixer::PlayEffect(std::uint32_t id, bool loop) {
    const EffectRequest last = EffectRequest::Unpacked(effectRequest_.load(std::memory_order_relaxed));
    const EffectRequest request{last.serial + 1, id, loop};
    // Publishes the request, and the sound it names, to the effects callback.
    effectRequest_.store(request.Packed(), std::memory_order_release);
    return request.serial;
}

bool OutputMixer::EffectSounding(std::uint32_t serial) const {
    const EffectProgress progress = EffectProgress::Unpacked(effectProgress_.load(std::memory_order_acquire));
    return progress.taken != serial || progress.sounding == serial;
}

std::uint64_t OutputMixer::EffectsQuietFrames() const {
    const std::uint32_t asked = EffectRequest::Unpacked(effectRequest_.load(std::memory_order_acquire)).serial;
    // Read before the count, which the callback stores first: a request taken in the
    // same callback comes with its own count.
    const EffectProgress progress = EffectProgress::Unpacked(effectProgress_.load(std::memory_order_acquire));
    if (progress.taken != asked) return 0;
    return effectsQuietFrames_.load(std::memory_order_acquire);
}

void OutputMixer::StopMusic() {
    musicStopAt_.store(music_.WritePosition(), std::memory_order_relaxed);
    // Publishes the stop and its position to the music callback.
    musicStopRequests_.fetch_add(1, std::memory_order_release);
}

void OutputMixer::TakeEffectRequest() {
    const EffectRequest request = EffectRequest::Unpacked(effectRequest_.load(std::memory_order_acquire));
    if (request.serial == takenSerial_) return;
    takenSerial_ = request.serial;
    // The sound that was playing fades out under the new one instead of being cut.
    if (current_.id != 0) {
        fading_ = current_;
        fading_.fadeLeft = kFadeFrames;
    }
    current_ = Voice{request.id <= kMaxSounds ? request.id : 0, 0, request.loop, 0};
}

void OutputMixer::TakeMusicStop() {
    const std::uint32_t stops = musicStopRequests_.load(std::memory_order_acquire);
    if (stops == takenStops_) return;
    takenStops_ = stops;
    musicDropTo_ = musicStopAt_.load(std::memory_order_relaxed);
    // A fade already under way goes on from where it is; a new one takes a whole
    // fade from here.
    const std::uint64_t read = music_.ReadPosition();
    if (!musicFading_ && read < musicDropTo_) {
        musicFading_ = true;
        musicSilentAt_ = read + kFadeFrames;
    }
}

void OutputMixer::AddMusic(std::int32_t* sum, std::size_t frames) {
    std::int16_t block[kBlockFrames * kDeviceChannels];
    std::size_t done = 0;
    if (musicFading_) {
        // Up to the fade's silence, but nothing written after the stop: each frame at
        // the frames it has left before the silence, at most full level.
        const std::uint64_t from = music_.ReadPosition();
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(frames, musicSilentAt_ - from));
        const std::size_t got = music_.Read(block, want, musicDropTo_);
        for (std::size_t i = 0; i < got * kDeviceChannels; ++i)
            sum[i] += Faded(block[i], static_cast<std::size_t>(std::min<std::uint64_t>(kFadeFrames, musicSilentAt_ - from - i / 2)));
        done = got;
        if (from + got == musicSilentAt_ || got < want) {
            musicFading_ = false;
            music_.SkipTo(musicDropTo_);
        }
    }
    // Whatever the ring cannot give is silence: never old samples.
    const std::size_t got = music_.Read(block, frames - done);
    for (std::size_t i = 0; i < got * kDeviceChannels; ++i) sum[done * kDeviceChannels + i] += block[i];
}

void OutputMixer::AddVoice(Voice& voice, std::int32_t* sum, std::size_t frames) {
    if (voice.id == 0) return;
    const Sound& sound = sounds_[voice.id - 1];
    const std::size_t length = sound.Frames();
    for (std::size_t i = 0; i < frames; ++i) {
        if (voice.position >= length && voice.loop && length > 0) voice.position = 0;
        if (voice.position >= length || (voice.fadeLeft > 0 && --voice.fadeLeft == 0)) {
            voice.id = 0;
            return;
        }
        const std::int16_t* frame = &sound.samples[voice.position * kDeviceChannels];
        const std::size_t gain = voice.fadeLeft > 0 ? voice.fadeLeft : kFadeFrames;
        sum[i * 2] += Faded(frame[0], gain);
        sum[i * 2 + 1] += Faded(frame[1], gain);
        ++voice.position;
    }
}

void OutputMixer::MixEffects(std::int16_t* out, std::size_t frames) {
    TakeEffectRequest();
    for (std::size_t at = 0; at < frames; at += kBlockFrames) {
        const std::size_t n = std::min(frames - at, kBlockFrames);
        std::int32_t sum[kBlockFrames * kDeviceChannels] = {};
        AddVoice(current_, sum, n);
        AddVoice(fading_, sum, n);
        effectsQuiet_ = AllZero(sum, n * kDeviceChannels) ? effectsQuiet_ + n : 0;
        Saturate(sum, out + at * kDeviceChannels, n * kDeviceChannels);
    }
    // Publishes the count to whoever closes idle streams; stored before the progress,
    // which is read first.
    effectsQuietFrames_.store(effectsQuiet_, std::memory_order_release);
    // Publishes the taken and the sounding serial together to the game thread, so that
    // a sound just taken never reads as over.
    effectProgress_.store(EffectProgress{takenSerial_, current_.id != 0 ? takenSerial_ : 0}.Packed(),
                          std::memory_order_release);
}

void OutputMixer::MixMusic(std::int16_t* out, std::size_t frames) {
    TakeMusicStop();
    for (std::size_t at = 0; at < frames; at += kBlockFrames) {
        const std::size_t n = std::min(frames - at, kBlockFrames);
        std::int32_t sum[kBlockFrames * kDeviceChannels] = {};
        AddMusic(sum, n);
        musicQuiet_ = AllZero(sum, n * kDeviceChannels) ? musicQuiet_ + n : 0;
        Saturate(sum, out + at * kDeviceChannels, n * kDeviceChannels);
    }
    // Publishes the count to whoever closes idle streams.
    musicQuietFrames_.store(musicQuiet_, std::memory_order_release);
}

}  // namespace platform::audio
