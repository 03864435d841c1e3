/*
 * Puts @2x before the extension, or last without one: "a.b/title" gives "a.b/title@2x", since that
 * dot is the folder's.
 */
#include "platform/DoubleSizePath.h"

namespace platform {

std::string DoubleSizePath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return hasExtension ? path.substr(0, dot) + "@2x" + path.substr(dot) : path + "@2x";
}

}  // namespace platform
