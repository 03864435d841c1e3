// The start-up floor: the least a Qt 6 Widgets program of the game's kind does, a
// 480 x 405 window with one bold IPAGothic label. Like the start-up probe it prints
// "TITLE_MS <ms>" once its window is mapped, exposed, painted and flushed, counted from
// ZENTROVA_BENCH_T0 (wall-clock seconds, bash's $EPOCHREALTIME just before exec), and
// ends; with ZENTROVA_BENCH_STAY=1 it stays open, for its memory to be read.
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const char* t0 = std::getenv("ZENTROVA_BENCH_T0");
    const double start = t0 != nullptr ? std::strtod(t0, nullptr) : WallSeconds();
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(480, 405);
    window.setWindowTitle(QStringLiteral("Minimal window"));
    QLabel label(QStringLiteral("脳力スキャン"), &window);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(24);
    font.setBold(true);
    label.setFont(font);
    label.setGeometry(8, 40, 460, 40);
    window.show();

    // Blocks in the event loop until the window is exposed, as the start-up probe does.
    const QWindow* native = window.windowHandle();
    while (native == nullptr || !native->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        native = window.windowHandle();
    }
    window.repaint();
    QCoreApplication::processEvents();
    std::printf("TITLE_MS %.2f\n", (WallSeconds() - start) * 1000.0);
    std::fflush(stdout);
    const char* stay = std::getenv("ZENTROVA_BENCH_STAY");
    if (stay == nullptr || std::string(stay) != "1") return 0;
    return QApplication::exec();
}
