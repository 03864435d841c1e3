// Any bytes as a picture file's header: the size check walks a GIF's blocks by their
// own lengths, so it must never read past the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer hands exactly `size` bytes of their own, so a read past them is caught.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::PictureFitsCap(bytes);
    return 0;
}
