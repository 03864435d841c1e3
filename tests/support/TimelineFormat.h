// The lines of a recorded timeline, as Timeline writes them and TimelineReference
// reads them back: the virtual time in milliseconds right-aligned in eight columns,
// two spaces, then the entry. A new picture is the entry "screen screen-007.png",
// which names the file of picture number 7.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fake::timeline_format {

std::string Line(std::uint32_t ms, std::string_view entry);
// The time a line starts with, if it starts with one.
std::optional<std::uint32_t> TimeOf(std::string_view line);

// The file name of picture number n ("screen-007.png") and the entry that shows it.
std::string ScreenFile(std::size_t n);
std::string ScreenEntry(std::size_t n);
// The picture number a file name stands for, if it is one that ScreenFile gives.
std::optional<std::size_t> ScreenNumber(std::string_view file);
// The file a line names when its entry is a screen, whether or not the name is one
// that ScreenFile gives.
std::optional<std::string> ScreenFileOf(std::string_view line);

// The lines of a timeline file, without their line ends; none when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace fake::timeline_format
