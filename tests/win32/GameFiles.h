// Where the Windows platform's tests find the game's files: the face copied beside
// the test program (as beside the game), the pictures in the source tree's data/.
#pragma once

#include "platform/win32/WindowsApi.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/GameFolders.h"
#include "platform/win32/GameFonts.h"

namespace win32_test {

inline std::string GameFontPath() { return platform::ExecutableFolder() + "/" + platform::kGameFontFile; }

inline std::string GamePicture(const std::string& name) { return std::string(ZENTROVA_DATA_DIR) + "/pic/" + name; }

// COM for WIC, on the test's thread.
class ComThread {
public:
    ComThread() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComThread() {
        if (started_) CoUninitialize();
    }
    ComThread(const ComThread&) = delete;
    ComThread& operator=(const ComThread&) = delete;

private:
    bool started_;
};

}  // namespace win32_test
