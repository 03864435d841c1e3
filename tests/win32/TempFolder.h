// A fresh folder of a test's own under the system's temporary folder, removed with
// everything in it, and paths in it as the game names them: UTF-8 with '/'.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/Utf16.h"

// Gives a test a folder made in the constructor and deleted with its contents in the destructor.
// Native names an entry for Windows calls, Path gives the same entry as the game would spell it,
// and Write and Folder create it before returning that spelling.
class TempFolder {
public:
    // The process id keeps test programs running side by side apart, and the counter keeps several
    // folders within one program apart.
    TempFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("zentrova-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made_))) {
        std::filesystem::create_directories(folder_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(folder_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path Native(const std::wstring& name) const { return folder_ / name; }
    static std::string GamePath(const std::filesystem::path& path) {
        std::string utf8 = platform::win32::ToUtf8(path.wstring());
        // In UTF-8 a backslash byte is never part of a longer character, so replacing byte by byte
        // cannot damage Japanese names.
        std::replace(utf8.begin(), utf8.end(), '\\', '/');
        return utf8;
    }
    std::string Path(const std::wstring& name) const { return GamePath(Native(name)); }

    std::string Write(const std::wstring& name, const std::string& bytes) const {
        const std::filesystem::path path = Native(name);
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the size check below sees
        // all the bytes. Binary mode keeps a newline from growing into two bytes.
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(std::filesystem::file_size(path), bytes.size()) << GamePath(path);
        return GamePath(path);
    }
    std::string Folder(const std::wstring& name) const {
        std::filesystem::create_directories(Native(name));
        return Path(name);
    }

private:
    static inline std::atomic<int> made_{0};
    std::filesystem::path folder_;
};
