// Start-up probe: the game itself (the same start-up as main.cpp, display check
// included, and the same ProgMain::RunProgram) on a platform that notes when the
// title screen is on screen.
// That is the window repaint that follows loading pic/title.gif, once the window is
// exposed and the paint has been flushed to the window system. It then prints the
// milliseconds since ZENTROVA_BENCH_T0 (wall-clock seconds, as bash's $EPOCHREALTIME
// just before exec) and ends the program the way the game's own exit does.
// With ZENTROVA_BENCH_STAY=1 it prints and carries on; with ZENTROVA_BENCH_SEQ=1 it
// also prints "SEQ <ms since T0> <verb>" for every music play and stop the game sends,
// so the loop-gap bench can line the restarts up with the wall clock.
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/Program.h"
#include "base/Runtime.h"
#include "platform/SequencerCommand.h"
#include "platform/qt/GameApplication.h"
#include "platform/qt/QtPlatform.h"

namespace {

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class ProbePlatform : public platform::QtPlatform {
public:
    bool LoadPicture(const std::string& path) override {
        const bool loaded = QtPlatform::LoadPicture(path);
        const std::string title = "pic/title.gif";
        if (path.size() >= title.size() && path.compare(path.size() - title.size(), title.size(), title) == 0)
            titleLoaded_ = loaded;
        return loaded;
    }

    void RepaintWindow() override {
        QtPlatform::RepaintWindow();
        if (!titleLoaded_ || reported_) return;
        reported_ = true;
        // On screen means: mapped and exposed by the server, then painted and flushed.
        QWindow* native = WindowWidget()->windowHandle();
        while (native == nullptr || !native->isExposed()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            native = WindowWidget()->windowHandle();
        }
        QtPlatform::RepaintWindow();
        QCoreApplication::processEvents();
        const double now = WallSeconds();
        std::printf("TITLE_MS %.2f\n", (now - Start()) * 1000.0);
        std::fflush(stdout);
        const char* stay = std::getenv("ZENTROVA_BENCH_STAY");
        if (stay == nullptr || std::string(stay) != "1") ProgMain::EndProgram();
    }

    std::uint32_t SendSequencerCommand(const platform::SequencerCommand& command, std::string& reply,
                                       std::size_t replyLength) override {
        const std::uint32_t result = QtPlatform::SendSequencerCommand(command, reply, replyLength);
        using Verb = platform::SequencerCommand::Verb;
        if (logSequencer_ && (command.verb == Verb::Play || command.verb == Verb::Stop)) {
            std::printf("SEQ %.2f %s\n", (WallSeconds() - Start()) * 1000.0, command.verb == Verb::Play ? "play" : "stop");
            std::fflush(stdout);
        }
        return result;
    }

private:
    static double Start() {
        static const double start = [] {
            const char* t0 = std::getenv("ZENTROVA_BENCH_T0");
            return t0 != nullptr ? std::strtod(t0, nullptr) : WallSeconds();
        }();
        return start;
    }

    const bool logSequencer_ = std::getenv("ZENTROVA_BENCH_SEQ") != nullptr;
    bool titleLoaded_ = false;
    bool reported_ = false;
};

}  // namespace

int main(int /*argc*/, char** argv) {
    const auto app = platform::StartGameApplication("zentrova_bench_startup", argv[0]);
    if (app == nullptr) return 1;
    try {
        ProbePlatform os;
        return ProgMain::RunProgram(os);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zentrova_bench_startup: %s\n", error.what());
    }
    return 1;
}
