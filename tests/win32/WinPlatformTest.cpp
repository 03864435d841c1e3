// The Windows window as the game sees it through Platform: the client area and every
// control in place at 96 DPI and after a DPI change, the controls in the game's face,
// the pump that blocks until a handler has run or the time is up, the music timer,
// refusable closes with their unload modes, Enter and Space, and the exit
// question with the game's own button words.
#include "platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "GameFiles.h"
#include "platform/RecordingSink.h"
#include "platform/WaitFor.h"
#include "platform/WindowLayout.h"
#include "platform/win32/DibSurfaces.h"
#include "platform/win32/ExitQuestion.h"
#include "platform/win32/WinPlatform.h"

namespace {

namespace layout = platform::layout;
using platform::Label;
using platform::Surface;
using platform::WinPlatform;
using platform_test::RecordingSink;

// An upper limit for waits that end as soon as their condition holds, so a large value costs time
// just when a test fails.
constexpr std::uint32_t kDeadlineMs = 10000;  // generous: these machines are loaded

// The control's box comes in screen coordinates and is mapped to its parent's client area, where
// the layout's numbers apply. A RECT is laid out as two points, hence the count of 2.
RECT ClientRectOf(HWND control) {
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// A control that was never given a font answers WM_GETFONT with null; this and a failed lookup
// both give an empty name, which matches no face.
std::wstring FaceOf(HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW face{};
    if (font == nullptr || GetObjectW(font, sizeof face, &face) == 0) return L"";
    return face.lfFaceName;
}

// A negative lfHeight asks for a character height in pixels, a positive one for a cell height. A
// font made with -24 therefore gives 24 here, and a control without a font gives 0.
int FontPixelsOf(HWND control) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW face{};
    GetObjectW(font, sizeof face, &face);
    return -face.lfHeight;
}

// Text past 255 characters is cut. For a window of another thread in this process the text is
// fetched by a message, so that thread must be handling messages or this call waits.
std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Each test gets a window of its own whose events land in the sink. The sink is declared before
// the platform and so outlives it, and the destructor detaches it first, so that messages sent
// while the window is torn down do not reach it.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() { os.SetEventSink(&sink); }
    ~WindowTest() override { os.SetEventSink(nullptr); }
    // Pumps until the condition holds or the deadline has passed.
    template <typename Condition>
    bool PumpUntil(Condition condition) {
        const std::uint32_t start = os.TickCount();
        while (!condition()) {
            // The condition is tested ahead of the deadline, so one that already holds succeeds
            // without pumping. The wait below is cut into slices of 100 ms so that a condition
            // changed without any event is still noticed.
            if (os.TickCount() - start > kDeadlineMs) return false;
            os.WaitForEvents(100);
        }
        return true;
    }
    HWND Window() const { return os.WindowHandle(); }
    HWND Button(int index) const { return os.ButtonHandle(index); }

    RecordingSink sink;
    WinPlatform os;
};

