// A platform for tests: a virtual millisecond clock that moves only while the game
// waits, scripted presses, close requests and message-box answers, and a record of
// everything drawn, captioned, played and sent. Every drawing call also goes to the
// build's drawing (support/FakeDrawing.h): on Linux the real window's surface code, so
// a test can look at the pixels the player would see.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/WindowLayout.h"

namespace platform {
class Sequencer;
}

namespace fake {

class Drawing;
class FakePlatform;

using platform::Colour;
using platform::Surface;

// Thrown when the game waits for input that nobody will ever give.
struct Stalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct DrawOp {
    enum class Kind { Fill, Text, Picture };
    Kind kind = Kind::Fill;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Fill, Picture: the box [x1, x2) x [y1, y2); Text: (x1, y1)
    std::u32string text;
    platform::Font font;
    Colour colour = 0;
    std::string picture;  // Picture: the file it came from; its top-left pixel sits at (x1 - sourceX, ...)
    int sourceX = 0, sourceY = 0;
    std::uint32_t tick = 0;  // when it was drawn (for copies: when the copy was made)
    std::uint64_t order = 0;  // place among everything drawn and played
};

// A surface as the list of what is still visible on it: drawing an opaque box drops
// the earlier operations whose top-left corner it covers.
struct SurfaceRecord {
    int width = 0;
    int height = 0;
    std::vector<DrawOp> ops;

    std::vector<DrawOp> Texts() const;
    bool HasText(const std::u32string& text) const;
    // The text whose top-left corner is at (x, y), if any.
    std::optional<DrawOp> TextAt(int x, int y) const;
    // Its characters, or "" when there is no text there.
    std::u32string TextOn(int x, int y) const;
};

struct ButtonRecord {
    std::u32string caption;
    bool visible = false;
    bool enabled = false;
    std::uint64_t shownOrder = 0;  // place of the last change of its state among all calls
};

struct WaveRecord {
    std::string path;
    int mode = 0;
    std::uint32_t tick = 0;
    std::uint64_t order = 0;  // place among everything drawn and played
};

struct SequencerRecord {
    std::string text;
    std::uint32_t tick = 0;
    bool repeat = false;  // a play that asked the player to loop the piece
};

struct BoxRecord {
    std::u32string text;
    std::u32string title;
    std::uint32_t tick = 0;
};

// Told of what the player sees and hears as it happens (the recorded timeline is one).
class Listener {
public:
    virtual ~Listener() = default;
    virtual void Screen(const FakePlatform& os) = 0;  // a repaint
    virtual void Widgets(const FakePlatform& os) = 0;  // the labels and buttons, at a wait
    virtual void Sound(const FakePlatform& os, const std::string& path, int mode) = 0;
    virtual void Music(const FakePlatform& os, const std::string& command) = 0;
    virtual void Question(const FakePlatform& os, const std::u32string& text, bool yes) = 0;
};

class FakePlatform final : public platform::Platform {
public:
    FakePlatform();
    ~FakePlatform() override;
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    // --- scripting ---
    // Draws through surfaces at this device pixel ratio, as a window on a high-density
    // screen does; call before anything is drawn.
    void UseDeviceRatio(double ratio);
    void SetTick(std::uint32_t tick) { clock_ = idleSince_ = tick; }
    void ClickAt(std::uint32_t tick, int index);
    void ClickAfter(std::uint32_t delayMs, int index) { ClickAt(Now() + delayMs, index); }
    void CloseAt(std::uint32_t tick);
    // The answers of the next exit questions, in order, each after delayMs of the
    // box's own loop (the music tick goes on meanwhile).
    void AnswerBox(bool yes, std::uint32_t delayMs = 0) { boxAnswers_.push_back({yes, delayMs}); }
    // Called whenever the game blocks while no press or close is scheduled; it may
    // schedule one. Without it, a wait with nothing to come throws Stalled.
    std::function<void(FakePlatform&)> onIdle;
    // Called at the start of every wait, whatever is scheduled: a place to look at the screen.
    std::function<void(const FakePlatform&)> onEveryWait;
    // Files that do not exist (by full path or by ending, e.g. "bgm/bgm1.mid").
    std::set<std::string> missingFiles;
    // Picture sizes by file ending; others load as large as the canvas's used area.
    std::map<std::string, std::pair<int, int>> pictureSizes;
    std::uint64_t seed = 12345;
    std::string programFolder = "/opt/zentrova";
    // How long a MIDI piece plays (as it is opened), whether the player loops a piece
    // told to (false: one that plays every piece once, which the game's tick restarts),
    // and the case of the sequencer's "stopped" reply, as another platform may spell it.
    std::uint32_t pieceLengthMs = 60000;
    bool playerLoops = true;
    std::string stoppedReply = "stopped";
    // Virtual time after which a wait with no scheduled press counts as stalled.
    std::uint32_t stallAfterMs = 6 * 3600 * 1000;
    // How late the next waits wake, one entry per wait that blocks, as a busy machine
    // wakes a program after its deadline or after the press it waited for.
    std::deque<std::uint32_t> lateWakesMs;
    // Where the real pictures are: a picture under programFolder is read from here.
    std::string dataFolder = ZENTROVA_DATA_DIR;
    // Told of every repaint, widget change seen at a wait, sound, music command and question.
    Listener* timeline = nullptr;
    // Called at every repaint, after the timeline.
    std::function<void(const FakePlatform&)> onRepaint;

