#include "platform/audio/WaveDecoder.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/AudioFormat.h"

namespace platform::audio {

std::optional<Sound> DecodeWave(const std::string& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return std::nullopt;
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &spec, &data, &length) == nullptr) return std::nullopt;

    std::optional<Sound> sound;
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const double frames = frameBytes == 0 ? 0.0 : static_cast<double>(length / frameBytes) * kDeviceRate / spec.freq;
    SDL_AudioCVT convert;
    if (frames <= static_cast<double>(kMaxSoundFrames) &&
        SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kDeviceChannels,
                          kDeviceRate) >= 0) {
        std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(convert.len_mult));
        std::memcpy(work.data(), data, length);
        convert.buf = work.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) == 0) {
            sound.emplace();
            sound->samples.resize(static_cast<std::size_t>(convert.len_cvt) / sizeof(std::int16_t) / kDeviceChannels *
                                  kDeviceChannels);
            std::memcpy(sound->samples.data(), work.data(), sound->samples.size() * sizeof(std::int16_t));
        }
    }
    SDL_FreeWAV(data);
    return sound;
}

}  // namespace platform::audio
