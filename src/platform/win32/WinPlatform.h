// The Windows platform: one Win32 window with its four labels and fifteen buttons,
// three DIB-section surfaces drawn with GDI, the message pump and a window timer,
// the exit question as a modal box, the game's face loaded privately, and the
// effects and music of WinSound.
// windows.h stays inside src/platform/win32: the window's handles are named here
// by their declared structs only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/GameFolders.h"
#include "platform/Platform.h"
#include "platform/SinkCalls.h"
#include "platform/WindowLayout.h"

struct HWND__;
struct HBRUSH__;

namespace platform {

class DibSurfaces;
class GameFonts;
namespace win32 {
class WinSound;
}

class WinPlatform : public Platform {
public:
    WinPlatform();  // throws std::runtime_error when the window cannot be made
    ~WinPlatform() override;
    WinPlatform(const WinPlatform&) = delete;
    WinPlatform& operator=(const WinPlatform&) = delete;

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

    // For the tests: the window and its parts as Windows sees them.
    HWND__* WindowHandle() const { return window_; }
    HWND__* ButtonHandle(int index) const;  // null outside 0..14
    const DibSurfaces& Surfaces() const { return *surfaces_; }
    const std::wstring& LabelText(Label label) const { return labels_[static_cast<std::size_t>(label)]; }
    bool FaceLoaded() const;
    int Dpi() const { return dpi_; }

    // The window procedure's way in; not for other callers.
    std::intptr_t OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    void CreateControls();
    // Sizes the window, its controls, fonts and surfaces for a DPI.
    void ApplyDpi(int dpi);
    int DeviceEdge(int logical) const;
    void ResizeClientArea();
    void Paint();
    void DispatchPending();
    // Enter presses the focused button or else cmd(4). True when the message was taken.
    bool PreviewKey(HWND__* target, unsigned message, std::uintptr_t key, std::intptr_t flags);

    const GameFolders folders_;
    SinkCalls calls_;  // the sink and the handlers run

    std::unique_ptr<win32::WinSound> sound_;
    std::unique_ptr<GameFonts> fonts_;
    std::unique_ptr<DibSurfaces> surfaces_;
    int dpi_ = 96;
    int outerWidth_ = 0, outerHeight_ = 0;  // the window's size with its frame
    HWND__* window_ = nullptr;
    HBRUSH__* background_ = nullptr;
    std::array<HWND__*, layout::kButtonCount> buttons_{};
    std::array<bool, layout::kButtonCount> buttonShown_{};
    std::array<std::wstring, 4> labels_;  // by Label
    bool bgmTimer_ = false;
    bool comStarted_ = false;
};

}  // namespace platform
