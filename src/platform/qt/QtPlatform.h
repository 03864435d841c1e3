// The real platform: one Qt Widgets window with its labels and buttons, three image
// surfaces, the Qt event pump and timer, and SDL sound through SdlAudio.
#pragma once

#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/GameFolders.h"
#include "platform/Platform.h"
#include "platform/SinkCalls.h"
#include "platform/WindowLayout.h"
#include "platform/qt/GameTextStyle.h"
#include "platform/qt/ImageSurfaces.h"

class QKeyEvent;
class QLabel;
class QObject;
class QPushButton;
class QWidget;

namespace platform {

class GameWindow;
class SdlAudio;

class QtPlatform : public Platform {
public:
    QtPlatform();  // needs a QApplication
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    void SetEventSink(EventSink* sink) override;

    void SetCaption(const std::u32string& caption) override;
    void ShowWindow() override;
    void SetLabelText(Label label, const std::u32string& text) override;
    void SetButtonCaption(int index, const std::u32string& caption) override;
    void SetButtonShown(int index, bool visible, bool enabled) override;
    bool ButtonVisible(int index) const override;

    void FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour) override;
    void DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font,
                  Colour colour) override;
    void CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                   int destinationX, int destinationY) override;
    void ResizeSurface(Surface surface, int width, int height) override;
    bool LoadPicture(const std::string& path) override;
    void RepaintWindow() override;

    std::uint32_t TickCount() override;
    void WaitForEvents(std::int32_t timeoutMs) override;

    void SetBgmTimerEnabled(bool enabled) override;
    bool BgmTimerEnabled() const override;

    bool AskYesNo(const std::u32string& text, const std::u32string& title) override;

    void PlayWave(const std::string& path, int mode) override;
    std::uint32_t SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                       std::size_t replyLength) override;

    std::string ProgramFolder() override;
    std::uint64_t ClockSeed() override;

    // For the tests: the widgets and surfaces as Qt sees them.
    QWidget* WindowWidget() const;
    QLabel* LabelWidget(Label label) const;
    QPushButton* ButtonWidget(int index) const;  // null outside 0..14
    const QImage& SurfaceImage(Surface surface) const;

private:
    // Enter presses the focused button, or else cmd(4); true when it did.
    bool HandleKeyPress(QObject* watched, const QKeyEvent* key);
    void SetWindowIcon();

    const GameFolders folders_;  // decided once, before anything is read
    SinkCalls calls_;  // the sink and the handlers run

    ImageSurfaces surfaces_;
    GameTextStyle textStyle_;  // of the labels and buttons; outlives them
    std::unique_ptr<GameWindow> window_;
    std::array<QLabel*, 4> labels_{};  // by Label, owned by the window
    std::array<QPushButton*, layout::kButtonCount> buttons_{};
    QTimer bgmTimer_;
    std::unique_ptr<SdlAudio> audio_;
};

}  // namespace platform
