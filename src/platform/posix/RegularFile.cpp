#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

FileProblem Classify(const struct stat& info, std::uintmax_t maxBytes) {
    if (!S_ISREG(info.st_mode)) return FileProblem::NotRegular;
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return FileProblem::TooLarge;
    return FileProblem::None;
}

// ENOTDIR, a path that runs through a file, means as much as ENOENT: nothing is
// there. A symlink loop, a name too long or a forbidden folder is something the
// game cannot get at, so it is named as unreadable.
FileProblem ProblemOf(int error) {
    return error == ENOENT || error == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable;
}

FileProblem Report(FileProblem found, FileProblem* problem) {
    if (problem != nullptr) *problem = found;
    return found;
}

}  // namespace

FileProblem CheckRegularFile(const std::string& path, std::uintmax_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return ProblemOf(errno);
    return Classify(info, maxBytes);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace detail {

std::optional<std::size_t> ReadRegularFileTo(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem,
                                             const std::function<char*(std::size_t)>& room) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Report(ProblemOf(errno), problem);
        return std::nullopt;
    }
    struct stat info {};
    if (Report(::fstat(fd, &info) != 0 ? FileProblem::Unreadable : Classify(info, maxBytes), problem) !=
        FileProblem::None) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    char* const data = room(size);
    // The file may change size while it is read: what is there is read, up to the
    // size seen when it was opened.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            Report(FileProblem::Unreadable, problem);
            return std::nullopt;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return done;
}

}  // namespace detail

}  // namespace platform
