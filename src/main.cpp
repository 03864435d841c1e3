// Zentrova: answers --help and --version, checks that a display answers, then builds
// the real platform (Win32 on Windows, Qt elsewhere) and runs the game on it.

#include <cstdio>
#include <cstring>
#include <exception>

#include "app/Program.h"
#if defined(_WIN32)
#include "platform/win32/ParentConsole.h"
#include "platform/win32/WinPlatform.h"
#else
#include "platform/qt/GameApplication.h"
#include "platform/qt/QtPlatform.h"
#endif

namespace {

constexpr char kHelp[] =
    "Usage: zentrova [--help | --version]\n"
    "Zentrova, a brain-power quiz with four mini-games (Japanese interface).\n"
    "Without options it opens its window; see zentrova(6) for how to play.\n";

// 0 or 2 when the command line has been answered, -1 to go on and play.
int AnswerCommandLine(int argc, char** argv) {
    if (argc < 2) return -1;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("Zentrova " ZENTROVA_VERSION);
        return 0;
    }
    std::fprintf(stderr, "zentrova: unexpected argument %s (zentrova --help lists the options)\n",
                 std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0 ? argv[2] : argv[1]);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    platform::UseParentConsole();
#endif
    if (const int status = AnswerCommandLine(argc, argv); status >= 0) return status;
#if !defined(_WIN32)
    const auto app = platform::StartGameApplication("zentrova", argv[0]);
    if (app == nullptr) return 1;
#endif

    try {
#if defined(_WIN32)
        platform::WinPlatform os;
#else
        platform::QtPlatform os;
#endif
        return ProgMain::RunProgram(os);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zentrova: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "zentrova: unexpected error\n");
    }
    return 1;
}
