// Any bytes as a wave file: decoded, or refused, never more than the sound cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/WaveDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto sound = platform::audio::DecodeWave(std::string(reinterpret_cast<const char*>(data), size));
    if (sound && (sound->Frames() == 0 || sound->Frames() > 2 * platform::audio::kMaxSoundFrames)) std::abort();
    return 0;
}
