// The game's texts (UTF-32) as the UTF-16 that Windows' wide functions take.
#pragma once

#include <string>

namespace platform {

// Characters outside the Basic Multilingual Plane become surrogate pairs; a value
// that is no character at all becomes U+FFFD.
std::wstring WideFromUtf32(const std::u32string& text);

}  // namespace platform
