// Reading the game's own files safely: a file is read only when it is a regular file
// no larger than its cap. A FIFO, a device (/dev/zero), a folder or an oversized file
// counts as unreadable, so nothing can hang the game or fill its memory. Each system
// has its own implementation (posix/, win32/); paths are UTF-8 on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Why a file could not be had, for the one line the game prints about it. Missing:
// nothing at that path, a dangling link or a path through a file included.
enum class FileProblem { None, Missing, NotRegular, TooLarge, Unreadable };

namespace detail {
// Opens and checks the file, asks room(size) for where to put its bytes, reads them
// there: the count read (less when the file has shrunk since it was opened), or
// nothing with the reason in *problem.
std::optional<std::size_t> ReadRegularFileTo(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem,
                                             const std::function<char*(std::size_t)>& room);
}  // namespace detail

// The whole file, in a buffer of the caller's kind with resize() and data() (a
// QByteArray, say, to read straight into the bytes Qt keeps), or nothing with the
// reason in *problem. Never blocks on a FIFO.
template <typename Buffer>
std::optional<Buffer> ReadRegularFileAs(const std::string& path, std::uintmax_t maxBytes,
                                        FileProblem* problem = nullptr) {
    Buffer bytes;
    const std::optional<std::size_t> got = detail::ReadRegularFileTo(path, maxBytes, problem, [&](std::size_t size) {
        bytes.resize(static_cast<decltype(bytes.size())>(size));
        return bytes.data();
    });
    if (!got) return std::nullopt;
    bytes.resize(static_cast<decltype(bytes.size())>(*got));
    return bytes;
}

inline std::optional<std::string> ReadRegularFile(const std::string& path, std::uintmax_t maxBytes,
                                                  FileProblem* problem = nullptr) {
    return ReadRegularFileAs<std::string>(path, maxBytes, problem);
}

// Whether path is a regular file of at most maxBytes, for files that a library opens
// by its path (the soundfont, the font).
FileProblem CheckRegularFile(const std::string& path, std::uintmax_t maxBytes);

// Whether path is a folder (through links).
bool IsFolder(const std::string& path);

}  // namespace platform
