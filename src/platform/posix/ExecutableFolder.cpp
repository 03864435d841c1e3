/*
 * Finds the running program's folder through the /proc/self/exe link, with "." when the link can't
 * be read.
 */
#include <unistd.h>

#include <vector>

#include "platform/GameFolders.h"

namespace platform {

std::string ExecutableFolder() {
    std::vector<char> target(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0) return ".";
        // readlink truncates silently and adds no terminator, so a completely filled buffer may
        // hold a cut path.
        if (static_cast<std::size_t>(length) < target.size()) {
            const std::string path(target.data(), static_cast<std::size_t>(length));
            const std::size_t slash = path.find_last_of('/');
            if (slash == std::string::npos) return ".";
            // For "/game" the slash is at 0, and substr would give an empty string.
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
        target.resize(target.size() * 2);  // cut off: try again with more room
    }
}

}  // namespace platform
