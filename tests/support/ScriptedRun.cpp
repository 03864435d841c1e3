/*
 * Takes the program through one fixed run: the hooks handed to the player choose menu presses,
 * answers, think times and one close request from what the window shows. PrepareProgram has to
 * come before Play, which attaches only the player. The visit and press counters are never set
 * back here, so each run needs a new ScriptedRun.
 */
#include "support/ScriptedRun.h"

#include "app/Program.h"
#include "base/FrmMainState.h"
#include "base/Random.h"
#include "tables/Tables.h"

namespace fake {

using platform::Label;

void PrepareProgram(FakePlatform& os) {
    // These globals outlive a platform, so a second run in the same process would otherwise start
    // with what the last one left.
    FrmMain::pressedButton = 0;
    FrmMain::scanMode = 0;
    FrmMain::bgmNoLoop = 0;
    ProgMain::AttachPlatform(os);
    ProgMain::InitTables();
    ProgMain::Randomize(os.seed);
}

int ScriptedRun::Play(FakePlatform& os) {
    player_.onMenu = [this, &os](const FakePlatform&) { return MenuPress(os); };
    player_.answerRight = [&os] { return AnswerRight(os); };
    player_.thinkMs = [this, &os] { return ThinkMs(os); };
    player_.onWait = [this](FakePlatform& platform) { CloseDuringATimedQuestion(platform); };
    player_.Attach(os);
    return ProgMain::RunProgram(os);
}

std::optional<int> ScriptedRun::MenuPress(FakePlatform& os) {
    const std::u32string title = os.Label(Label::Title);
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
    // Visits 0 to 3 press buttons 3, 4, 5 and 6; after that the press is 14 and the counter stays
    // at 4.
    if (title == U"プラクティス") return practiceVisits < 4 ? 3 + practiceVisits++ : 14;
    if (title == U"スキャニング") return 12;
    return std::nullopt;
}

// Questions 3 and 7 of every game answered wrong, game 4 in practice so slow that its
// time runs out.
std::uint32_t ScriptedRun::ThinkMs(const FakePlatform& os) {
    const bool slow = FrmMain::scanMode == 0 && os.Label(Label::Title) == U"特異記号探し";
    // The quick times run from 400 to 2299 ms: the first press takes 737, the sixth 400 + 2022 %
    // 1900 = 522. A slow press leaves presses_ as it is.
    return slow ? 9000u : 400u + (++presses_ * 337u) % 1900u;
}

bool ScriptedRun::AnswerRight(const FakePlatform& os) {
    const std::u32string header = os.Shown().TextOn(5, 5);
    return header != U"第 3 問" && header != U"第 7 問";
}

void ScriptedRun::CloseDuringATimedQuestion(FakePlatform& os) {
    if (closed || FrmMain::scanMode != 0 || os.Label(Label::Title) != U"計算結果比べ") return;
    if (!os.Shown().HasText(U"第 3 問") || os.EnabledButtons().empty()) return;
    // Set at once, because later waits on the same question would otherwise each ask for another
    // close.
    closed = true;
    os.AnswerBox(false, 2500);
    os.CloseAt(os.Now() + 300);
}

}  // namespace fake
