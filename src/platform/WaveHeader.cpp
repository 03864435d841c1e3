/*
 * Walks a wave file's chunks twice: the first pass checks each length against the bytes present,
 * the second reads the format and measures the sound. The second pass does no bounds checks of its
 * own, so it relies on the first having succeeded. The first data chunk settles the answer.
 */
#include "platform/WaveHeader.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

// Goes from the last byte down, so 44 AC 00 00 gives 0xAC44, 44100. The caller makes sure the
// bytes are there.
std::uint32_t Little(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count; i-- > 0;) value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint32_t kMaxRate = 192000;

}  // namespace

bool WaveChunksFitInFile(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return false;
    if (Little(bytes, 4, 4) > bytes.size() - 8) return false;
    std::size_t at = 12;
    while (bytes.size() - at >= 8) {
        const std::uint32_t length = Little(bytes, at + 4, 4);
        // Compared with what is left, not added to the position, so a huge length cannot wrap.
        if (length > bytes.size() - at - 8) return false;
        at += 8 + std::size_t{length};
        // A 5-byte body takes 6; without the clamp a missing pad byte would make the next
        // subtraction wrap.
        at = std::min(bytes.size(), at + length % 2);
    }
    return true;
}

std::optional<WaveInfo> InspectPcmWave(std::string_view bytes) {
    if (!WaveChunksFitInFile(bytes)) return std::nullopt;
    std::optional<WaveInfo> format;
    std::size_t at = 12;
    while (bytes.size() - at >= 8) {
        const std::string_view tag = bytes.substr(at, 4);
        const std::uint32_t length = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (tag == "fmt " && length >= 16) {
            WaveInfo info;
            const auto formatTag = static_cast<std::uint16_t>(Little(bytes, body, 2));
            info.channels = static_cast<std::uint16_t>(Little(bytes, body + 2, 2));
            info.rate = Little(bytes, body + 4, 4);
            const auto blockAlign = Little(bytes, body + 12, 2);
            info.bits = static_cast<std::uint16_t>(Little(bytes, body + 14, 2));
            // The channel and bit checks also keep the frame size below from being zero.
            const bool plain = formatTag == kPcm && (info.channels == 1 || info.channels == 2) &&
                               (info.bits == 8 || info.bits == 16) && info.rate >= 1 && info.rate <= kMaxRate &&
                               blockAlign == info.channels * info.bits / 8u;
            if (!plain) return std::nullopt;
            format = info;
        } else if (tag == "data") {
            // The data comes after its format, as every player expects.
            if (!format) return std::nullopt;
            // A partial last frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
            format->frames = length / (format->channels * format->bits / 8u);
            // Multiplied in 64 bits; at 44100 Hz the limit is 1323000 frames.
            const bool fits = format->frames > 0 &&
                              format->frames * 1000 <= std::uint64_t{kMaxSoundMs} * format->rate;
            if (!fits) return std::nullopt;
            return format;
        }
        at = std::min(bytes.size(), body + length + length % 2);
    }
    return std::nullopt;
}

}  // namespace platform
