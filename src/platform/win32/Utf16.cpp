/*
 * Converts between UTF-8 and UTF-16 one code point at a time. ToUtf16 decodes a sequence and
 * appends it through AppendUtf16; ToUtf8 joins surrogate pairs and writes each code point through
 * Encode. Neither refuses its input: undecodable bytes turn into U+FFFD, and lone surrogates pass
 * both ways.
 */
#include "platform/win32/Utf16.h"

#include <cstdint>

namespace platform::win32 {

static_assert(sizeof(wchar_t) == 2, "Windows' wide characters are UTF-16 code units");

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point that starts at utf8[at] and the count of its bytes, or 0 bytes when
// no well-formed sequence starts there (overlong forms and values past U+10FFFF
// included; surrogates are let through, see the header).
std::size_t Decode(std::string_view utf8, std::size_t at, char32_t& point) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    std::size_t length = 0;
    // The smallest value that needs this many bytes: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, point = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, point = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, point = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its bytes are touched.
    if (utf8.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[at + i]);
        if (!IsContinuation(byte)) return 0;
        point = point << 6 | (byte & 0x3Fu);
    }
    return point < least || point > 0x10FFFF ? 0 : length;
}

void Encode(char32_t point, std::string& out) {
    const auto byte = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (point < 0x80) {
        byte(point);
    } else if (point < 0x800) {
        // U+00E9 gives C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        byte(0xC0 | point >> 6), byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        byte(0xE0 | point >> 12), byte(0x80 | (point >> 6 & 0x3F)), byte(0x80 | (point & 0x3F));
    } else {
        byte(0xF0 | point >> 18), byte(0x80 | (point >> 12 & 0x3F)), byte(0x80 | (point >> 6 & 0x3F));
        byte(0x80 | (point & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::wstring ToUtf16(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t point = 0;
        const std::size_t length = Decode(utf8, at, point);
        if (length == 0) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            // Only one byte is skipped, so a good character after a bad byte survives: E2 41 gives
            // U+FFFD, then A.
            ++at;
            continue;
        }
        at += length;
        AppendUtf16(point, out);
    }
    return out;
}

void AppendUtf16(char32_t point, std::wstring& out) {
    if (point < 0x10000) {
        out.push_back(static_cast<wchar_t>(point));
    } else {
        // U+1F600 leaves 0xF600: the top ten bits, 0x3D, give D83D and the low ten, 0x200, give
        // DE00.
        point -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (point >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (point & 0x3FF)));
    }
}

std::string ToUtf8(std::wstring_view utf16) {
    std::string out;
    // Three bytes a unit is the most needed: a surrogate pair takes four for its two units.
    out.reserve(utf16.size() * 3);
    for (std::size_t at = 0; at < utf16.size(); ++at) {
        const char32_t unit = static_cast<std::uint16_t>(utf16[at]);
        // The 0 past the end is no low surrogate, so a high one in last place counts as lone.
        const char32_t next = at + 1 < utf16.size() ? static_cast<std::uint16_t>(utf16[at + 1]) : 0;
        if (IsHighSurrogate(unit) && IsLowSurrogate(next)) {
            Encode(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
            ++at;
        } else {
            Encode(unit, out);  // a lone surrogate too
        }
    }
    return out;
}

}  // namespace platform::win32
