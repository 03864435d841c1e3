// Where a picture's 2x drawing is kept: beside it as NAME@2x.EXT, shown instead of
// the 1x pixels blown up on a surface above ratio 1.
#pragma once

#include <string>

namespace platform {

// "pic/title.gif" -> "pic/title@2x.gif"
std::string DoubleSizePath(const std::string& path);

}  // namespace platform
