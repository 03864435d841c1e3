#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <chrono>

#include "platform/audio/SdlAudio.h"
#include "platform/qt/GameFont.h"
#include "platform/qt/GameWindow.h"
#include "platform/qt/ImageFile.h"

namespace platform {
namespace {

QRect ToQRect(const layout::Rect& r) { return QRect(r.x, r.y, r.width, r.height); }

constexpr std::uintmax_t kMaxIconBytes = 256 * 1024;  // the largest icon is 8 KB

// The window opens on the primary screen; surfaces made at its ratio need no
// resampling when the window takes them.
qreal PrimaryScreenRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

QtPlatform::QtPlatform()
    : folders_(FindGameFolders(ExecutableFolder())),
      surfaces_(PrimaryScreenRatio()),
      audio_(std::make_unique<SdlAudio>()) {
    audio_->PreloadWaves(ProgramFolder() + "/wav");
    window_ = std::make_unique<GameWindow>(&surfaces_, ToQColor(layout::kBackground));
    // The title is on screen before the music starts: the soundfont is read and the
    // device opened only once the window's first paint has gone out. The window's
    // icon (six pictures to decode) follows too; the desktop takes it when it comes.
    audio_->HoldMusic();
    window_->firstPaintHandler = [this] {
        QTimer::singleShot(0, window_.get(), [this] {
            audio_->ReleaseMusic();
            SetWindowIcon();
        });
    };
    window_->setObjectName(QStringLiteral("FrmMain"));

    const QFont labelFont = GameFont(layout::PointsToPixels(layout::kLabelPoints), true);
    const struct {
        Label label;
        layout::Rect rect;
        Qt::Alignment align;
        const char* name;
    } labels[] = {
        {Label::Title, layout::kTitleLabel, Qt::AlignLeft, "lblTitle"},
        {Label::TimerLeft, layout::kTimerLeftLabel, Qt::AlignRight, "lblTimerLeft"},
        {Label::Timer, layout::kTimerLabel, Qt::AlignHCenter, "lblTimer"},
        {Label::TimerRight, layout::kTimerRightLabel, Qt::AlignLeft, "lblTimerRight"},
    };
    for (const auto& entry : labels) {
        auto* label = new QLabel(window_.get());
        label->setObjectName(QLatin1String(entry.name));
        label->setGeometry(ToQRect(entry.rect));
        label->setFont(labelFont);
        label->setStyle(&textStyle_);
        label->setAlignment(entry.align | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(false);  // the back buffer shows through
        labels_[static_cast<int>(entry.label)] = label;
    }

    for (int i = 0; i < layout::kButtonCount; ++i) {
        auto* button = new QPushButton(window_.get());
        button->setObjectName(QStringLiteral("cmd%1").arg(i));
        button->setGeometry(ToQRect(layout::ButtonRect(i)));
        button->setFont(GameFont(layout::PointsToPixels(layout::ButtonPoints(i)), true));
        button->setStyle(&textStyle_);
        button->hide();
        button->installEventFilter(window_.get());
        QObject::connect(button, &QPushButton::clicked, window_.get(),
                         [this, i] { calls_.Run([i](EventSink& sink) { sink.OnButtonClick(i); }); });
        buttons_[static_cast<std::size_t>(i)] = button;
    }

    window_->keyHandler = [this](QObject* watched, const QKeyEvent* key) { return HandleKeyPress(watched, key); };
    bgmTimer_.setInterval(1000);
    bgmTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&bgmTimer_, &QTimer::timeout, window_.get(),
                     [this] { calls_.Run([](EventSink& sink) { sink.OnBgmTimerTick(); }); });
}

void QtPlatform::SetWindowIcon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128, 256}) {
        const QImage image = ReadImageFile(folders_.IconFile(side), kMaxIconBytes);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    if (!icon.isNull()) {
        window_->setWindowIcon(icon);
        QGuiApplication::setWindowIcon(icon);
    }
}

QtPlatform::~QtPlatform() {
    bgmTimer_.stop();
    window_->keyHandler = nullptr;
    window_->closeHandler = nullptr;
    window_->firstPaintHandler = nullptr;
}

void QtPlatform::SetEventSink(EventSink* sink) {
    calls_.SetSink(sink);
    // Without a sink nobody can refuse a close, so it simply goes ahead.
    if (sink == nullptr) {
        window_->closeHandler = nullptr;
    } else {
        window_->closeHandler = [this] { calls_.Run([](EventSink& s) { s.OnCloseRequest(0); }); };
    }
}

// ---- Window and widgets ----

void QtPlatform::SetCaption(const std::u32string& caption) { window_->setWindowTitle(ToQString(caption)); }

void QtPlatform::ShowWindow() {
    QScreen* screen = window_->screen() != nullptr ? window_->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // The frame is not known before the window manager has drawn it, so centre the
        // outer size the game asks for.
        const QRect area = screen->availableGeometry();
        window_->move(area.x() + (area.width() - layout::kOuterWidth) / 2,
                      area.y() + (area.height() - layout::kOuterHeight) / 2);
    }
    window_->show();
    window_->activateWindow();
}

