#include "platform/audio/WaveDecoder.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/WaveHeader.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/SdlLibrary.h"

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
std::optional<Sound> Converted(const SdlLibrary& sdl, const SDL_AudioSpec& wave, const Uint8* data, Uint32 length) {
    SDL_AudioCVT convert;
    if (sdl.BuildAudioCVT(&convert, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, kDeviceChannels,
                          kDeviceRate) < 0)
        return std::nullopt;
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(convert.len_mult));
    std::memcpy(work.data(), data, length);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (sdl.ConvertAudio(&convert) != 0) return std::nullopt;
    Sound sound;
    sound.samples.resize(static_cast<std::size_t>(convert.len_cvt) / sizeof(std::int16_t) / kDeviceChannels *
                         kDeviceChannels);
    // A chunk of a byte or two converts to no whole frame at all.
    if (sound.samples.empty()) return std::nullopt;
    std::memcpy(sound.samples.data(), work.data(), sound.samples.size() * sizeof(std::int16_t));
    return sound;
}

}  // namespace

std::optional<Sound> DecodeWave(const std::string& bytes) {
    // SDL allocates what a chunk claims before it reads a byte of it, so a 4 KB file
    // whose data chunk claims 4 GiB would take 4 GiB: the chunks are walked first.
    if (!WaveChunksFitInFile(bytes)) return std::nullopt;
    const SdlLibrary* const sdl = Sdl();
    if (sdl == nullptr) return std::nullopt;
    SDL_RWops* source = sdl->RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return std::nullopt;
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (sdl->LoadWAV_RW(source, 1, &wave, &data, &length) == nullptr) return std::nullopt;

    std::optional<Sound> sound;
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(wave.format) / 8 * wave.channels;
    const std::size_t fileFrames = frameBytes == 0 ? 0 : length / frameBytes;
    // A sound with no whole frame is as unreadable as no sound at all.
    const bool fitsCap = fileFrames > 0 && wave.freq > 0 &&
                         static_cast<double>(fileFrames) * kDeviceRate / wave.freq <= static_cast<double>(kMaxSoundFrames);
    if (fitsCap) {
        sound = AsItIs(wave, data, length);
        if (!sound) sound = Converted(*sdl, wave, data, length);
    }
    sdl->FreeWAV(data);
    return sound;
}

}  // namespace platform::audio
