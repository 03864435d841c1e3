// Where the game's files are, decided once at start from the executable's own folder:
// beside the executable when run from the folder it was built in, or in the data
// folder of an installed game (<prefix>/games/zentrova reads
// <prefix>/share/games/zentrova). Paths are the bytes the system gave: a folder name
// need not be valid UTF-8. On Windows they are UTF-8 (exact for any name Windows
// gives, win32/Utf16.h) with '/' between folders, which its W functions take as they
// take backslashes.
#pragma once

#include <string>

namespace platform {

struct GameFolders {
    std::string data;  // holds pic/, bgm/ and wav/; no trailing slash
    bool installed = false;

    // The window icon of the given side in pixels: icon/zentrova-<side>.png beside a
    // built game, the hicolor theme's copy for an installed one.
    std::string IconFile(int side) const;
};

// The folder that holds the running executable ("." if the system does not say); one
// implementation for each system (posix/, win32/).
std::string ExecutableFolder();

// Beside the executable when pic/ is there; else the installed data folder when its
// pic/ is there; else beside the executable, so that what is missing is named there.
GameFolders FindGameFolders(const std::string& executableFolder);

}  // namespace platform
