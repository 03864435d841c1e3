// The only door between the game and the outside world: window, widgets, drawing
// surfaces, pictures, clock, event pump, timer, message box, sounds and the MIDI
// sequencer. Plain C++: the real implementation (Qt + SDL) and the test fake
// both implement it, so nothing above this layer sees a toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/SequencerCommand.h"

namespace platform {

// Colours in the game's 0x00BBGGRR form.
using Colour = std::uint32_t;

// The hidden drawing surfaces and the window's persistent back buffer.
enum class Surface {
    Canvas,   // picQuestion, 464 x 250
    PicBack,  // picture holder and scratch surface, takes a loaded picture's size
    Window,   // the window's back buffer, 480 x 405, repainted from on demand
};

enum class Label { Title, TimerLeft, Timer, TimerRight };

struct Font {
    int pixelSize = 16;
    bool bold = false;
    bool italic = false;
};

// Handlers of the window; the platform calls them only from inside WaitForEvents and
// the modal box's own loop, never concurrently.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void OnButtonClick(int index) = 0;
    // Returns true when the close must be refused.
    virtual bool OnCloseRequest(int unloadMode) = 0;
    virtual void OnBgmTimerTick() = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual void SetEventSink(EventSink* sink) = 0;

    // Window and widgets.
    virtual void SetCaption(const std::u32string& caption) = 0;
    virtual void ShowWindow() = 0;  // centred on the screen
    virtual void SetLabelText(Label label, const std::u32string& text) = 0;
    virtual void SetButtonCaption(int index, const std::u32string& caption) = 0;
    virtual void SetButtonShown(int index, bool visible, bool enabled) = 0;
    virtual bool ButtonVisible(int index) const = 0;

    // Drawing. Boxes span [x1, x2) x [y1, y2). Text is one line, top-left corner at
    // (x, y), transparent background, cut at the surface's edge.
    virtual void FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour) = 0;
    virtual void DrawText(Surface surface, int x, int y, const std::u32string& text,
                          const Font& font, Colour colour) = 0;
    virtual void CopyBlock(Surface source, int sourceX, int sourceY, int width, int height,
                           Surface destination, int destinationX, int destinationY) = 0;
    virtual void ResizeSurface(Surface surface, int width, int height) = 0;
    // Loads a GIF into PicBack, which takes the picture's size. False when the file is
    // missing or unreadable; PicBack is then left as it was.
    virtual bool LoadPicture(const std::string& path) = 0;
    virtual void RepaintWindow() = 0;

    // Clock and event pump.
    virtual std::uint32_t TickCount() = 0;  // milliseconds, wraps after 2^32
    // Dispatch pending events; when there were none, block until one arrives or
    // timeoutMs has passed (0: only dispatch). A negative timeout blocks until an
    // event arrives.
    virtual void WaitForEvents(std::int32_t timeoutMs) = 0;

    // The one-second music timer BGM_Check.
    virtual void SetBgmTimerEnabled(bool enabled) = 0;
    virtual bool BgmTimerEnabled() const = 0;

    // Modal Yes/No box with an information icon, Yes the default. True for Yes.
    virtual bool AskYesNo(const std::u32string& text, const std::u32string& title) = 0;

    // Sound. Modes: 0 loop, above 0 once without waiting, below 0 once and wait.
    virtual void PlayWave(const std::string& path, int mode) = 0;
    // The MIDI sequencer. Returns 0 or an error code (263: alias not open); writes at
    // most replyLength characters of the reply into reply.
    virtual std::uint32_t SendSequencerCommand(const SequencerCommand& command,
                                               std::string& reply, std::size_t replyLength) = 0;

    // The folder that holds the game's pic/, bgm/ and wav/: the program file's own
    // folder in a build folder, the installed data folder for an installed game.
    virtual std::string ProgramFolder() = 0;
    // A seed for the random source, taken from the wall clock.
    virtual std::uint64_t ClockSeed() = 0;
};

}  // namespace platform
