// Texts are indexed and compared by character, so the game keeps them as UTF-32.
#pragma once

#include <cstdint>
#include <string>

namespace ProgMain {

using Text = std::u32string;

// Plain decimal digits, with a minus sign for negative numbers.
Text Digits(std::int32_t number);

// The number right-aligned in three characters: blanks in front, or only the last
// three characters of a longer text.
Text ThreeCharField(std::int32_t number);

// A real number to the nearest integer, halves to the even neighbour.
std::int32_t RoundHalfEven(double value);

// x that centres a text of the given length on x 230 at 25 pixels a character.
std::int16_t CentredX(std::size_t characters);

}  // namespace ProgMain
