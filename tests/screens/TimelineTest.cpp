// One scripted run of the whole program, from the title through a practice game of
// each kind and a full scanning run to the exit, recorded as what the player sees and
// hears and compared with the recording kept in tests/reference/timeline.
// ZENTROVA_RENEW_REFERENCES=1 (scripts/renew-references.sh) rewrites the recording.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/FrmMainState.h"
#include "app/Program.h"
#include "support/GameTest.h"
#include "support/Timeline.h"
#include "support/TimelineReference.h"
#include "support/WholeGamePlayer.h"

namespace {

using fake::FakePlatform;
using platform::Label;

class TimelineTest : public fake::GameTest {
protected:
    // The press on a menu: each screen's visits in turn.
    std::optional<int> MenuPress(const FakePlatform& platform) {
        const std::u32string title = platform.Label(Label::Title);
        if (title.empty()) return 12;
        if (title == U"モード選択") {
            switch (modeSelectVisits++) {
                case 0:  // the exit question, answered No after a while
                    os.AnswerBox(false, 1500);
                    return 14;
                case 1: return 5;
                case 2: return 4;
                default: os.AnswerBox(true, 800); return 14;
            }
        }
        if (title == U"プラクティス") return practiceVisits < 4 ? 3 + practiceVisits++ : 14;
        if (title == U"スキャニング") return 12;
        return std::nullopt;
    }

    // A think time for every press and a right or wrong answer, the same on every run:
    // questions 3 and 7 of every game answered wrong, game 4 in practice so slow that
    // its time runs out.
    std::uint32_t ThinkMs() {
        const bool slow = FrmMain::scanMode == 0 && os.Label(Label::Title) == U"特異記号探し";
        return slow ? 9000u : 400u + (++presses * 337u) % 1900u;
    }
    bool AnswerRight() const {
        const std::u32string header = os.Shown().TextOn(5, 5);
        return header != U"第 3 問" && header != U"第 7 問";
    }

    // In practice game 1, a close request on the third question, answered No.
    void CloseDuringATimedQuestion(FakePlatform& platform) {
        if (closed || FrmMain::scanMode != 0 || platform.Label(Label::Title) != U"計算結果比べ") return;
        if (!platform.Shown().HasText(U"第 3 問") || platform.EnabledButtons().empty()) return;
        closed = true;
        platform.AnswerBox(false, 2500);
        platform.CloseAt(platform.Now() + 300);
    }

    fake::Timeline timeline;
    fake::WholeGamePlayer player;
    int modeSelectVisits = 0;
    int practiceVisits = 0;
    std::uint32_t presses = 0;
    bool closed = false;
};

TEST_F(TimelineTest, AScriptedRunShowsAndPlaysWhatWasRecorded) {
    os.timeline = &timeline;
    player.onMenu = [this](const FakePlatform& platform) { return MenuPress(platform); };
    player.answerRight = [this] { return AnswerRight(); };
    player.thinkMs = [this] { return ThinkMs(); };
    player.onWait = [this](FakePlatform& platform) { CloseDuringATimedQuestion(platform); };
    player.Attach(os);

    ASSERT_EQ(ProgMain::RunProgram(os), 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(practiceVisits, 4);
    EXPECT_EQ(modeSelectVisits, 4);

    const fake::TimelineFolders folders{ZENTROVA_TEST_DIR "/reference/timeline", ZENTROVA_TEST_OUTPUT_DIR,
                                        ZENTROVA_TEST_DIR "/../docs/screens.md"};
    if (std::getenv("ZENTROVA_RENEW_REFERENCES") != nullptr) {
        fake::RenewReference(timeline, folders);
        GTEST_SKIP() << "references renewed in " << folders.reference;
    }
    const auto difference = fake::CompareWithReference(timeline, folders);
    EXPECT_FALSE(difference) << *difference;
}

}  // namespace
