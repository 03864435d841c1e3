/*
 * Turns the games' drawing, button and timer requests into calls on the platform behind Os().
 * PrintText and FillCanvasBox change only the canvas, and ShowQuestion copies it to the window, so
 * callers clear, draw and then show. A bad button index, button state or text size returns false
 * before the platform is called. ConfirmExit also ends the program once the player agrees.
 */
#include "base/Runtime.h"
#include "media/M_Function.h"
#include "platform/WindowLayout.h"
#include "stage/ProgFunction.h"

namespace ProgFunction {

using platform::Label;
using platform::Surface;
using ProgMain::Os;

namespace {
bool IsButton(std::int16_t index) { return index >= 0 && index < platform::layout::kButtonCount; }
}  // namespace

bool SetTitle(const Text& title) {
    Os().SetLabelText(Label::Title, title);
    return true;
}

bool ResetStage() {
    ClearQuestion();
    ShowQuestion();
    // Captions survive the hiding, so a screen sets its own before showing a button again.
    for (std::int16_t i = 0; i < platform::layout::kButtonCount; ++i) SetButtonState(i, kHidden);
    ShowTimer(-1);
    return true;
}

bool ClearQuestion() {
    // The size is used as an inclusive far corner, so the fill asks for one column and row more
    // than ShowQuestion copies.
    FillCanvasBox(0, 0, platform::layout::kCanvasUsedWidth, platform::layout::kCanvasUsedHeight, kWhite);
    return true;
}

bool ShowQuestion() {
    M_Function::BltCopy(Surface::Canvas, 0, 0, platform::layout::kCanvasUsedWidth,
                        platform::layout::kCanvasUsedHeight, Surface::Window, platform::layout::kCanvas.x,
                        platform::layout::kCanvas.y);
    Os().RepaintWindow();
    return true;
}

bool SetButtonCaption(std::int16_t index, const Text& caption) {
    if (!IsButton(index)) return false;
    Os().SetButtonCaption(index, caption);
    return true;
}

bool SetButtonState(std::int16_t index, std::int16_t state) {
    if (!IsButton(index) || state < kShown || state > kDisabled) return false;
    // A disabled button stays visible but is not enabled; a hidden one is neither.
    Os().SetButtonShown(index, state != kHidden, state == kShown);
    return true;
}

bool PrintText(std::int16_t x, std::int16_t y, const Text& text, std::int32_t colour, std::int16_t size,
               std::int16_t style) {
    return PrintTextOn(Surface::Canvas, x, y, text, colour, size, style);
}

bool PrintTextOn(Surface surface, std::int16_t x, std::int16_t y, const Text& text, std::int32_t colour,
                 std::int16_t size, std::int16_t style) {
    if (size < 1) return false;
    platform::Font font;
    font.pixelSize = platform::layout::PointsToPixels(size);
    // Style 1 is bold, 2 italic and 3 both; other values draw plain text.
    font.bold = style == 1 || style == 3;
    font.italic = style == 2 || style == 3;
    Os().DrawText(surface, x, y, text, font, static_cast<platform::Colour>(colour));
    return true;
}

void FillCanvasBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int32_t colour) {
    FillBoxOn(Surface::Canvas, x1, y1, x2, y2, colour);
}

void FillBoxOn(Surface surface, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::int32_t colour) {
    // The platform excludes the far corner, so one is added: 0 to 9 fills ten pixels.
    Os().FillBox(surface, x1, y1, x2 + 1, y2 + 1, static_cast<platform::Colour>(colour));
}

bool ShowTimer(std::int32_t count) {
    if (count < 0) {
        Os().SetLabelText(Label::Timer, U"");
        Os().SetLabelText(Label::TimerLeft, U"");
        Os().SetLabelText(Label::TimerRight, U"");
        return true;
    }
    // For example, 12345 gives 12 seconds and remainder 345, which makes 345 / 200 + 1 = 2 bars.
    const std::int32_t seconds = count / 1000;
    const std::int32_t remainder = count - 1000 * seconds;
    // Remainder 0 shows no bars; 1..199 one, 200..399 two, ... 800..999 five.
    const std::size_t bars = remainder == 0 ? 0 : static_cast<std::size_t>(remainder / 200 + 1);
    Os().SetLabelText(Label::Timer, ProgMain::Digits(seconds));
    Os().SetLabelText(Label::TimerLeft, Text(bars, U'<'));
    Os().SetLabelText(Label::TimerRight, Text(bars, U'>'));
    return true;
}

bool ConfirmExit() {
    // A second close request while the question is open is refused without asking.
    static bool asking = false;
    if (asking) return false;
    // Clears the flag in its destructor, so even an exception from AskYesNo leaves later requests
    // able to ask again.
    struct Asking {
        Asking() { asking = true; }
        ~Asking() { asking = false; }
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;
    };
    bool yes = false;
    {
        const Asking open;
        const std::uint32_t openedAt = Os().TickCount();
        yes = Os().AskYesNo(U"ゲームを終了しますか？", U"確認");
        // The unsigned difference stays right even if the tick count wraps past zero while the
        // question is open.
        ProgMain::AddExitQuestionOpenMs(Os().TickCount() - openedAt);
    }
    if (!yes) return false;
    // Reached only after Yes, with the flag already cleared; the music timer is off before
    // EndProgram runs.
    M_Function::PlayBgm("", 0);
    Os().SetBgmTimerEnabled(false);
    ProgMain::EndProgram();
    return true;
}

}  // namespace ProgFunction
