// The channel messages a player sends, read from a MIDI file: their order across
// tracks, their times through the tempo map, running status and packing, and what is
// left out (meta and sysex events, anything past the longest piece).
#include <gtest/gtest.h>

#include <vector>

#include "platform/MidiBytes.h"
#include "platform/MidiFileInfo.h"

namespace {

using namespace platform_test;
using platform::midi::MidiMessage;
using platform::midi::ReadMidiMessages;

struct Expected {
    // Counted from the start of the piece with the tempo map applied, not from the message before.
    double ms;
    // The status is the lowest byte, followed by the first and second data bytes: 0x90 0x3C 0x40
    // becomes 0x403C90. With one data byte the third byte stays zero, so 0xC3 0x05 becomes 0x05C3.
    // Under running status the status byte is filled in again.
    std::uint32_t message;
};

// Compares the whole message list, position by position, so order counts as much as content. In
// the merge row the tracks have events at ticks 0 and 96 and at ticks 48 and 96; the result runs
// 0, 250, 500, 500 ms, and the tie goes to the track that comes first in the file.
TEST(MidiMessagesTest, ChannelMessagesComeInTimeOrderWithTheirTimes) {
    const struct {
        const char* name;
        Bytes file;
        // An empty list stands for a playable file without channel messages, which is a different
        // answer from a refused file.
        std::vector<Expected> messages;
    } cases[] = {
        {"one quarter note", Smf(Header(0, 1, 96), {OneNoteTrack()}), {{0.0, 0x403C90}, {500.0, 0x003C80}}},
        {"running status keeps the status byte",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x30, 0x3E, 0x40, 0x30, 0x3C, 0x00, 0x00,
                                               0xFF, 0x2F, 0x00})}),
         {{0.0, 0x403C90}, {250.0, 0x403E90}, {500.0, 0x003C90}}},
        {"a program change packs one data byte",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xC3, 0x05, 0x60, 0x93, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00})}),
         {{0.0, 0x05C3}, {500.0, 0x403C93}}},
        {"a tempo change mid piece",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x60, 0x90, 0x3C, 0x40,                    // tick 96 at 120 bpm
                                               0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // then 60 bpm
                                               0x60, 0x80, 0x3C, 0x00,                    // tick 192
                                               0x00, 0xFF, 0x2F, 0x00})}),
         {{500.0, 0x403C90}, {1500.0, 0x003C80}}},
        {"a tempo in another track applies to all",
         Smf(Header(1, 2, 96), {Chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0xFF, 0x2F, 0x00}),
                                OneNoteTrack()}),
         {{0.0, 0x403C90}, {250.0, 0x003C80}}},
        {"two tracks merge by time, the earlier track first at equal times",
         Smf(Header(1, 2, 96), {Chunk("MTrk", {0x00, 0xB0, 0x07, 0x64, 0x60, 0xB0, 0x0A, 0x40, 0x00, 0xFF, 0x2F,
                                               0x00}),
                                Chunk("MTrk", {0x30, 0x91, 0x40, 0x50, 0x30, 0x81, 0x40, 0x00, 0x00, 0xFF, 0x2F,
                                               0x00})}),
         {{0.0, 0x6407B0}, {250.0, 0x504091}, {500.0, 0x400AB0}, {500.0, 0x004081}}},
        {"meta and sysex events are left out",
         Smf(Header(0, 1, 96), {Chunk("MTrk", {0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0xFF, 0x03, 0x02, 'h', 'i',
                                               0x60, 0xE0, 0x00, 0x40, 0x00, 0xFF, 0x2F, 0x00})}),
         {{500.0, 0x4000E0}}},
        {"SMPTE time: 25 fps x 40 ticks",
         Smf(Header(0, 1, 0xE728), {Chunk("MTrk", {0x00, 0x90, 0x3C, 0x40, 0x87, 0x68, 0x80, 0x3C, 0x00, 0x00, 0xFF,
                                                   0x2F, 0x00})}),
         {{0.0, 0x403C90}, {1000.0, 0x003C80}}},
        {"nothing past ten minutes",
         Smf(Header(0, 1, 96), {Chunk("MTrk", [] {
                 Bytes track{0x00, 0x90, 0x3C, 0x40};
                 // 1200 quarters of 500 ms fill the ten minutes, so one more puts the note-off 500
                 // ms past them. Delta writes these 115296 ticks as 0x87 0x84 0x60. The file is
                 // still accepted, but its note-on comes back without the note-off.
                 const Bytes late = Delta(1201 * 96);  // 600.5 s
                 track.insert(track.end(), late.begin(), late.end());
                 track.insert(track.end(), {0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
                 return track;
             }())}),
         {{0.0, 0x403C90}}},
        {"an empty track", Smf(Header(0, 1, 96), {Chunk("MTrk", {})}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto messages = ReadMidiMessages(c.file.data(), c.file.size());
        // Holds for an empty list too, since only a refused file gives no value. It must come
        // before the result is dereferenced.
        ASSERT_TRUE(messages.has_value());
        // The loop below indexes both lists by the expected size, so a shorter result has to end
        // the test here, and a longer one would otherwise go unnoticed.
        ASSERT_EQ(messages->size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_NEAR((*messages)[i].ms, c.messages[i].ms, 1e-6) << "message " << i;
            EXPECT_EQ((*messages)[i].message, c.messages[i].message) << "message " << i;
        }
    }
}

// The messages come from the same walk as the file check, so what it refuses (see
// MidiFileInfoTest) gives no messages either: a file cut inside its track, say.
TEST(MidiMessagesTest, AFileCutInsideItsTrackGivesNothing) {
    const Bytes good = Smf(Header(0, 1, 96), {OneNoteTrack()});
    // Dropping 5 of the 34 bytes leaves 7 of the 12 that the track claims. The complete note-on at
    // its start survives the cut, so a reader that returned what it had gathered so far would fail
    // here.
    const Bytes cut(good.begin(), good.end() - 5);
    // Shows that the uncut file is accepted, so the refusal below can only come from the missing
    // bytes.
    EXPECT_TRUE(ReadMidiMessages(good.data(), good.size()));
    EXPECT_FALSE(ReadMidiMessages(cut.data(), cut.size()));
}

}  // namespace
