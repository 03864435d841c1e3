// The MIDI file check and length: tiny hand-made files, good and bad.
#include <gtest/gtest.h>

#include "platform/MidiFileInfo.h"
#include "platform/MidiBytes.h"

namespace {

using namespace platform_test;
using platform::midi::InspectMidi;

// Runs InspectMidi over files it must accept and checks the last tick and the length separately,
// since a mistake in the tempo handling would change only the length. The rows work on the byte
// level: in the program change row the byte after 0xC0 0x05 is already the next delta, 0x60 = 96
// ticks, and a reader that took two data bytes would swallow it and lose its place.
TEST(MidiFileInfoTest, PlayableFilesAndTheirLengths) {
    const struct {
        const char* name;
        Bytes file;
        // The tick of the latest event over all tracks, end of track included. In the trailing
        // silence row the note ends at tick 96, and a delta of 0x81 0x40 (128 + 64 = 192) leads to
        // the end of track, so 288 is expected.
        std::uint32_t lastTick;
        // Time is summed stretch by stretch between tempo changes. In the mid piece row 96 ticks
        // at 500000 microseconds a quarter give 500 ms and 96 more at 1000000 give 1000 ms, hence
        // 1500. With the SMPTE division 0xE728 the high byte is -25 and the low byte 40, so a tick
        // is 1 ms whatever the tempo.
        double lengthMs;
    } cases[] = {
        {"one quarter note", Smf(Header(0, 1, 96), {OneNoteTrack()}), 96, 500.0},
        {"tempo change mid piece",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 120 bpm
                                               0x60, 0x90, 0x3C, 0x40,                    // tick 96
                                               0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 60 bpm
                                               0x60, 0x80, 0x3C, 0x00,                    // tick 192
                                               0x00, 0xFF, 0x2F, 0x00})}),
         192, 1500.0},
        {"tempo in its own track, two-byte delta",
         Smf(Header(1, 2, 96), {Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0xFF, 0x2F, 0x00}),
                                Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x83, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF,
                                               0x2F, 0x00})}),
         384, 1000.0},
        {"the longest track sets the end, whichever comes first",
         Smf(Header(1, 2, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x83, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF,
                                               0x2F, 0x00}),
                                OneNoteTrack()}),
         384, 2000.0},
        {"running status",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x30, 0x3E, 0x40, 0x30, 0x3C, 0x00, 0x00,
                                               0xFF, 0x2F, 0x00})}),
         96, 500.0},
        {"program change has one data byte",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xC0, 0x05, 0x60, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00})}),
         96, 500.0},
        {"end of track marks the end, with trailing silence",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x81, 0x40, 0xFF,
                                               0x2F, 0x00})}),
         288, 1500.0},
        {"sysex and text events skipped",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0xFF, 0x03, 0x02, 'h', 'i',
                                               0x60, 0xFF, 0x2F, 0x00})}),
         96, 500.0},
        {"unknown chunk before the track",
         Smf(Header(0, 1, 96), {Chunk("XFIH", {1, 2, 3}), OneNoteTrack()}), 96, 500.0},
        {"longer header", Smf(Chunk("MThd", {0, 0, 0, 1, 0, 96, 0, 0}), {OneNoteTrack()}), 96, 500.0},
        {"SMPTE time: 25 fps x 40 ticks",
         Smf(Header(0, 1, 0xE728), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x87, 0x68, 0x80, 0x3C, 0x00, 0x00, 0xFF,
                                                   0x2F, 0x00})}),
         1000, 1000.0},
        {"no end of track event", Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00})}),
         96, 500.0},
        {"empty track", Smf(Header(0, 1, 96), {Chunk("MTrk", {})}), 0, 0.0},
        {"padding after the tracks", [] {
             // The header announces one track, so these zeros lie beyond what it promises. Four
             // bytes are too few even for a chunk's tag and length, yet they must neither get the
             // file refused nor move its end from tick 96.
             Bytes file = Smf(Header(0, 1, 96), {OneNoteTrack()});
             file.insert(file.end(), {0, 0, 0, 0});
             return file;
         }(),
         96, 500.0},
        {"four minutes", PieceOfQuarters(480), 480 * 96, 240000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = InspectMidi(c.file.data(), c.file.size());
        // A refused file leaves nothing to read through info, so the test has to stop here before
        // the checks below. The rows after a refused one then do not run.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->lastTick, c.lastTick);
        // Ticks compare exactly, but the length is floating point. The tolerance absorbs rounding
        // without hiding a misplaced tick, which at 96 ticks a quarter and 120 bpm is worth about
        // 5.2 ms.
        EXPECT_NEAR(info->lengthMs, c.lengthMs, 1e-6);
    }
}

