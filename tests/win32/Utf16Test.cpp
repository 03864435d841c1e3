// Paths and texts between the game's UTF-8 and Windows' UTF-16, both ways, with what
// is not well formed on either side.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/win32/Utf16.h"
#include "platform/win32/WideText.h"

namespace {

using platform::win32::ToUtf16;
using platform::win32::ToUtf8;

// Well-formed texts go both ways unchanged; bytes that are not UTF-8 become one
// replacement character each and do not come back.
TEST(Utf16Test, TextsBecomeTheirUtf16AndWellFormedOnesComeBack) {
    // Where a hex escape is followed by a letter, that letter is z: a hex digit there would be
    // swallowed by the escape. Views with an explicit length carry the NUL inside and the sequence
    // cut at the view's end, which a plain literal could not express.
    const struct {
        const char* name;
        std::string_view utf8;
        std::wstring_view utf16;
        bool back;
    } cases[] = {
        {"empty", "", L"", true},
        {"ASCII with a backslash", "C:\\pic/title.gif", L"C:\\pic/title.gif", true},
        {"a NUL inside", std::string_view("a\0b", 3), std::wstring_view(L"a\0b", 3), true},
        {"two bytes: the last and first of their length", "\xC2\x80\xDF\xBF", L"\x0080\x07FF", true},
        {"three bytes: Japanese", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", L"\x30B2\x30FC\x30E0", true},  // ゲーム
        {"three bytes: the last before the surrogates and the last of the plane", "\xED\x9F\xBF\xEF\xBF\xBF",
         L"\xD7FF\xFFFF", true},
        {"four bytes: a surrogate pair", "\xF0\xA0\xAE\xB7", L"\xD842\xDFB7", true},  // 𠮷
        {"four bytes: the last code point", "\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF", true},
        {"a lone high surrogate (a Windows file name may hold one)", "a\xED\xA0\x80z", L"a\xD800z", true},
        {"a lone low surrogate", "\xED\xBF\xBF", L"\xDFFF", true},
        {"a low surrogate before a high one", "\xED\xB0\x80\xED\xA0\x80", L"\xDC00\xD800", true},
        {"a high surrogate at the very end", "x\xED\xAF\xBF", L"x\xDBFF", true},
        {"a stray continuation byte", "a\x80z", L"a\xFFFDz", false},
        {"a byte no UTF-8 has", "\xFF\xFE", L"\xFFFD\xFFFD", false},
        {"a sequence cut short at the end", "a\xE3\x82", L"a\xFFFD\xFFFD", false},
        // The byte after the view in memory would complete the sequence.
        {"a sequence cut short at the end of the view", std::string_view("a\xE3\x82\xB2", 3),
         L"a\xFFFD\xFFFD", false},
        {"a sequence cut short by ASCII", "\xE3\x82z", L"\xFFFD\xFFFDz", false},
        {"an overlong slash", "\xC0\xAF", L"\xFFFD\xFFFD", false},
        {"an overlong three-byte form", "\xE0\x80\xAF", L"\xFFFD\xFFFD\xFFFD", false},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", L"\xFFFD\xFFFD\xFFFD\xFFFD", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD", false},
        {"a five-byte lead", "\xF8\x88\x80\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD", false},
    };
    // Surrogates standing alone travel as three bytes: ED A0 80 holds the bits D, 20 and 00, which
    // join to D800, and the same three bytes must come back. A cut sequence is replaced byte by
    // byte, so E3 82 gives two replacement characters, not one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToUtf16(c.utf8), c.utf16);
        // A replacement character would come back as its own three bytes, EF BF BD, and not as the
        // byte it stands for, so those rows are checked in one direction.
        if (c.back) {
            EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
        }
    }
}

// The game's own texts (UTF-32) for the window and the surfaces.
TEST(Utf16Test, TheGamesTextsBecomeUtf16WithAReplacementForWhatIsNoCharacter) {
    // The last three texts are built from a number because a \U escape may name neither a
    // surrogate nor a value past 10FFFF. Unlike the UTF-8 direction above, a lone surrogate value
    // here is replaced and not carried over.
    const struct {
        const char* name;
        std::u32string text;
        std::wstring_view utf16;
    } cases[] = {
        {"empty", U"", L""},
        {"Japanese and full-width signs", U"計算結果比べ　＜＝＞①",
         L"\x8A08\x7B97\x7D50\x679C\x6BD4\x3079\x3000\xFF1C\xFF1D\xFF1E\x2460"},
        {"the last of the plane", U"\uFFFF", L"\xFFFF"},
        {"the first beyond it: a surrogate pair", U"\U00010000", L"\xD800\xDC00"},
        {"a surrogate pair", U"\U00020BB7", L"\xD842\xDFB7"},
        {"the last code point", U"\U0010FFFF", L"\xDBFF\xDFFF"},
        {"a high surrogate value, no character", std::u32string(1, char32_t{0xD800}), L"\xFFFD"},
        {"a low surrogate value", std::u32string(1, char32_t{0xDFFF}), L"\xFFFD"},
        {"past U+10FFFF", std::u32string(1, char32_t{0x110000}), L"\xFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // U+20BB7 shows the split into a pair: less 0x10000 it is 0x10BB7, whose upper bits 0x42
        // are added to D800 and whose lower ten bits 0x3B7 are added to DC00, giving D842 DFB7.
        EXPECT_EQ(platform::WideFromUtf32(c.text), c.utf16);
    }
}

}  // namespace
