/*
 * Looks for pic/ on disk to choose between two folder layouts, and records the choice in the
 * installed flag. Icon paths are later built from that flag and the data folder alone, without
 * another look at the disk.
 */
#include "platform/GameFolders.h"

#include "platform/RegularFile.h"

namespace platform {
namespace {

// "/usr/games" -> "/usr"; "/games" -> "".
std::string Parent(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    // A relative name without a slash, such as ".", has its parent at "..".
    return slash == std::string::npos ? std::string("..") : folder.substr(0, slash);
}

// The install prefix of a game whose executable is in <prefix>/games.
std::string Prefix(const GameFolders& folders) { return Parent(Parent(Parent(folders.data))); }

}  // namespace

std::string GameFolders::IconFile(int side) const {
    const std::string size = std::to_string(side);
    if (!installed) return data + "/icon/zentrova-" + size + ".png";
    // With data "/usr/share/games/zentrova" the prefix is "/usr".
    return Prefix(*this) + "/share/icons/hicolor/" + size + "x" + size + "/apps/zentrova.png";
}

GameFolders FindGameFolders(const std::string& executableFolder) {
    if (!IsFolder(executableFolder + "/pic")) {
        const std::string installed = Parent(executableFolder) + "/share/games/zentrova";
        if (IsFolder(installed + "/pic")) return {installed, true};
    }
    return {executableFolder, false};
}

}  // namespace platform