    // --- what happened ---
    std::u32string caption;
    bool windowShown = false;
    std::map<platform::Label, std::u32string> labels;
    std::array<ButtonRecord, platform::layout::kButtonCount> buttons{};
    std::array<SurfaceRecord, 3> surfaces{};
    std::vector<WaveRecord> waves;
    std::vector<SequencerRecord> sequencer;
    std::vector<BoxRecord> boxes;
    std::vector<std::string> picturesLoaded;
    int droppedClicks = 0;  // clicks on a hidden or disabled button
    int bgmTicks = 0;

    const SurfaceRecord& surface(Surface s) const { return surfaces[static_cast<std::size_t>(s)]; }
    const SurfaceRecord& canvas() const { return surface(Surface::Canvas); }
    const SurfaceRecord& window() const { return surface(Surface::Window); }
    // What the window showed when it was last repainted (or shown) of the canvas, in
    // canvas coordinates: what is drawn on the back buffer appears only with a repaint.
    SurfaceRecord Shown() const;
    // Where the drawing went as well (on Linux its pixels: support/qt/QtDrawing.h).
    const Drawing& drawing() const { return *drawing_; }
    std::u32string Label(platform::Label label) const;
    std::vector<int> EnabledButtons() const;
    // The place among all calls of the last time the title label was set.
    std::uint64_t titleOrder = 0;
    bool MusicPlaying() const;  // a piece has been started, not stopped, and not played to its end
    std::uint32_t Now() const { return static_cast<std::uint32_t>(clock_); }
    // The real time spent in the surface code's drawing so far, for a benchmark.
    std::chrono::steady_clock::duration DrawingTime() const { return drawingTime_; }

    // --- platform::Platform ---
    void SetEventSink(platform::EventSink* sink) override { sink_ = sink; }
    void SetCaption(const std::u32string& text) override { caption = text; }
    void ShowWindow() override;
    void SetLabelText(platform::Label label, const std::u32string& text) override;
    void SetButtonCaption(int index, const std::u32string& text) override;
    void SetButtonShown(int index, bool visible, bool enabled) override;
    bool ButtonVisible(int index) const override;
    void FillBox(Surface s, int x1, int y1, int x2, int y2, Colour colour) override;
    void DrawText(Surface s, int x, int y, const std::u32string& text, const platform::Font& font,
                  Colour colour) override;
    void CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                   int destinationX, int destinationY) override;
    void ResizeSurface(Surface s, int width, int height) override;
    bool LoadPicture(const std::string& path) override;
    void RepaintWindow() override;
    std::uint32_t TickCount() override { return Now(); }
    void WaitForEvents(std::int32_t timeoutMs) override;
    void SetBgmTimerEnabled(bool enabled) override;
    bool BgmTimerEnabled() const override { return bgmTimerEnabled_; }
    bool AskYesNo(const std::u32string& text, const std::u32string& title) override;
    void PlayWave(const std::string& path, int mode) override;
    std::uint32_t SendSequencerCommand(const platform::SequencerCommand& command, std::string& reply,
                                       std::size_t replyLength) override;
    std::string ProgramFolder() override { return programFolder; }
    std::uint64_t ClockSeed() override { return seed; }

private:
    struct Scheduled {
        std::uint64_t at;
        enum class Kind { Click, Close } kind;
        int index;
    };
    struct BoxAnswer {
        bool yes;
        std::uint32_t delayMs;
    };
    class Player;

    bool Exists(const std::string& path) const;
    SurfaceRecord& Mutable(Surface s) { return surfaces[static_cast<std::size_t>(s)]; }
    void Cover(SurfaceRecord& record, int x1, int y1, int x2, int y2);
    // The virtual time of the next press, close or music tick, if any.
    std::optional<std::uint64_t> NextEvent() const;
    bool HasScheduledInput() const { return !scheduled_.empty(); }
    // Runs one event due at or before the current time; false when none is.
    bool DispatchDue();
    // Moves the clock to `to`, plus the next scripted lateness.
    void WakeAt(std::uint64_t to);
    void NoteWidgets();
    std::uint64_t Absolute(std::uint32_t tick) const;
    // Runs one call of the surface code, adding its time to DrawingTime().
    template <class Draw>
    void Timed(Draw draw);

    platform::EventSink* sink_ = nullptr;
    std::uint64_t clock_ = 0;  // virtual time; the tick count is its low 32 bits
    std::uint64_t idleSince_ = 0;
    std::uint64_t order_ = 0;
    std::uint64_t lastWaitAt_ = 0;
    int waitsAtSameTime_ = 0;
    std::vector<Scheduled> scheduled_;
    std::deque<BoxAnswer> boxAnswers_;
    bool bgmTimerEnabled_ = false;
    std::uint64_t nextBgmTick_ = 0;
    std::unique_ptr<Player> player_;
    std::unique_ptr<platform::Sequencer> sequencer_;
    std::unique_ptr<Drawing> drawing_;
    std::chrono::steady_clock::duration drawingTime_{};
    SurfaceRecord shownWindow_;
};

}  // namespace fake
