#include "platform/RegularFile.h"

#include <algorithm>

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace platform {

namespace {

class OpenFile {
public:
    // Folders open too (FILE_FLAG_BACKUP_SEMANTICS), so that a folder is told as not a
    // file rather than as unreadable. Others may go on writing, renaming or deleting
    // the file meanwhile, as on Linux.
    OpenFile(const std::string& path, DWORD access)
        : handle_(CreateFileW(win32::ToUtf16(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr)),
          error_(handle_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS) {}
    ~OpenFile() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    HANDLE Handle() const { return handle_; }
    DWORD Error() const { return error_; }

private:
    HANDLE handle_;
    DWORD error_;
};

// Nothing there: no such file or folder on the way, a path through a file, or a name
// that Windows cannot hold ("a?b", "a:b"). A pipe whose instances are all taken is
// there but no file. A forbidden file or one another program holds locked is
// something the game cannot get at, so it is named as unreadable.
FileProblem ProblemOf(DWORD error) {
    switch (error) {
        case ERROR_PIPE_BUSY:
            return FileProblem::NotRegular;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_DIRECTORY:
        case ERROR_INVALID_DRIVE:
            return FileProblem::Missing;
        default:
            return FileProblem::Unreadable;
    }
}

// A regular file is on a disk and no folder: a pipe, NUL, a console or a COM port is
// another type of handle. *size is set for a regular file.
FileProblem Classify(const OpenFile& file, std::uintmax_t maxBytes, std::uintmax_t& size) {
    if (file.Handle() == INVALID_HANDLE_VALUE) return ProblemOf(file.Error());
    if (GetFileType(file.Handle()) != FILE_TYPE_DISK) return FileProblem::NotRegular;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.Handle(), &info)) return FileProblem::Unreadable;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileProblem::NotRegular;
    size = std::uintmax_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
    return size > maxBytes ? FileProblem::TooLarge : FileProblem::None;
}

FileProblem Report(FileProblem found, FileProblem* problem) {
    if (problem != nullptr) *problem = found;
    return found;
}

}  // namespace

// Opened for its attributes only: as on Linux, a file nobody may read still passes.
FileProblem CheckRegularFile(const std::string& path, std::uintmax_t maxBytes) {
    std::uintmax_t size = 0;
    return Classify(OpenFile(path, FILE_READ_ATTRIBUTES), maxBytes, size);
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::ToUtf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace detail {

std::optional<std::size_t> ReadRegularFileTo(const std::string& path, std::uintmax_t maxBytes, FileProblem* problem,
                                             const std::function<char*(std::size_t)>& room) {
    const OpenFile file(path, GENERIC_READ);
    std::uintmax_t found = 0;
    if (Report(Classify(file, maxBytes, found), problem) != FileProblem::None) return std::nullopt;
    const auto size = static_cast<std::size_t>(found);
    char* const data = room(size);
    // The file may change size while it is read: what is there is read, up to the
    // size seen when it was opened.
    std::size_t done = 0;
    while (done < size) {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.Handle(), data + done, want, &got, nullptr)) {
            Report(FileProblem::Unreadable, problem);
            return std::nullopt;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace detail

}  // namespace platform
