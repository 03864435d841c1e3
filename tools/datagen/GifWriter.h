// Writes an indexed picture as a GIF in memory through giflib, with the palette
// exactly as given.
#pragma once

#include <cstdint>
#include <vector>

#include "Palette.h"

namespace datagen {

std::vector<std::uint8_t> EncodeGif(const IndexedImage& image, const Palette& palette);

}  // namespace datagen
