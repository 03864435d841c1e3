// The two committed pieces, and the notation they are written in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Music.h"
#include "SmfInfo.h"
#include "Song.h"

namespace {

using namespace datagen::music;

std::vector<std::uint8_t> ReadData(const std::string& path) {
    std::ifstream in(std::string(ZENTROVA_DATA_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Music, PiecesAreShortLoopsWithEveryPart) {
    for (const char* path : {"bgm/bgm1.mid", "bgm/bgm2.mid"}) {
        SCOPED_TRACE(path);
        const auto file = ReadData(path);
        ASSERT_GE(file.size(), 14u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MThd");
        const auto info = datagen::smf::ReadFileInfo(file);
        EXPECT_TRUE(info.format == 0 || info.format == 1);
        EXPECT_GE(info.trackCount, 1);
        EXPECT_GE(info.seconds, 30.0);
        EXPECT_LE(info.seconds, 90.0);
        // The game starts the piece again as soon as it ends: nothing may ring
        // long past the last note, and the last note must not stop early.
        EXPECT_LE(info.seconds - info.lastNoteOffSeconds, 1.0);
        // Melody, harmony and bass on their own channels, drums on channel 10.
        EXPECT_GE(info.channelsUsed.size(), 4u);
        EXPECT_EQ(info.channelsUsed.back(), 9);
        EXPECT_GE(info.noteCount, 300);
    }
}

TEST(Notation, NoteNamesAndAccidentals) {
    const auto notes = Melody(8, "C4:2 C#4:1 Db4:1 | B#3:1 Cb5:1 r:1 A0:1", 80);
    ASSERT_EQ(notes.size(), 6u);
    const int keys[] = {60, 61, 61, 60, 71, 21};
    const double beats[] = {8, 10, 11, 12, 13, 15};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].key, keys[i]) << i;
        EXPECT_DOUBLE_EQ(notes[i].beat, beats[i]) << i;
    }
}

TEST(Notation, RejectsMisplacedBarLinesAndUnknownNames) {
    EXPECT_THROW(Melody(0, "C4:1 D4:1 | E4:2", 80), std::invalid_argument);
    EXPECT_THROW(Melody(0, "H4:1", 80), std::invalid_argument);
    EXPECT_THROW(Melody(0, "C4", 80), std::invalid_argument);
    EXPECT_THROW(Progression(0, 4, "C | Cdim"), std::invalid_argument);
    EXPECT_THROW(Progression(0, 4, "C | | G"), std::invalid_argument);
}

TEST(Notation, ProgressionSharesBarsAndKnowsItsQualities) {
    const auto chords = Progression(4, 4, "Bb | Dm7 G7 | Fmaj7 | Csus4");
    ASSERT_EQ(chords.size(), 5u);
    struct Expect {
        double beat, length;
        int root;
        std::vector<int> intervals;
    };
    const Expect expected[] = {
        {4, 4, 10, {0, 4, 7}},  {8, 2, 2, {0, 3, 7, 10}}, {10, 2, 7, {0, 4, 7, 10}},
        {12, 4, 5, {0, 4, 7, 11}}, {16, 4, 0, {0, 5, 7}},
    };
    for (std::size_t i = 0; i < chords.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(chords[i].beat, expected[i].beat);
        EXPECT_DOUBLE_EQ(chords[i].length, expected[i].length);
        EXPECT_EQ(chords[i].root, expected[i].root);
        EXPECT_EQ(chords[i].intervals, expected[i].intervals);
    }
}

TEST(Notation, BassFillsEachChordFromItsRoot) {
    // A minor from A1 (33): root, fifth, third, octave; the last step is cut at the chord's end.
    const auto notes = Bass(Progression(0, 4, "Am"), 33, "R:1 5:1 3:1 8:1.5", 70);
    ASSERT_EQ(notes.size(), 4u);
    const int keys[] = {33, 40, 36, 45};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(notes[i].key, keys[i]) << i;
    EXPECT_DOUBLE_EQ(notes[3].beat + notes[3].length, 4.0);
}

TEST(Notation, EncodedSongEndsWithTheLastBarAndReleasesInTime) {
    Song song{"test", 120, 4, 2, 7, {}};
    Part part{"p", 0, 0, 100, 64, 0, {}};
    Add(part, Melody(0, "C4:4 | E4:4", 80));
    song.parts.push_back(part);
    const auto info = datagen::smf::ReadFileInfo(Encode(song));
    EXPECT_DOUBLE_EQ(info.seconds, 4.0);                // two bars of 4 at 120
    EXPECT_NEAR(info.lastNoteOffSeconds, 3.5, 0.01);    // cut at the release beat
    EXPECT_EQ(info.noteCount, 2);

    Song late = song;
    late.parts[0].notes.push_back({7.5, 0.5, 60, 80});  // starts after the release
    EXPECT_THROW(Encode(late), std::invalid_argument);
}

}  // namespace