void QtPlatform::SetLabelText(Label label, const std::u32string& text) {
    labels_[static_cast<std::size_t>(label)]->setText(ToQString(text));
}

void QtPlatform::SetButtonCaption(int index, const std::u32string& caption) {
    if (QPushButton* button = ButtonWidget(index)) button->setText(ToQString(caption));
}

void QtPlatform::SetButtonShown(int index, bool visible, bool enabled) {
    if (QPushButton* button = ButtonWidget(index)) {
        button->setEnabled(enabled);
        button->setVisible(visible);
    }
}

bool QtPlatform::ButtonVisible(int index) const {
    // As last set, whether or not the window itself is on screen yet.
    const QPushButton* button = ButtonWidget(index);
    return button != nullptr && !button->isHidden();
}

bool QtPlatform::HandleKeyPress(QObject* watched, const QKeyEvent* key) {
    // A key event goes to the focused widget and then up to the window; act once, at
    // the widget Qt delivers it to first.
    QWidget* first = window_->focusWidget() != nullptr ? window_->focusWidget() : window_.get();
    if (watched != first) return false;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Held down, Enter would answer again and again: only the first press counts.
    if (key->isAutoRepeat()) return true;
    QPushButton* target = nullptr;
    for (QPushButton* button : buttons_) {
        if (button == watched && button->isVisible() && button->isEnabled()) target = button;
    }
    QPushButton* fallback = buttons_[layout::kDefaultButton];
    if (target == nullptr && fallback->isVisible() && fallback->isEnabled()) target = fallback;
    if (target == nullptr) return false;
    target->click();
    return true;
}

// ---- Drawing ----

void QtPlatform::FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour) {
    surfaces_.FillBox(surface, x1, y1, x2, y2, colour);
}

void QtPlatform::DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font,
                          Colour colour) {
    surfaces_.DrawText(surface, x, y, text, font, colour);
}

void QtPlatform::CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                           int destinationX, int destinationY) {
    surfaces_.CopyBlock(source, sourceX, sourceY, width, height, destination, destinationX, destinationY);
}

void QtPlatform::ResizeSurface(Surface surface, int width, int height) {
    surfaces_.ResizeSurface(surface, width, height);
}

bool QtPlatform::LoadPicture(const std::string& path) { return surfaces_.LoadPicture(path); }

void QtPlatform::RepaintWindow() {
    if (window_->isVisible()) window_->repaint();
}

// ---- Clock and event pump ----

std::uint32_t QtPlatform::TickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t QtPlatform::ClockSeed() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

std::string QtPlatform::ProgramFolder() { return folders_.data; }

void QtPlatform::WaitForEvents(std::int32_t timeoutMs) {
    // Returns as soon as one of the game's handlers has run (click, close, key, BGM
    // tick) or the time is up; other traffic (paints, mouse moves) is dispatched
    // without waking the game. Blocks in the event loop, never spins.
    const std::uint64_t before = calls_.Count();
    QCoreApplication::processEvents();
    if (calls_.Count() == before && timeoutMs != 0) {
        using clock = std::chrono::steady_clock;
        const clock::time_point deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        while (calls_.Count() == before) {
            if (timeoutMs > 0) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
                if (left <= 0) break;
                wake.start(static_cast<int>(left));
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    calls_.RethrowPending();
}

void QtPlatform::SetBgmTimerEnabled(bool enabled) {
    if (!enabled) {
        bgmTimer_.stop();
    } else if (!bgmTimer_.isActive()) {
        bgmTimer_.start();
    }
}

bool QtPlatform::BgmTimerEnabled() const { return bgmTimer_.isActive(); }

bool QtPlatform::AskYesNo(const std::u32string& text, const std::u32string& title) {
    QMessageBox box(QMessageBox::Information, ToQString(title), ToQString(text),
                    QMessageBox::Yes | QMessageBox::No, window_.get());
    box.setTextFormat(Qt::PlainText);
    // The game's own words, whether or not Qt's translations are installed.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    const bool yes = box.exec() == QMessageBox::Yes;
    calls_.RethrowPending();
    return yes;
}

// ---- Sound ----

void QtPlatform::PlayWave(const std::string& path, int mode) { audio_->PlayWave(path, mode); }

std::uint32_t QtPlatform::SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                               std::size_t replyLength) {
    return audio_->SendSequencerCommand(command, reply, replyLength);
}

// ---- For the tests ----

QWidget* QtPlatform::WindowWidget() const { return window_.get(); }

const QImage& QtPlatform::SurfaceImage(Surface surface) const { return surfaces_.Image(surface); }

QLabel* QtPlatform::LabelWidget(Label label) const { return labels_[static_cast<std::size_t>(label)]; }

QPushButton* QtPlatform::ButtonWidget(int index) const {
    if (index < 0 || index >= layout::kButtonCount) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

}  // namespace platform