// Files that must be turned down as a whole, with no partial result. Several rows break an
// otherwise playable file in one respect: division 0 would leave a tick without a duration, and
// 0xE028 has a high byte of -32, which is none of the SMPTE rates 24, 25, 29 and 30.
TEST(MidiFileInfoTest, UnplayableFilesAreRefused) {
    // This is 34 bytes: 14 of header, 8 of track tag and length, 12 of events. Keeping the first
    // 10 cuts into the header's six-byte body; dropping the last 3 leaves 9 of the 12 bytes that
    // the track's length claims.
    const Bytes good = Smf(Header(0, 1, 96), {OneNoteTrack()});
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"RIFF wrapper", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'R', 'M', 'I', 'D'}},
        {"header tag only", Bytes{'M', 'T', 'h', 'd'}},
        {"header cut short", Bytes(good.begin(), good.begin() + 10)},
        {"header without tracks", Header(0, 1, 96)},
        {"track cut short", Bytes(good.begin(), good.end() - 3)},
        {"event cut short inside its track", Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C})})},
        {"fewer tracks than announced", Smf(Header(1, 2, 96), {OneNoteTrack()})},
        {"format 0 with two tracks", Smf(Header(0, 2, 96), {OneNoteTrack(), OneNoteTrack()})},
        {"format 3", Smf(Header(3, 1, 96), {OneNoteTrack()})},
        {"no tracks", Header(1, 0, 96)},
        {"division 0", Smf(Header(0, 1, 0), {OneNoteTrack()})},
        {"bad SMPTE rate", Smf(Header(0, 1, 0xE028), {OneNoteTrack()})},
        {"running status before any status", Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x3C, 0x40})})},
        {"running status after a meta event",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x00})})},
        {"data byte with the top bit", Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0xC0})})},
        {"delta time longer than four bytes",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40})})},
        {"tempo of the wrong length", Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})})},
        {"tempo of zero", Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00})})},
        {"meta longer than its track", Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xFF, 0x01, 0x09, 'a'})})},
        {"real-time byte in the file", Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00})})},
        {"random bytes after a good tag", [] {
             Bytes file{'M', 'T', 'h', 'd'};
             // The cast wraps modulo 256, so the bytes look random but are the same on every run.
             // The first four, 11, 48, 85 and 122, land in the header's length field and claim
             // 187716986 bytes where 60 remain.
             for (int i = 0; i < 64; ++i) file.push_back(static_cast<std::uint8_t>(i * 37 + 11));
             return file;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(InspectMidi(c.file.data(), c.file.size()).has_value());
    }
    // Null is passed explicitly because data() of the empty vector in the table may or may not be
    // null.
    EXPECT_FALSE(InspectMidi(nullptr, 0).has_value());
}

// Overlong pieces stay playable and only their length is clamped. Two rows pin the cap from either
// side: 1199 quarters of 500 ms keep their 599500, while 1200 make 600000, which must equal
// kMaxPieceMs. The slowest tempo row has 65535 ticks of 16777215 microseconds, a product far
// beyond 32 bits, so a sum that wrapped could miss the clamp.
TEST(MidiFileInfoTest, AnAbsurdLengthIsCutToTheCap) {
    using platform::midi::kMaxPieceMs;
    const struct {
        const char* name;
        Bytes file;
        // Only the length is compared in this table; whether the last tick is cut as well is not
        // checked.
        double lengthMs;
    } cases[] = {
        // One corrupt byte in a delta time: 0x0FFFFFFF ticks, 29 days at 120 bpm.
        {"a huge delta before the end of track",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0xFF, 0xFF, 0xFF, 0x7F,
                                               0xFF, 0x2F, 0x00})}),
         kMaxPieceMs},
        {"the slowest tempo there is",
         Smf(Header(0, 1, 1), {Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0x83, 0xFF, 0x7F, 0x90, 0x3C,
                                              0x40, 0x00, 0xFF, 0x2F, 0x00})}),
         kMaxPieceMs},
        {"a piece just under the cap", PieceOfQuarters(1199), 599500.0},
        {"a piece of exactly the cap", PieceOfQuarters(1200), kMaxPieceMs},
        {"SMPTE time, far too long",
         Smf(Header(0, 1, 0xE728), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x3C, 0x00})}),
         kMaxPieceMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = InspectMidi(c.file.data(), c.file.size());
        ASSERT_TRUE(info.has_value());
        EXPECT_NEAR(info->lengthMs, c.lengthMs, 1e-6);
    }
}

}  // namespace
