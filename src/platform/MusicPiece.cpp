/*
 * Turns a path into a playable piece through two gates, the capped file read and then the MIDI
 * check.
 */
#include "platform/MusicPiece.h"

#include <utility>

#include "platform/MidiFileInfo.h"
#include "platform/MissingFile.h"
#include "platform/RegularFile.h"

namespace platform {

std::optional<MusicPiece> ReadMusicPiece(const std::string& path, PieceProblem& problem) {
    FileProblem fileProblem = FileProblem::None;
    auto bytes = ReadRegularFile(path, midi::kMaxMidiFileBytes, &fileProblem);
    // info is set only when bytes is, so the dereference in the return below needs no check of its
    // own.
    const auto info =
        bytes ? midi::InspectMidi(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()) : std::nullopt;
    if (!info) {
        ReportMissingFileOnce("music", path);
        // A file that was read but refused by InspectMidi ends as NotMusic, as does one over the
        // cap.
        problem = fileProblem == FileProblem::Missing ? PieceProblem::Missing : PieceProblem::NotMusic;
        return std::nullopt;
    }
    problem = PieceProblem::None;
    return MusicPiece{path, std::move(*bytes), info->lastTick, info->lengthMs};
}

}  // namespace platform
