/*
 * Finds the data folder by looking for pic/, first beside the executable and then under the
 * install prefix. ExecutableFolder supplies the start for FindGameFolders, whose result IconFile
 * uses to choose between the two icon layouts.
 */
#include "platform/GameFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {
namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "/usr/games" -> "/usr"; "/games" -> "".
std::string Parent(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    // A bare name such as "games" has no slash and gives "..".
    return slash == std::string::npos ? std::string("..") : folder.substr(0, slash);
}

// The install prefix of a game whose executable is in <prefix>/games.
std::string Prefix(const GameFolders& folders) { return Parent(Parent(Parent(folders.data))); }

}  // namespace

std::string GameFolders::IconFile(int side) const {
    const std::string size = std::to_string(side);
    if (!installed) return data + "/icon/zentrova-" + size + ".png";
    // Prefix climbs three levels: /usr/share/games/zentrova gives /usr.
    return Prefix(*this) + "/share/icons/hicolor/" + size + "x" + size + "/apps/zentrova.png";
}

std::string ExecutableFolder() {
    std::vector<char> target(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0) return ".";
        // readlink cuts a long path without an error and adds no terminator, so a completely
        // filled buffer counts as cut off.
        if (static_cast<std::size_t>(length) < target.size()) {
            const std::string path(target.data(), static_cast<std::size_t>(length));
            const std::size_t slash = path.find_last_of('/');
            if (slash == std::string::npos) return ".";
            // For "/zentrova" the slash is at 0, and substr would give an empty name instead of
            // the root.
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
        target.resize(target.size() * 2);  // cut off: try again with more room
    }
}

GameFolders FindGameFolders(const std::string& executableFolder) {
    if (!IsFolder(executableFolder + "/pic")) {
        // /usr/games leads to /usr/share/games/zentrova.
        const std::string installed = Parent(executableFolder) + "/share/games/zentrova";
        if (IsFolder(installed + "/pic")) return {installed, true};
    }
    return {executableFolder, false};
}

}  // namespace platform
