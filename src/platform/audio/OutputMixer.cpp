#include "platform/audio/OutputMixer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/audio/AudioFormat.h"

namespace platform::audio {

namespace {

constexpr std::int32_t Faded(std::int32_t sample, std::size_t left) {
    return static_cast<std::int32_t>(sample * static_cast<std::int64_t>(left) / static_cast<std::int64_t>(kFadeFrames));
}

}  // namespace

OutputMixer::OutputMixer(std::size_t musicFrames) : music_(musicFrames) {}

std::uint32_t OutputMixer::AddSound(Sound sound) {
    if (soundCount_ == kMaxSounds) return 0;
    sounds_[soundCount_] = std::move(sound);
    return ++soundCount_;  // published to the callback by the request that names it
}

std::uint32_t OutputMixer::PlayEffect(std::uint32_t id, bool loop) {
    const std::uint32_t serial = static_cast<std::uint32_t>(effectRequest_.load(std::memory_order_relaxed) >> 32) + 1;
    effectRequest_.store(std::uint64_t{serial} << 32 | std::uint64_t{id} << 1 | (loop ? 1u : 0u),
                         std::memory_order_release);
    return serial;
}

bool OutputMixer::EffectSounding(std::uint32_t serial) const {
    return effectTaken_.load(std::memory_order_acquire) != serial ||
           effectSounding_.load(std::memory_order_acquire) == serial;
}

void OutputMixer::StopMusic() {
    musicStopAt_.store(music_.WritePosition(), std::memory_order_relaxed);
    musicStops_.fetch_add(1, std::memory_order_release);
}

void OutputMixer::TakeRequests() {
    const std::uint64_t request = effectRequest_.load(std::memory_order_acquire);
    const auto serial = static_cast<std::uint32_t>(request >> 32);
    if (serial != seenSerial_) {
        seenSerial_ = serial;
        // The sound that was playing fades out under the new one instead of being cut.
        if (current_.id != 0) {
            fading_ = current_;
            fading_.fadeLeft = kFadeFrames;
        }
        current_ = Voice{static_cast<std::uint32_t>(request >> 1) & 0x7FFFFFFFu, 0, (request & 1u) != 0, 0};
        if (current_.id > kMaxSounds) current_.id = 0;
        effectTaken_.store(serial, std::memory_order_release);
    }

    const std::uint32_t stops = musicStops_.load(std::memory_order_acquire);
    if (stops != seenStops_) {
        seenStops_ = stops;
        musicFadeEnd_ = musicStopAt_.load(std::memory_order_relaxed);
        // A fade already under way goes on from where it is.
        if (musicFadeLeft_ == 0 && music_.ReadPosition() < musicFadeEnd_) musicFadeLeft_ = kFadeFrames;
    }
}

void OutputMixer::MixMusic(std::int32_t* sum, std::size_t frames) {
    std::int16_t block[kBlockFrames * kDeviceChannels];
    std::size_t done = 0;
    if (musicFadeLeft_ > 0) {
        const std::size_t want = std::min(frames, musicFadeLeft_);
        const std::size_t got = music_.Read(block, want, musicFadeEnd_);
        for (std::size_t i = 0; i < got * kDeviceChannels; ++i) sum[i] += Faded(block[i], musicFadeLeft_ - i / 2);
        musicFadeLeft_ -= got;
        done = got;
        if (musicFadeLeft_ == 0 || got < want) {
            musicFadeLeft_ = 0;
            music_.SkipTo(musicFadeEnd_);
        }
    }
    // Whatever the ring cannot give is silence: never old samples.
    const std::size_t got = music_.Read(block, frames - done);
    for (std::size_t i = 0; i < got * kDeviceChannels; ++i) sum[done * kDeviceChannels + i] += block[i];
}

void OutputMixer::MixVoice(Voice& voice, std::int32_t* sum, std::size_t frames) {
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

void OutputMixer::Mix(std::int16_t* out, std::size_t frames) {
    TakeRequests();
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlockFrames);
        std::int32_t sum[kBlockFrames * kDeviceChannels] = {};
        MixMusic(sum, n);
        MixVoice(current_, sum, n);
        MixVoice(fading_, sum, n);
        for (std::size_t i = 0; i < n * kDeviceChannels; ++i) {
            out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[i], std::numeric_limits<std::int16_t>::min(),
                                                                        std::numeric_limits<std::int16_t>::max()));
        }
        out += n * kDeviceChannels;
        frames -= n;
    }
    effectSounding_.store(current_.id != 0 ? seenSerial_ : 0, std::memory_order_release);
}

}  // namespace platform::audio
