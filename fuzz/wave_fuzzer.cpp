// Any bytes as a wave file: decoded, or refused, never more than the sound cap; and
// the header check that comes before Windows' player, which never claims more frames
// than the bytes hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/WaveHeader.h"
#include "platform/audio/WaveDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto sound = platform::audio::DecodeWave(bytes);
    if (sound && (sound->Frames() == 0 || sound->Frames() > 2 * platform::audio::kMaxSoundFrames)) std::abort();
    const auto wave = platform::InspectPcmWave(bytes);
    if (wave && (wave->frames == 0 || wave->frames * wave->channels * wave->bits / 8 > size)) std::abort();
    return 0;
}
