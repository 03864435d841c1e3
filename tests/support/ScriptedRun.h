// The one scripted run of the whole program that the recorded timeline holds: the title,
// the exit question answered No on the mode select, a practice game of each kind (a
// close request during game 1 answered No after 2.5 s, game 4 so slow that its time
// runs out, questions 3 and 7 of every game answered wrong), a full scanning run and
// the exit. The same presses and think times on every run.
#pragma once

#include <cstdint>
#include <optional>

#include "support/FakePlatform.h"
#include "support/WholeGamePlayer.h"

namespace fake {

// The program as at start-up, attached to os: the shared state reset, the tables
// filled and the random source seeded with os.seed.
void PrepareProgram(FakePlatform& os);

class ScriptedRun {
public:
    // Plays the program on os, which the caller has attached to the game as a fresh
    // platform; the program's exit status.
    int Play(FakePlatform& os);

    // How the run went, for a test to check that it went as scripted.
    bool closed = false;
    int modeSelectVisits = 0;
    int practiceVisits = 0;

private:
    // The press on a menu: each screen's visits in turn.
    std::optional<int> MenuPress(FakePlatform& os);
    // A think time for every press and a right or wrong answer, the same on every run.
    std::uint32_t ThinkMs(const FakePlatform& os);
    static bool AnswerRight(const FakePlatform& os);
    // In practice game 1, a close request on the third question, answered No.
    void CloseDuringATimedQuestion(FakePlatform& os);

    WholeGamePlayer player_;
    std::uint32_t presses_ = 0;
};

}  // namespace fake
