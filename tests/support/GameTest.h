// The fixture of the flow and game tests: a fresh fake platform attached to the game,
// the shared state as at start-up, the tables filled and the random source seeded.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "base/Runtime.h"
#include "support/FakePlatform.h"

namespace fake {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs a procedure that the player ends through the exit question; true when it
    // ended the program that way.
    template <class Procedure>
    bool EndsProgram(Procedure procedure) {
        try {
            procedure();
        } catch (const ProgMain::ProgramEnd&) {
            return true;
        }
        return false;
    }

    // The full names the game uses for its data files.
    std::string DataFile(const std::string& name) const { return os.programFolder + "/" + name; }
    // The wave files played since the start, by file name only ("wave02.wav").
    std::vector<std::string> WaveNames() const;
    std::ptrdiff_t WavesPlayed(const std::string& name) const;
    std::vector<std::string> SequencerTexts() const;
    // The mark of a right answer on the window at (x, y): a red bold "○" at 72 points whose
    // sound, the only one played, started before it was drawn.
    void ExpectRightMarkAt(int x, int y) const;

    FakePlatform os;
};

}  // namespace fake
