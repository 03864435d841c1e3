// A soundfont given to FluidSynth from bytes in memory, on a synthesiser of the
// test's own, as the music thread and the fuzzing target give them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/FluidSynthLibrary.h"
#include "platform/audio/SoundFontMemory.h"

namespace {

using platform::audio::FluidSynthLibrary;
using platform::audio::LoadSoundFontFromMemory;

// Loads soundfonts from strings of bytes into a synthesiser and judges the result by sound: a load
// counts as good when a note played afterwards is loud enough. The fixture makes the settings
// first and the synthesiser from them, and deletes them in the opposite order. A test wraps the
// installed soundfont in a shared string, loads it and measures a note. Between loads the
// synthesiser has to be emptied, since one that holds a soundfont refuses another.
std::shared_ptr<const std::string> Bytes(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

// A file that cannot be opened gives an empty string, not an error; the first test's size check
// stops there.
std::string TimGM6mb() {
    std::ifstream in("/usr/share/sounds/sf2/TimGM6mb.sf2", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SoundFontMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fluid, nullptr);
        // A null function silences these levels, so the loads meant to fail leave no library
        // messages in the test output.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid->fluid_set_log_function(level, nullptr, nullptr);
        settings = fluid->new_fluid_settings();
        synth = fluid->new_fluid_synth(settings);
        ASSERT_NE(synth, nullptr);
    }
    // Runs even when SetUp stopped at an assertion, hence the null checks: without the library
    // both pointers are still null and fluid is not touched.
    void TearDown() override {
        if (synth != nullptr) fluid->delete_fluid_synth(synth);
        if (settings != nullptr) fluid->delete_fluid_settings(settings);
    }

    // The level of middle C on the piano for a tenth of a second, from silence.
    double NoteLevel() {
        fluid->fluid_synth_all_sounds_off(synth, -1);
        fluid->fluid_synth_noteon(synth, 0, 60, 100);
        std::vector<std::int16_t> out(2 * 4410);
        // Left starts at offset 0 and right at offset 1, both in steps of 2, which interleaves
        // 4410 frames into the 8820 samples.
        fluid->fluid_synth_write_s16(synth, 4410, out.data(), 0, 2, out.data(), 1, 2);
        fluid->fluid_synth_noteoff(synth, 0, 60);
        double energy = 0;
        for (std::int16_t sample : out) energy += static_cast<double>(sample) * sample;
        return std::sqrt(energy / static_cast<double>(out.size()));
    }
    void UnloadAll() {
        while (fluid->fluid_synth_sfcount(synth) > 0)
            fluid->fluid_synth_sfunload(synth, fluid->fluid_sfont_get_id(fluid->fluid_synth_get_sfont(synth, 0)), 1);
    }

    const FluidSynthLibrary* fluid = platform::audio::LoadFluidSynth();
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

TEST_F(SoundFontMemoryTest, OneSynthesiserTakesSoundFontAfterSoundFontEachFromItsOwnBytes) {
    const std::string soundFont = TimGM6mb();
    ASSERT_GT(soundFont.size(), 1000000u);
    // Good cases follow refused ones, to show that a failed load leaves nothing behind that would
    // stop the next.
    const struct {
        const char* name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"not a soundfont", std::string(5000, 'A'), false},
        {"TimGM6mb", soundFont, true},
        {"TimGM6mb cut short", soundFont.substr(0, soundFont.size() / 2), false},
        {"nothing", std::string(), false},
        {"TimGM6mb once more", soundFont, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(LoadSoundFontFromMemory(synth, Bytes(c.bytes)), c.taken);
        if (!c.taken) continue;
        EXPECT_GT(NoteLevel(), 300.0);
        UnloadAll();
    }
}

// The bytes of a soundfont cut short by `missing` bytes, its RIFF header made to agree
// with the cut, while the bytes cut off still lie in memory right after them (a string
// keeps its buffer when it is cut): a seek or read that went by the soundfont's own
// chunk sizes rather than by what is left of the bytes would find them there.
std::shared_ptr<const std::string> CutShortBeforeItsOwnEnd(const std::string& whole, std::size_t missing) {
    std::string cut = whole;
    cut.resize(whole.size() - missing);
    const auto riff = static_cast<std::uint32_t>(cut.size() - 8);  // its header agreeing
    for (int i = 0; i < 4; ++i) cut[static_cast<std::size_t>(4 + i)] = static_cast<char>(riff >> (8 * i));
    return Bytes(std::move(cut));
}

TEST_F(SoundFontMemoryTest, ASoundFontCutShortIsRefusedThoughItsHeaderAgrees) {
    const std::string soundFont = TimGM6mb();
    for (const std::size_t missing : {std::size_t{1}, std::size_t{46}, std::size_t{5000}}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(LoadSoundFontFromMemory(synth, CutShortBeforeItsOwnEnd(soundFont, missing)));
        EXPECT_EQ(fluid->fluid_synth_sfcount(synth), 0);
    }
}

TEST_F(SoundFontMemoryTest, SamplesLoadedOnDemandComeFromTheBytesTheSynthesiserKeeps) {
    fluid->fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    // The synthesiser from SetUp predates the setting, so a new one replaces it in the same
    // member, where TearDown finds it.
    fluid->delete_fluid_synth(synth);
    synth = fluid->new_fluid_synth(settings);
    auto bytes = Bytes(TimGM6mb());
    ASSERT_TRUE(LoadSoundFontFromMemory(synth, bytes));
    EXPECT_GT(NoteLevel(), 300.0);  // the piano, read when the note selects it
    fluid->fluid_synth_program_change(synth, 0, 73);
    EXPECT_GT(NoteLevel(), 300.0);  // and the flute, later
    bytes.reset();  // the synthesiser keeps its own
    // This program was not selected before, so its samples are first needed after the test's own
    // reference has gone.
    fluid->fluid_synth_program_change(synth, 0, 40);
    EXPECT_GT(NoteLevel(), 300.0);  // the violin
}

TEST_F(SoundFontMemoryTest, ASynthesiserThatHasASoundFontTakesNoOther) {
    const auto bytes = Bytes(TimGM6mb());
    ASSERT_TRUE(LoadSoundFontFromMemory(synth, bytes));
    EXPECT_FALSE(LoadSoundFontFromMemory(synth, bytes));
    EXPECT_EQ(fluid->fluid_synth_sfcount(synth), 1);
    EXPECT_FALSE(LoadSoundFontFromMemory(nullptr, bytes));
}

}  // namespace
