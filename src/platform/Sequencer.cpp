/*
 * Keeps the opened pieces in a table by lower-cased alias and turns commands into a lookup there
 * and calls on the one shared player. A piece has to be opened before the other verbs can find it.
 * started_ holds the alias last played, so stop, close and status touch the player only for that
 * one.
 */
#include "platform/Sequencer.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

std::uint32_t Sequencer::Send(const SequencerCommand& command, std::string& reply, std::size_t replyLength) {
    reply.clear();
    const std::string alias = LowerCase(command.alias);
    if (command.verb == SequencerCommand::Verb::Open) return Open(alias, command.path);

    const auto found = pieces_.find(alias);
    if (found == pieces_.end()) return kSequencerAliasNotOpen;
    switch (command.verb) {
        case SequencerCommand::Verb::Play:
            player_.Start(found->second, command.fromMs, command.repeat);
            started_ = alias;
            break;
        case SequencerCommand::Verb::Stop:
            StopIfPlaying(alias);
            break;
        case SequencerCommand::Verb::Close:
            // Start was given a reference to this table entry, so the player stops before the
            // entry is erased.
            StopIfPlaying(alias);
            pieces_.erase(found);
            break;
        case SequencerCommand::Verb::StatusMode:
            // A piece that ran out leaves started_ set, hence the question to the player too. With
            // replyLength 4 the reply is "play".
            reply = std::string(started_ == alias && player_.Playing() ? "playing" : "stopped").substr(0, replyLength);
            break;
        case SequencerCommand::Verb::Open:
            break;
    }
    return 0;
}

std::uint32_t Sequencer::Open(const std::string& alias, const std::string& path) {
    // Checked before the file is read: a taken alias gives 289 even for a missing path, and its
    // piece stays.
    if (pieces_.count(alias) != 0) return kSequencerAliasInUse;
    PieceProblem problem = PieceProblem::None;
    auto piece = player_.Read(path, problem);
    if (!piece) return problem == PieceProblem::Missing ? kSequencerFileNotFound : kSequencerBadFile;
    pieces_.emplace(alias, std::move(*piece));
    return 0;
}

void Sequencer::StopIfPlaying(const std::string& alias) {
    if (started_ != alias) return;
    player_.Stop();
    started_.clear();
}

}  // namespace platform
