/*
 * Gives stdout and stderr the parent's console, each only where it has no usable handle of its
 * own.
 */
#include "platform/win32/ParentConsole.h"

#include "platform/win32/WindowsApi.h"

#include <cstdio>

namespace platform {
namespace {

bool Redirected(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void UseParentConsole() {
    const bool out = Redirected(STD_OUTPUT_HANDLE);
    const bool err = Redirected(STD_ERROR_HANDLE);
    // Both handles were looked at before this, since attaching may itself change the standard
    // handles.
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    SetConsoleOutputCP(CP_UTF8);  // the game's lines are UTF-8, paths included
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace platform
