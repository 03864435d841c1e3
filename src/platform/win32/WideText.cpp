/*
 * Replaces surrogates and values past U+10FFFF before calling AppendUtf16, which would pass them
 * on unchecked.
 */
#include "platform/win32/WideText.h"

#include "platform/win32/Utf16.h"

namespace platform {

std::wstring WideFromUtf32(const std::u32string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        win32::AppendUtf16(c, wide);
    }
    return wide;
}

}  // namespace platform
