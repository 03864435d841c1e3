// The sequencer's table of cases on the fake's player, whose pieces last
// pieceLengthMs of the virtual clock.
#include <gtest/gtest.h>

#include "platform/SequencerCases.h"
#include "support/FakePlatform.h"

namespace {

class FakeRig final : public sequencer_cases::Rig {
public:
    // Pieces of one second on a clock that stands still until a test moves it.
    FakeRig() { os_.pieceLengthMs = 1000; }
    std::uint32_t Send(const platform::SequencerCommand& command, std::string& reply,
                       std::size_t replyLength) override {
        return os_.SendSequencerCommand(command, reply, replyLength);
    }
    std::string Piece(const std::string& fileName) override { return "/opt/zentrova/bgm/" + fileName; }
    std::string Missing() override {
        // The path has to be registered as missing before an open tries it.
        os_.missingFiles.insert("/opt/zentrova/bgm/none.mid");
        return "/opt/zentrova/bgm/none.mid";
    }
    bool PlayPastItsLength() override {
        // 1100 ms is 100 past the piece's length, and no real time is spent.
        os_.SetTick(os_.Now() + 1100);
        return true;
    }

private:
    fake::FakePlatform os_;
};

TEST(SequencerRulesTest, OnTheFakesPlayer) {
    // A factory instead of one rig, so that cases can start with a fresh player and clock.
    sequencer_cases::RunCases([] { return std::make_unique<FakeRig>(); });
}

}  // namespace
