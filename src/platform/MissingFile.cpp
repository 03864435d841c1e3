/*
 * Remembers reported paths for the whole run, under a lock.
 */
#include "platform/MissingFile.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {

bool ReportMissingFileOnce(std::string_view what, const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    // Only the path is the key; a different "what" does not print again.
    if (!reported.insert(path).second) return false;
    // A string_view need not end in a null, so its length is passed.
    std::fprintf(stderr, "zentrova: cannot read %.*s file: %s\n", static_cast<int>(what.size()),
                 what.data(), path.c_str());
    std::fflush(stderr);
    return true;
}

}  // namespace platform
