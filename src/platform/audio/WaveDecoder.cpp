#include "platform/audio/WaveDecoder.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace platform::audio {

namespace {

// 16-bit sound at the device rate, as the game's own are, is taken as it is: SDL's
// converter goes through floating point and loses a bit on the way back.
std::optional<Sound> AsItIs(const SDL_AudioSpec& wave, const Uint8* data, Uint32 length) {
    if (wave.format != AUDIO_S16SYS || wave.freq != kDeviceRate || (wave.channels != 1 && wave.channels != 2))
        return std::nullopt;
    const std::size_t channels = wave.channels;
    const std::size_t frames = length / 2 / channels;
    Sound sound;
    sound.samples.resize(frames * kDeviceChannels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < kDeviceChannels; ++channel)
            std::memcpy(&sound.samples[frame * kDeviceChannels + channel], data + 2 * (frame * channels + channel % channels), 2);
    }
    return sound;
}

// Anything else SDL reads, through its converter.
std::optional<Sound> Converted(const SDL_AudioSpec& wave, const Uint8* data, Uint32 length) {
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, kDeviceChannels,
                          kDeviceRate) < 0)
        return std::nullopt;
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(convert.len_mult));
    std::memcpy(work.data(), data, length);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) return std::nullopt;
    Sound sound;
    sound.samples.resize(static_cast<std::size_t>(convert.len_cvt) / sizeof(std::int16_t) / kDeviceChannels *
                         kDeviceChannels);
    std::memcpy(sound.samples.data(), work.data(), sound.samples.size() * sizeof(std::int16_t));
    return sound;
}

}  // namespace

std::optional<Sound> DecodeWave(const std::string& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return std::nullopt;
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &wave, &data, &length) == nullptr) return std::nullopt;

    std::optional<Sound> sound;
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(wave.format) / 8 * wave.channels;
    const double frames = frameBytes == 0 ? 0.0 : static_cast<double>(length / frameBytes) * kDeviceRate / wave.freq;
    if (frames <= static_cast<double>(kMaxSoundFrames)) {
        sound = AsItIs(wave, data, length);
        if (!sound) sound = Converted(wave, data, length);
    }
    SDL_FreeWAV(data);
    return sound;
}

}  // namespace platform::audio
