/*
 * Builds a complete SoundFont in memory from the inside out. Small helpers append little-endian
 * fields to byte vectors, record builders lay out the fixed-size tables on top of them, and the
 * result is wrapped in chunks, then lists, then one RIFF chunk. The tables refer to each other by
 * index, so a changed record count has to be carried into the bags and the closing records that
 * bound them.
 */
#include "SoundFontFile.h"

#include <cmath>
#include <string>

namespace datagen {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps the low `bytes` bytes, lowest first; `bytes` may be at most 4, since a shift by 32 is
// undefined for this type.
void Little(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A name field of `size` bytes, padded with zeros.
void Name(Bytes& out, const std::string& name, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

// The size field is taken before padding, so the zero that evens out an odd body isn't counted: a
// 3-byte body records 3 but occupies 12 bytes with its header. `id` must be four characters.
Bytes Chunk(const std::string& id, const Bytes& body) {
    Bytes out(id.begin(), id.end());
    Little(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}

// The type is part of the body, so the list's size includes those four bytes.
Bytes List(const std::string& type, const std::vector<Bytes>& chunks) {
    Bytes body(type.begin(), type.end());
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    return Chunk("LIST", body);
}

constexpr std::uint32_t kSampleFrames = 64;

// One period of the sine takes 16 frames. Negative values wrap to two's complement in the cast, as
// 16-bit PCM needs.
Bytes SampleData() {
    Bytes out;
    for (std::uint32_t i = 0; i < kSampleFrames; ++i)
        Little(out, static_cast<std::uint16_t>(std::lround(8000 * std::sin(2 * M_PI * i / 16.0))), 2);
    for (int i = 0; i < 46; ++i) Little(out, 0, 2);  // the silence every sample must be followed by
    return out;
}

Bytes PresetHeaders() {
    Bytes out;
    // The closing record's zone index ends the range of the one before it, so "Seed" owns zone 0
    // alone.
    for (const auto& [name, bag] : {std::pair{"Seed", 0u}, std::pair{"EOP", 1u}}) {
        Name(out, name, 20);
        Little(out, 0, 2);    // program
        Little(out, 0, 2);    // bank
        Little(out, bag, 2);  // first zone
        Little(out, 0, 4);    // library, genre, morphology
        Little(out, 0, 4);
        Little(out, 0, 4);
    }
    return out;
}

// Zones: pairs of (first generator, first modulator), with the closing one.
Bytes Bags(std::initializer_list<std::uint16_t> generators) {
    Bytes out;
    for (std::uint16_t generator : generators) {
        Little(out, generator, 2);
        Little(out, 0, 2);
    }
    return out;
}

// Generators: pairs of (operator, amount), with the closing one.
Bytes Generators(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> generators) {
    Bytes out;
    for (const auto& [op, amount] : generators) {
        Little(out, op, 2);
        Little(out, amount, 2);
    }
    Little(out, 0, 4);
    return out;
}

// Both bag tables point at modulator 0, which is this all-zero record, so no zone has a modulator.
Bytes ClosingModulator() { return Bytes(10, 0); }

Bytes Instruments() {
    Bytes out;
    Name(out, "Seed", 20);
    Little(out, 0, 2);
    Name(out, "EOI", 20);
    Little(out, 1, 2);
    return out;
}

Bytes SampleHeaders() {
    Bytes out;
    Name(out, "Sine", 20);
    Little(out, 0, 4);              // start
    Little(out, kSampleFrames, 4);  // end
    // Frames 16 to 48 hold exactly two periods, so the loop joins without a jump.
    Little(out, 16, 4);             // loop start
    Little(out, 48, 4);             // loop end
    Little(out, 22050, 4);          // rate
    out.push_back(60);              // original key
    out.push_back(0);               // correction
    Little(out, 0, 2);              // link
    Little(out, 1, 2);              // mono
    // The closing header is a name followed by zeros, 46 bytes in all like the record above.
    Name(out, "EOS", 46);
    return out;
}

}  // namespace

std::vector<std::uint8_t> TinySoundFont() {
    constexpr std::uint16_t kInstrument = 41, kSampleModes = 54, kSampleId = 53;
    const Bytes info = List("INFO", {Chunk("ifil", {2, 0, 1, 0}), Chunk("isng", {'E', 'M', 'U', '8', '0', '0', '0', 0}),
                                     Chunk("INAM", {'Z', 'e', 'n', 't', 'r', 'o', 'v', 'a', 0, 0})});
    const Bytes samples = List("sdta", {Chunk("smpl", SampleData())});
    // The format fixes the order of these nine chunks. Each bag table ends with the index of the
    // closing generator: 1 after the preset's single generator, 2 after the instrument's two. The
    // instrument and sample references must come last in their zones.
    const Bytes presets = List("pdta", {Chunk("phdr", PresetHeaders()), Chunk("pbag", Bags({0, 1})),
                                        Chunk("pmod", ClosingModulator()), Chunk("pgen", Generators({{kInstrument, 0}})),
                                        Chunk("inst", Instruments()), Chunk("ibag", Bags({0, 2})),
                                        Chunk("imod", ClosingModulator()),
                                        Chunk("igen", Generators({{kSampleModes, 1}, {kSampleId, 0}})),
                                        Chunk("shdr", SampleHeaders())});
    Bytes body{'s', 'f', 'b', 'k'};
    for (const Bytes* part : {&info, &samples, &presets}) body.insert(body.end(), part->begin(), part->end());
    return Chunk("RIFF", body);
}

}  // namespace datagen
