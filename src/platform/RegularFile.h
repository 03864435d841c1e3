// Reading the game's own files safely: a file is read only when it is a regular file
// no larger than its cap. A FIFO, a device (/dev/zero), a folder or an oversized file
// counts as unreadable, so nothing can hang the game or fill its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Why a file could not be had, for the one line the game prints about it. Missing:
// nothing at that path, a dangling link or a path through a file included.
enum class FileProblem { None, Missing, NotRegular, TooLarge, Unreadable };

// The whole file, or nothing with the reason in *problem. Never blocks on a FIFO.
std::optional<std::string> ReadRegularFile(const std::string& path, std::uintmax_t maxBytes,
                                           FileProblem* problem = nullptr);
// Whether path is a regular file of at most maxBytes, for files that a library opens
// by its path (the soundfont, the font).
FileProblem CheckRegularFile(const std::string& path, std::uintmax_t maxBytes);
// The file opened for reading (a descriptor the caller closes) when it is a regular
// file of at most maxBytes, and its size then; else -1, with the reason in *problem.
// Never blocks on a FIFO.
int OpenRegularFile(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem, std::size_t* size);
// Reads an open file into data, up to size bytes: the count read (less when the file
// has shrunk meanwhile), or nothing when reading fails.
std::optional<std::size_t> ReadOpenFile(int fd, char* data, std::size_t size);

}  // namespace platform
