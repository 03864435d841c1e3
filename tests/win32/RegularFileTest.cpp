// The game's files on Windows: read only when they are regular files under their
// cap, whatever the path's script; a folder, a pipe or a device is no file, and
// nothing blocks.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "TempFolder.h"
#include "platform/RegularFile.h"
#include "support/RegularFileCases.h"

namespace {

using platform::CheckRegularFile;
using platform::FileProblem;
using platform::ReadRegularFile;

// A handle closed when the test is done with it.
class Held {
public:
    explicit Held(HANDLE handle) : handle_(handle) { EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError(); }
    ~Held() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// A named pipe with one free instance, as a hostile program could leave at a game path.
Held ListeningPipe(const std::wstring& name) {
    return Held(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096, 0,
                                 nullptr));
}

// A sparse file of `size` bytes: cheap at any size.
std::string SparseFile(const TempFolder& folder, const std::wstring& name, std::uint64_t size) {
    const std::string path = folder.Write(name, "");
    const Held file(CreateFileW(folder.Native(name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    DWORD ignored = 0;
    DeviceIoControl(file.Get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    EXPECT_TRUE(SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file.Get()));
    return path;
}

std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST(RegularFileTest, OnlyARegularFileUnderItsCapIsRead) {
    const TempFolder folder;
    const std::string pipeName = "//./pipe/zentrova-test-" + std::to_string(GetCurrentProcessId());
    const Held pipe = ListeningPipe(platform::win32::ToUtf16(pipeName));
    const std::string file = folder.Write(L"file", "abc");

    const file_test::ReadCase cases[] = {
        {"a small file", folder.Write(L"small", "hello"), 5, FileProblem::None, "hello"},
        {"an empty file", folder.Write(L"empty", ""), 5, FileProblem::None, ""},
        {"one byte over the cap", folder.Write(L"big", "hello!"), 5, FileProblem::TooLarge, nullptr},
        {"over the cap by 4 GiB (the high half of the size)", SparseFile(folder, L"huge", (1ull << 32) + 5), 10,
         FileProblem::TooLarge, nullptr},
        {"in a Japanese folder", folder.Write(L"\x30B2\x30FC\x30E0/\x97F3.wav", "RIFF"), 4, FileProblem::None,
         "RIFF"},
        {"a name beyond the BMP (a surrogate pair)", folder.Write(L"\xD842\xDFB7.gif", "GIF89a"), 100,
         FileProblem::None, "GIF89a"},
        {"with backslashes", Backslashed(folder.Write(L"sub/back", "slash")), 5, FileProblem::None, "slash"},
        {"a folder", folder.Folder(L"folder"), 1000, FileProblem::NotRegular, nullptr},
        {"a Japanese folder", folder.Folder(L"\x30D5\x30A9\x30EB\x30C0"), 1000, FileProblem::NotRegular, nullptr},
        {"a listening named pipe", pipeName, 1000, FileProblem::NotRegular, nullptr},
        // Its one instance was taken by the case above.
        {"a named pipe with no free instance", pipeName, 1000, FileProblem::NotRegular, nullptr},
        {"the NUL device", "NUL", 1000, FileProblem::NotRegular, nullptr},
        {"a missing file", folder.Path(L"none"), 1000, FileProblem::Missing, nullptr},
        {"a missing Japanese file", folder.Path(L"\x7121\x3044.wav"), 1000, FileProblem::Missing, nullptr},
        {"under a missing folder", folder.Path(L"none/inside"), 1000, FileProblem::Missing, nullptr},
        {"a path through a file", file + "/inside", 1000, FileProblem::Missing, nullptr},
        {"an empty path", "", 1000, FileProblem::Missing, nullptr},
    };
    for (const auto& c : cases) file_test::ExpectRead(c);
}

// A file another program has open is read when it lets others read it, and is
// unreadable when it does not; either way it is there and a regular file: the check,
// which does not read, passes it, as on Linux for a file nobody may read.
TEST(RegularFileTest, AFileOpenInAnotherProgramIsReadWhenItShares) {
    const TempFolder folder;
    const struct {
        const char* name;
        DWORD access;
        DWORD sharing;
        FileProblem read;
    } cases[] = {
        {"open for writing, shared", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, FileProblem::None},
        {"open for deleting, shared", DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, FileProblem::None},
        {"locked: open and shared with nobody", GENERIC_READ | GENERIC_WRITE, 0, FileProblem::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(L"\x30ED\x30C3\x30AF", "abc");
        const Held held(CreateFileW(folder.Native(L"\x30ED\x30C3\x30AF").c_str(), c.access, c.sharing, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        FileProblem problem = FileProblem::TooLarge;
        const auto bytes = ReadRegularFile(path, 1000, &problem);
        EXPECT_EQ(problem, c.read);
        EXPECT_EQ(bytes.value_or("none"), c.read == FileProblem::None ? "abc" : "none");
        EXPECT_EQ(CheckRegularFile(path, 1000), FileProblem::None);
    }
}

// A file cut short by another program while it is read gives what is left.
TEST(RegularFileTest, AFileThatShrinksWhileReadGivesWhatIsLeft) {
    const TempFolder folder;
    const std::string path = folder.Write(L"shrinks", "0123456789");
    std::string bytes;
    FileProblem problem = FileProblem::TooLarge;
    const auto got = platform::detail::ReadRegularFileTo(path, 100, &problem, [&](std::size_t size) {
        const Held writer(CreateFileW(folder.Native(L"shrinks").c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER four{};
        four.QuadPart = 4;
        EXPECT_TRUE(SetFilePointerEx(writer.Get(), four, nullptr, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(writer.Get()));
        bytes.resize(size);
        return bytes.data();
    });
    EXPECT_EQ(problem, FileProblem::None);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(bytes.substr(0, *got), "0123");
}

TEST(RegularFileTest, FoldersAreToldFromFilesAndNothing) {
    const TempFolder folder;
    const struct {
        const char* name;
        std::string path;
        bool folder;
    } cases[] = {
        {"a folder", folder.Folder(L"pic"), true},
        {"a Japanese folder", folder.Folder(L"\x30B2\x30FC\x30E0"), true},
        {"with a slash at its end", folder.Folder(L"bgm") + "/", true},
        {"a file", folder.Write(L"wav", ""), false},
        {"nothing", folder.Path(L"none"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::IsFolder(c.path), c.folder) << c.path;
    }
}

}  // namespace
