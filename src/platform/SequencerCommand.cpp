/*
 * Builds commands that carry only what their verb needs, and renders them as text for people;
 * Sequencer::Send works from the fields, not from that text.
 */
#include "platform/SequencerCommand.h"

#include <utility>

namespace platform {

SequencerCommand SequencerCommand::Open(std::string path, std::string alias) {
    // The braces follow the order of the members, alias before path, the reverse of the
    // parameters. Both are strings, so a swap would still compile.
    return {Verb::Open, std::move(alias), std::move(path), 0};
}

SequencerCommand SequencerCommand::Play(std::string alias, std::uint32_t fromMs, bool repeat) {
    return {Verb::Play, std::move(alias), {}, fromMs, repeat};
}

SequencerCommand SequencerCommand::Stop(std::string alias) { return {Verb::Stop, std::move(alias), {}, 0}; }

SequencerCommand SequencerCommand::Close(std::string alias) { return {Verb::Close, std::move(alias), {}, 0}; }

SequencerCommand SequencerCommand::StatusMode(std::string alias) {
    return {Verb::StatusMode, std::move(alias), {}, 0};
}

std::string SequencerCommand::Text() const {
    switch (verb) {
        case Verb::Open: return "open \"" + path + "\" type sequencer alias " + alias;
        case Verb::Play: return "play " + alias + " from " + std::to_string(fromMs);
        case Verb::Stop: return "stop " + alias;
        case Verb::Close: return "close " + alias;
        case Verb::StatusMode: return "status " + alias + " mode";
    }
    // Reached only with a verb value outside the enumeration.
    return {};
}

}  // namespace platform
