// Reading a MIDI file for a music player: a regular file under the music cap whose
// bytes form a complete Standard MIDI File, with its length worked out from them.
// Shared by every real player. Plain C++.
#pragma once

#include <optional>
#include <string>

#include "platform/MusicPlayer.h"

namespace platform {

// The piece at `path`; nothing when it cannot be played, with the reason in `problem`
// and one line naming the file on standard error (once per path and run).
std::optional<MusicPiece> ReadMusicPiece(const std::string& path, PieceProblem& problem);

}  // namespace platform
