// The MIDI length reader, on small files written out byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "SmfInfo.h"
#include "SmfWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using datagen::smf::ReadFileInfo;

Bytes Header(int format, int tracks, int division) {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<std::uint8_t>(format), 0, static_cast<std::uint8_t>(tracks),
            static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division & 0xFF)};
}

void AppendTrack(Bytes& file, std::initializer_list<std::uint8_t> body) {
    const auto length = static_cast<std::uint32_t>(body.size());
    file.insert(file.end(), {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(length >> 24),
                             static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 8),
                             static_cast<std::uint8_t>(length)});
    file.insert(file.end(), body);
}

TEST(SmfInfo, LengthFollowsTheTempoMap) {
    struct Case {
        const char* what;
        Bytes file;
        double seconds;
    };
    std::vector<Case> cases;
    {
        // No tempo event: 120 beats a minute. 192 ticks at 96 a beat = 2 beats = 1 s.
        Bytes f = Header(0, 1, 96);
        AppendTrack(f, {0x81, 0x40, 0xFF, 0x2F, 0x00});
        cases.push_back({"default tempo", f, 1.0});
    }
    {
        // 60 beats a minute from the start, then 240 after one beat; one more beat.
        Bytes f = Header(0, 1, 96);
        AppendTrack(f, {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,   // 1,000,000 us
                        0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,   // at tick 96: 250,000 us
                        0x60, 0xFF, 0x2F, 0x00});
        cases.push_back({"tempo change", f, 1.25});
    }
    {
        // Format 1: the tempo in the first track, a longer second track sets the end.
        Bytes f = Header(1, 2, 480);
        AppendTrack(f, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF, 0x2F, 0x00});
        AppendTrack(f, {0x00, 0x90, 0x3C, 0x64, 0x87, 0x40, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
        cases.push_back({"format 1", f, 1.0});
    }
    {
        // Running status, a note-on with velocity 0 as a note-off, a text event and a
        // SysEx message, then a silent tail.
        Bytes f = Header(0, 1, 100);
        AppendTrack(f, {0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7,        // GM on
                        0x00, 0xFF, 0x01, 0x02, 'h', 'i',          // text
                        0x00, 0x99, 0x24, 0x50, 0x32, 0x26, 0x50,  // two drum hits, running status
                        0x32, 0x24, 0x00, 0x00, 0x26, 0x00,        // both released at tick 100
                        0x64, 0xFF, 0x2F, 0x00});                  // end at tick 200
        cases.push_back({"running status", f, 1.0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto info = ReadFileInfo(c.file);
        EXPECT_NEAR(info.seconds, c.seconds, 1e-9);
    }
}

TEST(SmfInfo, CountsNotesChannelsAndTheLastRelease) {
    Bytes f = Header(0, 1, 100);
    AppendTrack(f, {0x00, 0x99, 0x24, 0x50, 0x32, 0x26, 0x50, 0x32, 0x24, 0x00, 0x00, 0x26, 0x00,
                    0x00, 0x91, 0x40, 0x40, 0x19, 0x81, 0x40, 0x00, 0x64, 0xFF, 0x2F, 0x00});
    const auto info = ReadFileInfo(f);
    EXPECT_EQ(info.noteCount, 3);
    EXPECT_EQ(info.channelsUsed, (std::vector<int>{1, 9}));
    EXPECT_NEAR(info.lastNoteOffSeconds, 125 * 0.005, 1e-9);
    EXPECT_NEAR(info.seconds, 225 * 0.005, 1e-9);
}

TEST(SmfInfo, RejectsMalformedFiles) {
    struct Case {
        const char* what;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not MIDI", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}});
    {
        Bytes f = Header(0, 1, 0xE250);  // 30 frames a second, 80 ticks a frame
        AppendTrack(f, {0x00, 0xFF, 0x2F, 0x00});
        cases.push_back({"SMPTE timing", f});
    }
    {
        Bytes f = Header(0, 2, 96);
        AppendTrack(f, {0x00, 0xFF, 0x2F, 0x00});
        AppendTrack(f, {0x00, 0xFF, 0x2F, 0x00});
        cases.push_back({"format 0 with two tracks", f});
    }
    {
        Bytes f = Header(0, 1, 96);
        AppendTrack(f, {0x00, 0x90, 0x3C, 0x64});
        cases.push_back({"no end-of-track", f});
    }
    {
        Bytes f = Header(0, 1, 96);
        AppendTrack(f, {0x00, 0xFF, 0x2F, 0x00});
        f.resize(f.size() - 2);
        cases.push_back({"track cut short", f});
    }
    {
        Bytes f = Header(0, 1, 96);
        AppendTrack(f, {0x00, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00});
        cases.push_back({"data without status", f});
    }
    {
        Bytes f = Header(0, 1, 96);
        AppendTrack(f, {0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x00, 0xFF, 0x2F, 0x00});
        cases.push_back({"short tempo", f});
    }
    {
        Bytes f = Header(1, 2, 96);
        AppendTrack(f, {0x00, 0xFF, 0x2F, 0x00});
        cases.push_back({"second track missing", f});
    }
    for (const Case& c : cases) EXPECT_THROW(ReadFileInfo(c.file), std::runtime_error) << c.what;
}

// Delta times at the edges of each byte count survive the writer and the reader.
TEST(SmfWriter, VariableLengthDeltasRoundTrip) {
    for (std::uint32_t end : {0u, 127u, 128u, 16383u, 16384u, 2097151u, 2097152u, 0x0FFFFFFFu}) {
        SCOPED_TRACE(end);
        datagen::smf::Track track;
        track.events.push_back(datagen::smf::Tempo(0, 500000));
        const auto file = datagen::smf::Encode({track}, 480, end);
        const auto info = ReadFileInfo(file);
        EXPECT_EQ(info.format, 0);
        EXPECT_EQ(info.endTick, end);
        EXPECT_NEAR(info.seconds, end / 960.0, 1e-6);
    }
}

}  // namespace
