// Texts and paths cross the platform seam as UTF-8 and meet Windows' W functions as
// UTF-16. A Windows file name may hold a lone surrogate, which is not Unicode: it is
// written as the three bytes UTF-8 would give it if it allowed them (as WTF-8 does),
// so that every name Windows gives comes back through ToUtf16 exactly.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// Bytes that are not UTF-8 (nor a lone surrogate as ToUtf8 writes it) become U+FFFD.
std::wstring ToUtf16(std::string_view utf8);

std::string ToUtf8(std::wstring_view utf16);

// Appends one code point: two units (a surrogate pair) beyond the Basic Multilingual
// Plane. A surrogate code point is appended as its own unit.
void AppendUtf16(char32_t point, std::wstring& out);

}  // namespace platform::win32
