/*
 * Builds a WAVE file in memory and parses one back, with no file access of its own. Encode lays
 * down a fixed 44-byte header and then the samples through Put and PutTag. Decode walks the chunk
 * list with Get and TagAt until it meets the sound data, and needs the format chunk to come first.
 * Both directions share the little-endian helpers, so a change of byte order or width in one must
 * be matched in the other.
 */
#include "WaveFile.h"

#include <stdexcept>
#include <string>

namespace datagen::wave {
namespace {

// Lowest byte first, as RIFF stores numbers: Put(out, 0x1234, 2) appends 0x34, then 0x12.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t Get(const std::vector<std::uint8_t>& in, std::size_t pos, int bytes) {
    if (pos + static_cast<std::size_t>(bytes) > in.size()) throw std::runtime_error("WAVE file cut short");
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[pos + static_cast<std::size_t>(i)];
    return value;
}

// A tag that would run past the end counts as no match instead of an error, so an empty file gets
// Decode's "not a RIFF WAVE file" message.
bool TagAt(const std::vector<std::uint8_t>& in, std::size_t pos, const char* tag) {
    return pos + 4 <= in.size() && std::string(in.begin() + static_cast<std::ptrdiff_t>(pos),
                                               in.begin() + static_cast<std::ptrdiff_t>(pos + 4)) == tag;
}

}  // namespace

std::vector<std::uint8_t> Encode(const Pcm& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(pcm.channels * 2);
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36. Six samples give 12 data bytes, so 48 here and 56 bytes in all.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, static_cast<std::uint32_t>(pcm.channels), 2);
    Put(out, static_cast<std::uint32_t>(pcm.sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(pcm.sampleRate) * blockAlign, 4);
    Put(out, blockAlign, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (std::int16_t sample : pcm.samples) Put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

Pcm Decode(const std::vector<std::uint8_t>& file) {
    if (!TagAt(file, 0, "RIFF") || !TagAt(file, 8, "WAVE")) throw std::runtime_error("not a RIFF WAVE file");
    Pcm pcm;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= file.size()) {
        const std::uint32_t size = Get(file, pos + 4, 4);
        const std::size_t body = pos + 8;
        // The loop condition guarantees body <= file.size(), so this subtraction cannot wrap.
        if (size > file.size() - body) throw std::runtime_error("WAVE chunk runs past the end of the file");
        if (TagAt(file, pos, "fmt ")) {
            if (size < 16 || Get(file, body, 2) != 1) throw std::runtime_error("not PCM");
            pcm.channels = static_cast<int>(Get(file, body + 2, 2));
            pcm.sampleRate = static_cast<int>(Get(file, body + 4, 4));
            pcm.bitsPerSample = static_cast<int>(Get(file, body + 14, 2));
            if (pcm.bitsPerSample != 16) throw std::runtime_error("not 16-bit");
            haveFormat = true;
        } else if (TagAt(file, pos, "data")) {
            if (!haveFormat) throw std::runtime_error("data before format");
            // An odd last byte is half a sample and is dropped.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                pcm.samples.push_back(static_cast<std::int16_t>(Get(file, body + i, 2)));
            return pcm;
        }
        // Chunks are padded to an even length, but the size field leaves the pad byte out: a size
        // of 3 moves on by 8 + 3 + 1 = 12.
        pos = body + size + (size & 1);
    }
    throw std::runtime_error("no data chunk");
}

}  // namespace datagen::wave
