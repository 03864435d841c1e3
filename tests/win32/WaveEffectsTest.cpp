// The Windows effects through a recording output: each mode's way of playing, the
// file's checked bytes kept from its first play (a file changed later plays as it
// was), and files that cannot be played ending the sound before in silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/HostileFileBytes.h"
#include "platform/WaveHeader.h"
#include "platform/win32/WaveEffects.h"

namespace {

using platform::win32::WaveEffects;
using platform::win32::WaveOutput;

// One call that reached the output. The wave is kept as the address it was given, not as a copy,
// so a test can tell the same bytes in memory from equal bytes read again. The address is good
// while the effects that own those bytes live.
struct Played {
    const std::string* wave;  // null: stopped
    bool loop;
    bool wait;
};

// Writes to a list owned by the test, because the output itself is handed over to WaveEffects and
// is out of the test's reach afterwards.
class RecordingOutput final : public WaveOutput {
public:
    explicit RecordingOutput(std::vector<Played>& played) : played_(played) {}
    void Play(const std::string& wave, bool loop, bool wait) override { played_.push_back({&wave, loop, wait}); }
    void Stop() override { played_.push_back({nullptr, false, false}); }

private:
    std::vector<Played>& played_;
};

// The order of the members matters: the list must exist before the output takes a reference to it,
// and must outlive the effects in case they call the output while being destroyed.
struct Effects {
    std::vector<Played> played;
    WaveEffects effects{std::make_unique<RecordingOutput>(played)};
};

const std::string kChime = hostile::Wave(std::string(400, '\x10'));

TEST(WaveEffectsTest, EachModePlaysTheFilesBytesItsOwnWay) {
    TempFolder folder;
    const std::string path = folder.Write(L"chime.wav", kChime);
    // Mode 0 loops, mode -1 holds the caller until the sound ends, and the positive modes 1 and 7
    // do neither.
    const struct {
        int mode;
        bool loop;
        bool wait;
    } cases[] = {{0, true, false}, {1, false, false}, {7, false, false}, {-1, false, true}};
    for (const auto& c : cases) {
        // Fresh effects for each mode start with an empty list, so the single entry expected below
        // also shows that a first play sends no stop ahead of it.
        Effects e;
        e.effects.PlayWave(path, c.mode);
        ASSERT_EQ(e.played.size(), 1u) << c.mode;
        ASSERT_NE(e.played[0].wave, nullptr) << c.mode;
        EXPECT_EQ(*e.played[0].wave, kChime) << c.mode;
        EXPECT_EQ(e.played[0].loop, c.loop) << c.mode;
        EXPECT_EQ(e.played[0].wait, c.wait) << c.mode;
    }
}

TEST(WaveEffectsTest, ASoundPlaysAsItWasReadAtItsFirstPlayWhateverTheFileBecomes) {
    TempFolder folder;
    const std::string path = folder.Write(L"chime.wav", kChime);
    Effects e;
    e.effects.PlayWave(path, 1);
    // The new wave has as many data bytes as the old one, so it differs in content and not in
    // length.
    folder.Write(L"chime.wav", hostile::Wave(std::string(400, '\x7f')));
    e.effects.PlayWave(path, 1);
    std::filesystem::remove(folder.Native(L"chime.wav"));
    e.effects.PlayWave(path, 1);
    ASSERT_EQ(e.played.size(), 3u);
    for (const Played& played : e.played) {
        ASSERT_NE(played.wave, nullptr);
        EXPECT_EQ(played.wave, e.played[0].wave);  // the same bytes in memory, not a new read
        EXPECT_EQ(*played.wave, kChime);
    }
}

TEST(WaveEffectsTest, WhatCannotBePlayedEndsTheSoundBeforeInSilence) {
    TempFolder folder;
    const std::string chime = folder.Write(L"chime.wav", kChime);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"no path", ""},
        {"missing", folder.Path(L"gone.wav")},
        {"a folder", folder.Folder(L"folder.wav")},
        {"over the cap", folder.Write(L"large.wav", hostile::Wave(std::string(platform::kMaxWaveFileBytes, '\0')))},
        {"a lying data chunk", folder.Write(L"lying.wav", hostile::Wave(std::string(400, '\0'), {}, 0xFFFFFFF0u))},
        {"not a wave", folder.Write(L"text.wav", "hello")},
        {"in a Japanese folder, missing", folder.Path(L"効果音/ない.wav")},
    };
    for (const auto& c : cases) {
        Effects e;
        // A looping sound would go on by itself, so silence after the second call has to come from
        // an explicit stop. Exactly two entries are expected: the loop's play, then the stop with
        // its null wave.
        e.effects.PlayWave(chime, 0);
        e.effects.PlayWave(c.path, 1);
        ASSERT_EQ(e.played.size(), 2u) << c.name;
        EXPECT_EQ(e.played[1].wave, nullptr) << c.name;
    }
}

TEST(WaveEffectsTest, AWaveInAJapaneseFolderPlays) {
    TempFolder folder;
    // Write creates both missing folders and returns the path in UTF-8, so the play below has to
    // convert it to reach the file.
    const std::string path = folder.Write(L"ゲーム/wav/効果音.wav", kChime);
    Effects e;
    e.effects.PlayWave(path, 1);
    ASSERT_EQ(e.played.size(), 1u);
    ASSERT_NE(e.played[0].wave, nullptr);
    EXPECT_EQ(*e.played[0].wave, kChime);
}

}  // namespace
