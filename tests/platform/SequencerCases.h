// The sequencer's rules as one table of cases, run against each platform's music
// player: the real one on SDL's disk driver (AudioTest.cpp) and the fake's on its
// virtual clock (tests/media/SequencerRulesTest.cpp).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SequencerCommand.h"

namespace sequencer_cases {

// What the cases need of a platform.
class Rig {
public:
    virtual ~Rig() = default;
    virtual std::uint32_t Send(const platform::SequencerCommand& command, std::string& reply,
                               std::size_t replyLength) = 0;
    // A piece of one second under this file name, and a path with nothing there.
    virtual std::string Piece(const std::string& fileName) = 0;
    virtual std::string Missing() = 0;
    // Returns once the piece played last has had its length and a little more on the
    // device (or the clock); false if that never comes.
    virtual bool PlayPastItsLength() = 0;
};

struct Step {
    enum class Kind { Open, OpenWithBlanks, OpenMissing, Play, PlayLooping, Stop, Close, Status, PastItsLength };
    Kind kind;
    std::uint32_t code = 0;      // what the command returns
    std::string reply = {};      // Status: what it says (with code 0)
    std::string alias = "midifile";
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

inline std::vector<Case> Cases() {
    using K = Step::Kind;
    constexpr std::uint32_t kNotOpen = platform::kSequencerAliasNotOpen;
    return {
        {"nothing open",
         {{K::Status, kNotOpen}, {K::Play, kNotOpen}, {K::Stop, kNotOpen}, {K::Close, kNotOpen}}},
        {"open, then play",
         {{K::Open}, {K::Status, 0, "stopped"}, {K::Play}, {K::Status, 0, "playing"}}},
        {"stop", {{K::Open}, {K::Play}, {K::Stop}, {K::Status, 0, "stopped"}, {K::Play}, {K::Status, 0, "playing"}}},
        {"close",
         {{K::Open}, {K::Play}, {K::Close}, {K::Status, kNotOpen}, {K::Play, kNotOpen}, {K::Close, kNotOpen},
          {K::Open}, {K::Status, 0, "stopped"}}},
        {"at the end of a piece that does not loop",
         {{K::Open}, {K::Play}, {K::PastItsLength}, {K::Status, 0, "stopped"}, {K::Play}, {K::Status, 0, "playing"}}},
        {"past the end of a piece that loops", {{K::Open}, {K::PlayLooping}, {K::PastItsLength}, {K::Status, 0, "playing"}}},
        {"a quoted path with blanks", {{K::OpenWithBlanks}, {K::Play}, {K::Status, 0, "playing"}}},
        {"a missing file", {{K::OpenMissing, platform::kSequencerFileNotFound}, {K::Status, kNotOpen}}},
        {"an alias in use, whatever its case",
         {{K::Open}, {K::Open, platform::kSequencerAliasInUse, "", "MIDIFILE"}, {K::Play, 0, "", "MidiFile"},
          {K::Status, 0, "playing"}}},
        {"one piece at a time",
         {{K::Open}, {K::Open, 0, "", "other"}, {K::Play}, {K::Play, 0, "", "other"}, {K::Status, 0, "stopped"},
          {K::Status, 0, "playing", "other"}, {K::Close, 0, "", "other"}, {K::Status, 0, "stopped"}}},
    };
}

inline void RunStep(Rig& rig, const Step& step) {
    using platform::SequencerCommand;
    using K = Step::Kind;
    std::string reply = "junk";
    std::uint32_t code = 0;
    switch (step.kind) {
        case K::Open: code = rig.Send(SequencerCommand::Open(rig.Piece("piece.mid"), step.alias), reply, 0); break;
        case K::OpenWithBlanks:
            code = rig.Send(SequencerCommand::Open(rig.Piece("the \"title\" music.mid"), step.alias), reply, 0);
            break;
        case K::OpenMissing: code = rig.Send(SequencerCommand::Open(rig.Missing(), step.alias), reply, 0); break;
        case K::Play: code = rig.Send(SequencerCommand::Play(step.alias, 0), reply, 0); break;
        case K::PlayLooping: code = rig.Send(SequencerCommand::Play(step.alias, 0, true), reply, 0); break;
        case K::Stop: code = rig.Send(SequencerCommand::Stop(step.alias), reply, 0); break;
        case K::Close: code = rig.Send(SequencerCommand::Close(step.alias), reply, 0); break;
        case K::Status:
            code = rig.Send(SequencerCommand::StatusMode(step.alias), reply, 15);
            if (code == 0) {
                EXPECT_EQ(reply, step.reply);
            }
            break;
        case K::PastItsLength: ASSERT_TRUE(rig.PlayPastItsLength()); return;
    }
    EXPECT_EQ(code, step.code);
    if (step.kind != K::Status) {
        EXPECT_EQ(reply, "") << "only the status has a reply";
    }
}

inline void RunCases(const std::function<std::unique_ptr<Rig>()>& makeRig) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Rig> rig = makeRig();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i + 1);
            RunStep(*rig, c.steps[i]);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace sequencer_cases
