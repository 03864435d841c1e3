/*
 * Identifies the word from the four captions taken in any order, then compares it with the partly
 * filled field to choose a press. Nothing is kept between calls: progress is read from the field's
 * "？" marks and from which buttons are still enabled. The candidate words come from KeptWords.
 */
#include "support/Game3Player.h"

#include <algorithm>

#include "support/TestData.h"

namespace fake {

namespace {

constexpr char32_t kOpen = U'？';

}  // namespace

std::optional<std::u32string> Game3Player::WordOnButtons(const FakePlatform& os) {
    std::u32string captions;
    for (int button = 3; button <= 6; ++button) {
        const ButtonRecord& record = os.buttons[static_cast<std::size_t>(button)];
        // The enabled state is not checked, because the word needs all four characters, including
        // those on disabled buttons.
        if (!record.visible || record.caption.size() != 1) return std::nullopt;
        captions += record.caption;
    }
    std::sort(captions.begin(), captions.end());
    for (const std::u32string& entry : KeptWords()) {
        std::u32string sorted(entry);
        std::sort(sorted.begin(), sorted.end());
        // Equal sorted forms mean the same characters in any order; of two such words the earlier
        // in the list wins.
        if (sorted == captions) return entry;
    }
    return std::nullopt;
}

std::optional<std::u32string> Game3Player::AnswerField(const FakePlatform& os) {
    if (os.Label(platform::Label::Title) != U"モジカルミニ") return std::nullopt;
    const SurfaceRecord shown = os.Shown();
    const auto prompt = shown.TextAt(45, 55);
    if (!prompt || prompt->text != U"四文字言葉を完成させてください") return std::nullopt;
    // A judged word carries its mark until the next question.
    if (shown.TextAt(180, 100)) return std::nullopt;
    const auto field = shown.TextAt(160, 130);
    if (!field || field->text.size() != 4 || field->text.find(kOpen) == std::u32string::npos) return std::nullopt;
    return field->text;
}

std::optional<int> Game3Player::NextPress(const FakePlatform& os, bool right) const {
    const auto field = AnswerField(os);
    const auto word = WordOnButtons(os);
    if (!field || !word) return std::nullopt;
    const std::size_t place = field->find(kOpen);
    const char32_t wanted = (*word)[place];
    // For the word ABCD, a field of AB？？ gives place 2, wanted C and a true onTrack, while AC？？
    // gives false. An empty prefix counts as on track.
    const bool onTrack = field->compare(0, place, *word, 0, place) == 0;
    std::optional<int> matching;
    std::optional<int> other;
    for (int button = 3; button <= 6; ++button) {
        const ButtonRecord& record = os.buttons[static_cast<std::size_t>(button)];
        if (!record.enabled) continue;
        // WordOnButtons has made sure that each caption holds one character. A repeated character
        // uses its lowest enabled button.
        std::optional<int>& slot = record.caption[0] == wanted ? matching : other;
        if (!slot) slot = button;
    }
    // Once a wrong character is placed, any press leaves the word wrong.
    if (right || !onTrack) return matching ? matching : other;
    return other ? other : matching;
}

}  // namespace fake