TEST_F(WindowTest, TheClientAreaAndEveryButtonStandWhereTheLayoutPutsThem) {
    ASSERT_EQ(os.Dpi(), 96) << "the prefix runs at 96 DPI unless a test says otherwise";
    RECT client{};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    GetClientRect(Window(), &client);
    EXPECT_EQ(client.right, layout::kClientWidth);
    EXPECT_EQ(client.bottom, layout::kClientHeight);
    const LONG style = GetWindowLongW(Window(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the window cannot be resized";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU) << "it has a close box";
    for (int i = 0; i < layout::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        const layout::Rect want = layout::ButtonRect(i);
        const RECT box = ClientRectOf(Button(i));
        EXPECT_EQ(box.left, want.x);
        EXPECT_EQ(box.top, want.y);
        EXPECT_EQ(box.right - box.left, want.width);
        EXPECT_EQ(box.bottom - box.top, want.height);
        EXPECT_FALSE(os.ButtonVisible(i)) << "hidden until a screen shows it";
    }
}

TEST_F(WindowTest, ButtonsCarryTheGamesFaceAtTheirSizes) {
    ASSERT_TRUE(os.FaceLoaded());
    for (int i = 0; i < layout::kButtonCount; ++i) {
        SCOPED_TRACE(i);
        // Without the game's face a button shows Japanese as empty boxes.
        EXPECT_EQ(FaceOf(Button(i)), platform::kGameFontFace);
        // Buttons 0 to 9 carry large captions of 24 pixels, the ones after them 16.
        EXPECT_EQ(FontPixelsOf(Button(i)), i < 10 ? 24 : 16);
    }
}

TEST_F(WindowTest, CaptionsStatesAndLabelsAreWhatWasLastSet) {
    os.SetCaption(U"Zentrova Ver0.84 - テスト");
    EXPECT_EQ(TextOf(Window()), L"Zentrova Ver0.84 - テスト");
    const struct {
        int index;
        bool visible, enabled;
    } cases[] = {{3, true, true}, {4, true, false}, {12, false, false}, {14, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        os.SetButtonCaption(c.index, U"取り消し");
        os.SetButtonShown(c.index, c.visible, c.enabled);
        EXPECT_EQ(TextOf(Button(c.index)), L"取り消し");
        EXPECT_EQ(os.ButtonVisible(c.index), c.visible);
        // IsWindowEnabled answers with any nonzero value for yes, so it is turned into a bool
        // before the comparison.
        EXPECT_EQ(IsWindowEnabled(Button(c.index)) != FALSE, c.enabled);
    }
    // Indexes on both sides of the array must be answered with false and not be looked up.
    EXPECT_FALSE(os.ButtonVisible(15));
    EXPECT_FALSE(os.ButtonVisible(-1));
    os.SetButtonCaption(15, U"x");  // outside the array: nothing happens
    os.SetLabelText(Label::Timer, U"25");
    os.SetLabelText(Label::TimerLeft, U"<<<");
    EXPECT_EQ(os.LabelText(Label::Timer), L"25");
    EXPECT_EQ(os.LabelText(Label::TimerLeft), L"<<<");
    EXPECT_EQ(os.LabelText(Label::Title), L"");
}

TEST_F(WindowTest, TheWindowShowsTheBackBufferUnderItsLabels) {
    // Windows colours keep red in the lowest byte, so 0x0000FF is the red that RGB(255, 0, 0)
    // stands for below.
    os.FillBox(Surface::Canvas, 0, 0, 460, 250, 0x0000FF);
    os.CopyBlock(Surface::Canvas, 0, 0, 460, 250, Surface::Window, 8, 40);
    os.SetLabelText(Label::Title, U"計算結果比べ");
    os.ShowWindow();
    // The pixels are read back from the screen, so the window must be shown and painted before
    // that.
    os.RepaintWindow();
    HDC screen = GetDC(Window());
    // A pixel of the canvas copy, and the title's ink on the pale green.
    EXPECT_EQ(GetPixel(screen, 8 + 100, 40 + 100), RGB(255, 0, 0));
    // The copy is 460 by 250 at 8, 40: column 8 + 459 and row 40 + 249 are its last, and column 8
    // + 460 is already background.
    EXPECT_EQ(GetPixel(screen, 8 + 459, 40 + 249), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(screen, 8 + 460, 40 + 100), RGB(192, 255, 192));
    int ink = 0;
    // The title has six characters of 24 pixels, so its ink is looked for in the first 144 columns
    // of the label.
    for (int y = layout::kTitleLabel.y; y < layout::kTitleLabel.y + layout::kTitleLabel.height; ++y)
        for (int x = layout::kTitleLabel.x; x < layout::kTitleLabel.x + 6 * 24; ++x)
            ink += GetPixel(screen, x, y) == RGB(0, 0, 0);
    ReleaseDC(Window(), screen);
    EXPECT_GT(ink, 100) << "the title is drawn in black";
}

TEST_F(WindowTest, LabelsStandOnTheirAlignmentWithThePlainFacesColumns) {
    os.SetLabelText(Label::Title, U"計算結果比べ");
    os.SetLabelText(Label::TimerLeft, U"<<<<<");
    os.SetLabelText(Label::Timer, U"25");
    os.SetLabelText(Label::TimerRight, U">>>>>");
    os.ShowWindow();
    os.RepaintWindow();
    // Where the black ink lies on the window, between two columns, in the label's rows.
    auto inkColumns = [this](int from, int to) {
        HDC screen = GetDC(Window());
        // The edges start crossed over. Without any ink they stay that way, and the left edge then
        // lies too far right for each case below, so an empty label fails.
        int left = to, right = from;
        for (int y = 4; y < 29; ++y)
            for (int x = from; x < to; ++x)
                if (GetPixel(screen, x, y) == RGB(0, 0, 0)) {
                    left = std::min(left, x);
                    // The right edge is the column after the ink, to be compared with the end of
                    // an advance.
                    right = std::max(right, x + 1);
                }
        ReleaseDC(Window(), screen);
        return std::pair{left, right};
    };
    // 24 px characters: full width 24, half width 12; bold widens the last stroke by
    // a pixel or two at most.
    const struct {
        const char* name;
        int from, to;          // the columns looked at
        // Worked out, the title runs from 4 to 148, the left bars from 309 to 369, the seconds
        // from 374 to 398 and the right bars from 404 to 464. For the seconds, two half-width
        // digits take 24 of the label's 37 pixels, and half of the 13 left over is 6 in whole
        // numbers.
        int advanceLeft, advanceRight;  // where the characters' advances start and end
    } cases[] = {
        {"the title, left", 0, 290, 4, 4 + 6 * 24},
        {"the left bars, right-aligned", 290, 369, 369 - 5 * 12, 369},
        {"the seconds, centred", 369, 404, 368 + (37 - 24) / 2, 368 + (37 - 24) / 2 + 24},
        {"the right bars, left-aligned", 405, 480, 404, 404 + 5 * 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [left, right] = inkColumns(c.from, c.to);
        // Ink starts a little inside its advance because glyphs have blank margins, so up to 4
        // pixels are allowed there, and up to 2 beyond the right end for the bold stroke.
        EXPECT_GE(left, c.advanceLeft);
        EXPECT_LE(left, c.advanceLeft + 4);
        EXPECT_LE(right, c.advanceRight + 2);
        EXPECT_GE(right, c.advanceRight - 4);
    }
}

TEST_F(WindowTest, AWaitWithNothingToDoEndsAtItsDeadlineAndNotBefore) {
    const struct {
        std::int32_t timeoutMs;
    } cases[] = {{0}, {30}, {200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeoutMs);
        const auto start = std::chrono::steady_clock::now();
        os.WaitForEvents(c.timeoutMs);
        const auto waited = std::chrono::steady_clock::now() - start;
        // A loaded machine may wake late, so the lower bound is the one that can be asserted
        // exactly.
        EXPECT_GE(waited, std::chrono::milliseconds(c.timeoutMs));
        EXPECT_TRUE(sink.clicks.empty());
    }
}

TEST_F(WindowTest, AClickEndsAWaitWithoutATimeout) {
    os.SetButtonShown(7, true, true);
    // This is the message a real button sends its parent: the control's id, 1000 plus the index,
    // in the low word, and the notification in the high word. It is queued before the wait begins,
    // so the wait must look at messages already there.
    PostMessageW(Window(), WM_COMMAND, MAKEWPARAM(1000 + 7, BN_CLICKED), reinterpret_cast<LPARAM>(Button(7)));
    os.WaitForEvents(-1);
    EXPECT_EQ(sink.clicks, std::vector<int>{7});
}

TEST_F(WindowTest, AWaitWithoutATimeoutOutlastsTrafficThatIsNotTheGames) {
    os.SetButtonShown(5, true, true);
    std::atomic<bool> done{false};
    std::thread other([this, &done] {
        // A sent message is handled by the window's thread inside its wait, so once
        // it returns the pump has been woken without a handler of the game running.
        SendMessageW(Window(), WM_NULL, 0, 0);
        SendMessageW(Window(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        PostMessageW(Window(), WM_COMMAND, MAKEWPARAM(1000 + 5, BN_CLICKED), reinterpret_cast<LPARAM>(Button(5)));
        done = true;
    });
    os.WaitForEvents(-1);
    // Copied before the loop below pumps again: a wait that returned too early would show here as
    // an empty list, even though the click arrives later.
    const std::vector<int> seen = sink.clicks;
    // A pump that returned too soon leaves the other thread's messages to be handled.
    while (!done) os.WaitForEvents(10);
    other.join();
    EXPECT_EQ(seen, std::vector<int>{5});
}

TEST_F(WindowTest, AClickFromAnotherThreadWakesAWaitingPump) {
    os.SetButtonShown(2, true, true);
    // The click may be posted before the pump starts to wait or in the middle of it; both orders
    // must deliver it.
    std::thread clicker([this] {
        PostMessageW(Window(), WM_COMMAND, MAKEWPARAM(1000 + 2, BN_CLICKED), reinterpret_cast<LPARAM>(Button(2)));
    });
    ASSERT_TRUE(PumpUntil([this] { return !sink.clicks.empty(); }));
    clicker.join();
    EXPECT_EQ(sink.clicks, std::vector<int>{2});
}

TEST_F(WindowTest, TheMusicTimerTicksWhileEnabledOnly) {
    EXPECT_FALSE(os.BgmTimerEnabled());
    os.SetBgmTimerEnabled(true);
    EXPECT_TRUE(os.BgmTimerEnabled());
    const std::uint32_t start = os.TickCount();
    ASSERT_TRUE(PumpUntil([this] { return sink.bgmTicks >= 2; }));
    // Two ticks a second apart take about 2000 ms; the 100 ms less leaves room for the coarse
    // steps of timer and clock.
    EXPECT_GE(os.TickCount() - start, 1900u) << "a tick a second";
    os.SetBgmTimerEnabled(false);
    EXPECT_FALSE(os.BgmTimerEnabled());
    const int ticks = sink.bgmTicks;
    // Longer than one period, so a timer still running would tick within it and change the count.
    os.WaitForEvents(1500);
    EXPECT_EQ(sink.bgmTicks, ticks);
}

TEST_F(WindowTest, ClosesAskTheGameWithTheirUnloadModeAndCanBeRefused) {
    os.ShowWindow();
    PostMessageW(Window(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([this] { return !sink.closeModes.empty(); }));
    EXPECT_EQ(sink.closeModes, std::vector<int>{0}) << "the close box";
    EXPECT_TRUE(IsWindow(Window()) && IsWindowVisible(Window())) << "the game ends by itself, never by its window";

    const struct {
        bool refuse;
        // To Windows, FALSE means that the session may not end, so a refusal by the game must turn
        // into FALSE and consent into TRUE.
        LRESULT answer;
    } cases[] = {{true, FALSE}, {false, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refuse);
        sink.closeModes.clear();
        sink.refuseClose = c.refuse;
        // A message sent to a window of the calling thread goes straight to its window procedure,
        // so the answer is there without any pumping.
        EXPECT_EQ(SendMessageW(Window(), WM_QUERYENDSESSION, 0, 0), c.answer);
        EXPECT_EQ(sink.closeModes, std::vector<int>{2}) << "the session ending";
    }
}

TEST_F(WindowTest, EnterPressesTheFocusedButtonOrElseTheDefaultOneAndSpaceOnlyTheFocusedOne) {
    const struct {
        const char* name;
        WPARAM key;
        int focused;  // -1: the window itself
        bool defaultShown;
        bool repeat;
        std::vector<int> clicks;
    } cases[] = {
        {"Enter: the default button", VK_RETURN, -1, true, false, {4}},
        {"Enter: a focused button", VK_RETURN, 9, true, false, {9}},
        {"Enter: no default button shown", VK_RETURN, -1, false, false, {}},
        {"Enter held down", VK_RETURN, 9, true, true, {}},
        {"Space: a focused button", VK_SPACE, 9, true, false, {9}},
        {"Space: the window", VK_SPACE, -1, true, false, {}},
        {"a letter", 'A', 9, true, false, {}},
        {"Escape", VK_ESCAPE, 9, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clicks.clear();
        os.SetButtonShown(layout::kDefaultButton, c.defaultShown, true);
        os.SetButtonShown(9, true, true);
        // The key goes straight to the window that would have the focus, so the outcome does not
        // depend on whether the test's window is really in front.
        HWND target = c.focused < 0 ? Window() : Button(c.focused);
        // Bit 30 says that the key was already down, which is how Windows marks the repeats of a
        // held key; the low word is the repeat count of 1.
        PostMessageW(target, WM_KEYDOWN, c.key, c.repeat ? (1 << 30) | 1 : 1);
        PostMessageW(target, WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001u));
        // With a timeout of 0 the call also returns in the rows where no click is expected.
        os.WaitForEvents(0);
        EXPECT_EQ(sink.clicks, c.clicks);
    }
}

TEST_F(WindowTest, ADpiChangeResizesTheWindowControlsAndSurfaces) {
    const struct {
        // The sizes are the 480 by 405 client area scaled and rounded: at 144 DPI 405 * 1.5 is
        // 607.5 and becomes 608, at 120 DPI 405 * 1.25 is 506.25 and becomes 506. Ending at 96
        // shows that the roundings on the way do not add up.
        int dpi;
        int width, height;  // the client area in device pixels
    } cases[] = {{144, 720, 608}, {120, 600, 506}, {192, 960, 810}, {96, 480, 405}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        RECT suggested{};
        GetWindowRect(Window(), &suggested);
        // Sent and not posted, because the last parameter points to a local variable and because
        // the new sizes must be in place for the checks below. The rectangle passed is the
        // window's current one, so the expected sizes must follow from the DPI.
        SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
        const double ratio = c.dpi / 96.0;
        RECT client{};
        GetClientRect(Window(), &client);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);
        EXPECT_EQ(os.Surfaces().DeviceWidth(Surface::Window), c.width);
        EXPECT_EQ(os.Surfaces().DeviceHeight(Surface::Canvas), static_cast<int>(250 * ratio + 0.5));
        const RECT last = ClientRectOf(Button(14));
        EXPECT_EQ(last.left, static_cast<int>(388 * ratio + 0.5));
        EXPECT_EQ(last.bottom, static_cast<int>(393 * ratio + 0.5));
        // The captions' text at device size, not a bitmap blown up.
        EXPECT_EQ(FontPixelsOf(Button(0)), static_cast<int>(24 * ratio + 0.5));
        EXPECT_EQ(FontPixelsOf(Button(14)), static_cast<int>(16 * ratio + 0.5));
    }
}

// ---- The exit question ----

// Waits on a thread of its own for the box to open, reads it, then answers it.
class ExitQuestionAnswerer {
public:
    // The question blocks the thread that asks it, so a second thread has to find the box and
    // answer. The optional condition keeps a visible box open until it holds.
    ExitQuestionAnswerer(WORD answer, std::function<bool()> before = [] { return true; })
        : thread_([this, answer, before] {
              HWND box = nullptr;
              const bool opened = platform_test::WaitFor(
                  [&] {
                      // The class #32770 is the one Windows gives its dialogs; the title has to
                      // equal the caption the tests pass to AskYesNo.
                      box = FindWindowW(L"#32770", L"確認");
                      return box != nullptr && IsWindowVisible(box) && before();
                  },
                  std::chrono::seconds(kDeadlineMs / 1000));
              if (!opened) return;
              yes = TextOf(GetDlgItem(box, IDYES));
              no = TextOf(GetDlgItem(box, IDNO));
              text = TextOf(GetDlgItem(box, platform::kExitQuestionTextId));
              face = FaceOf(GetDlgItem(box, platform::kExitQuestionTextId));
              hasIcon = SendDlgItemMessageW(box, platform::kExitQuestionIconId, STM_GETICON, 0, 0) != 0;
              // The reply holds the default button's id in its low word and a marker in its high
              // word, so the high word is dropped before comparing.
              defaultYes = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0)) == IDYES;
              // The last step, since the box and its controls are gone once it is answered. It is
              // posted so that this thread does not wait for the box to close.
              PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
          }) {}
    ~ExitQuestionAnswerer() { Join(); }
    // Must come before the fields are read, because the thread writes them until it ends. A second
    // call, as from the destructor, does nothing.
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    std::wstring yes, no, text, face;
    bool hasIcon = false, defaultYes = false;

private:
    // Declared last so that the fields above are initialised before the thread starts to fill
    // them.
    std::thread thread_;
};

TEST_F(WindowTest, TheExitQuestionAsksInTheGamesWordsAndTakesTheAnswer) {
    os.ShowWindow();
    const struct {
        const char* name;
        WORD button;
        bool yes;
    } cases[] = {{"はい", IDYES, true}, {"いいえ", IDNO, false}, {"Escape", IDCANCEL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Started before the question is asked, because AskYesNo does not return until somebody
        // answers. IDCANCEL is what a dialog gets for Escape, and it must count as no.
        ExitQuestionAnswerer answerer(c.button);
        EXPECT_EQ(os.AskYesNo(U"ゲームを終了しますか？", U"確認"), c.yes);
        answerer.Join();
        EXPECT_EQ(answerer.yes, L"はい");
        EXPECT_EQ(answerer.no, L"いいえ");
        EXPECT_EQ(answerer.text, L"ゲームを終了しますか？");
        EXPECT_EQ(answerer.face, platform::kGameFontFace);
        EXPECT_TRUE(answerer.hasIcon) << "the information icon";
        EXPECT_TRUE(answerer.defaultYes);
    }
}

TEST_F(WindowTest, TheMusicTimerGoesOnWhileTheExitQuestionIsOpen) {
    os.ShowWindow();
    os.SetBgmTimerEnabled(true);
    // Atomic because the window's thread counts while the answering thread reads.
    std::atomic<int> ticks{0};
    struct CountingSink : RecordingSink {
        std::atomic<int>* count;
        void OnBgmTimerTick() override { ++*count; }
    } counting;
    counting.count = &ticks;
    os.SetEventSink(&counting);
    // The box is left unanswered until two ticks have been counted, so they have to arrive while
    // it is open.
    ExitQuestionAnswerer answerer(IDNO, [&ticks] { return ticks >= 2; });
    EXPECT_FALSE(os.AskYesNo(U"ゲームを終了しますか？", U"確認"));
    answerer.Join();
    EXPECT_GE(ticks, 2);
    // The counting sink is a local of this test, so the platform must let go of it before it is
    // destroyed.
    os.SetEventSink(&sink);
}

}  // namespace
