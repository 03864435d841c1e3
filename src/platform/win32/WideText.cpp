#include "platform/win32/WideText.h"

namespace platform {

std::wstring WideFromUtf32(const std::u32string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x10000) {
            wide.push_back(static_cast<wchar_t>(c));
        } else {
            c -= 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return wide;
}

}  // namespace platform
