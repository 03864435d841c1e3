/*
 * Turns numbers into UTF-32 text and rounds drawing positions; ThreeCharField builds on Digits,
 * and CentredX on RoundHalfEven.
 */
#include "base/Text.h"

#include <cmath>

namespace ProgMain {

Text Digits(std::int32_t number) {
    const std::string narrow = std::to_string(number);
    return Text(narrow.begin(), narrow.end());
}

Text ThreeCharField(std::int32_t number) {
    Text text = Digits(number);
    if (text.size() > 3) return text.substr(text.size() - 3);
    return Text(3 - text.size(), U' ') + text;
}

std::int32_t RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto result = static_cast<std::int32_t>(floor);
    // 2.5 stays 2, while 3.5 becomes 4.
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
    return result;
}

std::int16_t CentredX(std::size_t characters) {
    // Five characters give 230 - 62.5 = 167.5, which rounds to 168.
    return static_cast<std::int16_t>(RoundHalfEven(230.0 - static_cast<double>(characters) / 2.0 * 25.0));
}

}  // namespace ProgMain
