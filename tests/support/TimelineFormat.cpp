/*
 * Writes and reads the text form of timeline entries, with one set of constants serving both
 * directions. The readers go through Parse, which splits a line into its time and the place where
 * its entry begins, and they give nothing for a line of another shape.
 */
#include "support/TimelineFormat.h"

#include <charconv>
#include <cstdio>
#include <fstream>

namespace fake::timeline_format {
namespace {

constexpr int kTimeColumns = 8;
constexpr std::string_view kAfterTime = "  ";
constexpr std::string_view kScreen = "screen ";
constexpr std::string_view kScreenFilePrefix = "screen-";
constexpr std::string_view kScreenFileSuffix = ".png";

// The time at the start of a line, and where its entry begins.
struct Parsed {
    std::uint32_t ms = 0;
    std::size_t entryAt = 0;
};

// In "     120  screen screen-007.png" the number starts at 5 and ends at 8, so entryAt is 10. The
// column width is not checked, so a time of more than eight digits still reads back.
std::optional<Parsed> Parse(std::string_view line) {
    const std::size_t digits = line.find_first_not_of(' ');
    if (digits == std::string_view::npos) return std::nullopt;
    Parsed parsed;
    const char* const last = line.data() + line.size();
    const auto [end, error] = std::from_chars(line.data() + digits, last, parsed.ms);
    // from_chars reports both a missing number and one too big for 32 bits.
    if (error != std::errc{} || !std::string_view(end, last).starts_with(kAfterTime)) return std::nullopt;
    parsed.entryAt = static_cast<std::size_t>(end - line.data()) + kAfterTime.size();
    return parsed;
}

}  // namespace

std::string Line(std::uint32_t ms, std::string_view entry) {
    char time[16];
    std::snprintf(time, sizeof time, "%*u", kTimeColumns, ms);
    return time + std::string(kAfterTime) + std::string(entry);
}

std::optional<std::uint32_t> TimeOf(std::string_view line) {
    const auto parsed = Parse(line);
    return parsed ? std::optional(parsed->ms) : std::nullopt;
}

std::string ScreenFile(std::size_t n) {
    char number[24];
    // Three digits are the least, not the most: 1000 gives "screen-1000.png".
    std::snprintf(number, sizeof number, "%03zu", n);
    return std::string(kScreenFilePrefix) + number + std::string(kScreenFileSuffix);
}

std::string ScreenEntry(std::size_t n) { return std::string(kScreen) + ScreenFile(n); }

// Building the name again from the parsed number and comparing it also rejects a wrong suffix or
// anything extra after the digits.
std::optional<std::size_t> ScreenNumber(std::string_view file) {
    if (!file.starts_with(kScreenFilePrefix)) return std::nullopt;
    std::size_t n = 0;
    const char* const digits = file.data() + kScreenFilePrefix.size();
    // Only the one spelling of each number counts ("screen-7.png" is none).
    if (std::from_chars(digits, file.data() + file.size(), n).ec != std::errc{} || ScreenFile(n) != file) {
        return std::nullopt;
    }
    return n;
}

std::optional<std::string> ScreenFileOf(std::string_view line) {
    const auto parsed = Parse(line);
    if (!parsed) return std::nullopt;
    const std::string_view entry = line.substr(parsed->entryAt);
    if (!entry.starts_with(kScreen)) return std::nullopt;
    return std::string(entry.substr(kScreen.size()));
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    // An empty line is kept, so an entry's index stays its place in the file.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace fake::timeline_format
