#include <algorithm>

#include "platform/GameFolders.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace platform {

namespace {

// "\\?\C:\game" -> "C:\game", "\\?\UNC\server\share" -> "\\server\share": once its
// backslashes are slashes, a path with that prefix would not be taken.
std::wstring WithoutLongPathPrefix(std::wstring path) {
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

}  // namespace

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return ".";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut off: try again with more room
    }
    std::string folder = win32::ToUtf8(WithoutLongPathPrefix(path));
    std::replace(folder.begin(), folder.end(), '\\', '/');
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return folder.substr(0, slash);  // "C:/zentrova.exe" -> "C:", to which "/pic" is added
}

}  // namespace platform
