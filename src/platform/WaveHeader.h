// What a WAV file's header claims, checked before anything plays it: a file of a few
// kilobytes may claim a 4 GiB data chunk, and a player that believes it reads or
// allocates that much. Plain C++, so that it can be tried on any bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// True when the bytes start as a RIFF WAVE file whose RIFF size and every chunk up
// to the end of the file fit in the file (only the pad byte after an odd-sized last
// chunk may be missing).
bool WaveChunksFitInFile(std::string_view bytes);

struct WaveInfo {
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint64_t frames = 0;
};

// The largest wave file read (the game's own are under 100 KB).
inline constexpr std::uintmax_t kMaxWaveFileBytes = 1u << 20;

// The longest sound played: 30 s.
inline constexpr std::uint32_t kMaxSoundMs = 30 * 1000;

// The sound of a plain PCM wave (8 or 16 bits, mono or stereo, 1 Hz to 192 kHz)
// whose chunks fit in the file and whose data holds at least one whole frame and at
// most kMaxSoundMs; nothing for anything else.
std::optional<WaveInfo> InspectPcmWave(std::string_view bytes);

}  // namespace platform
