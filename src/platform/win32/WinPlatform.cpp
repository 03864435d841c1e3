/*
 * Runs the game's window on Win32: a window the user cannot resize, with push buttons, and with
 * labels drawn over a back buffer. The window procedure passes messages to OnMessage, which turns
 * clicks, closes and timer ticks into calls on the event sink through calls_. WaitForEvents pumps
 * messages until the count in calls_ moves or the time is up. Places are kept in logical pixels,
 * and DeviceEdge maps them to the device at the ratio ApplyDpi last set. The pump must run on the
 * thread that made the window, since Windows queues its messages there.
 */
#include "platform/win32/WinPlatform.h"

#include "platform/win32/WindowsApi.h"

#include <mmsystem.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/win32/DibSurfaces.h"
#include "platform/win32/ExitQuestion.h"
#include "platform/win32/GameFonts.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WinSound.h"

namespace platform {
namespace {

constexpr wchar_t kWindowClass[] = L"ZentrovaFrmMain";
constexpr int kIconResource = 1;  // zentrova.rc
constexpr UINT_PTR kBgmTimerId = 1;
// Button i has control id 1000 + i, from which WM_COMMAND gets the index back.
constexpr int kFirstButtonId = 1000;
// Without a sizing frame or a maximise box the user cannot change the size. WS_CLIPCHILDREN keeps
// Paint from drawing over the buttons.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kBaseDpi = 96;
// The unload mode of a close asked by the system shutting down or the user logging off.
constexpr int kUnloadForSession = 2;

enum class Align { Left, Right, Centre };
struct LabelPlace {
    layout::Rect rect;
    Align align;
};
// By Label: the title left, the seconds centred, the bars towards the middle.
constexpr std::array<LabelPlace, 4> kLabels{{
    {layout::kTitleLabel, Align::Left},
    {layout::kTimerLeftLabel, Align::Right},
    {layout::kTimerLabel, Align::Centre},
    {layout::kTimerRightLabel, Align::Left},
}};

// CreateWindowExW is given the platform as its last argument; WM_NCCREATE brings it here, and it
// is kept in the window's user data for every later message.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* platform = reinterpret_cast<WinPlatform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that arrive while CreateWindowExW is still running find WindowHandle() not yet set
    // to this window, and get Windows' default handling. The same goes for those after the
    // destructor has cleared the pointer.
    if (platform == nullptr || platform->WindowHandle() != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return platform->OnMessage(message, wParam, lParam);
}

void RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = WindowProcedure;
    kind.hInstance = instance;
    kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Size 0 with LR_DEFAULTSIZE means the system's normal icon size. The small icon is loaded at
    // its own size rather than scaled down from this one.
    kind.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, 0, 0,
                                               LR_DEFAULTSIZE));
    kind.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    kind.lpszClassName = kWindowClass;
    // A second platform in one process (the tests) finds the class already there.
    if (RegisterClassExW(&kind) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register the window class");
}

}  // namespace

// The order matters: the surfaces are built on the fonts and a first ratio from the system's DPI,
// the buttons need their parent window, and ApplyDpi needs all of these.
WinPlatform::WinPlatform()
    : folders_(FindGameFolders(ExecutableFolder())),
      sound_(std::make_unique<win32::WinSound>()),
      fonts_(std::make_unique<GameFonts>()) {
    // COM already started on this thread in the same mode also counts as success and needs its own
    // CoUninitialize; a failed start must not get one.
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // Waits and the tick count to the millisecond rather than the scheduler's 15.6.
    timeBeginPeriod(1);
    fonts_->AddFace(folders_.data + "/" + kGameFontFile);
    dpi_ = static_cast<int>(GetDpiForSystem());
    surfaces_ = std::make_unique<DibSurfaces>(*fonts_, static_cast<double>(dpi_) / kBaseDpi);
    background_ = CreateSolidBrush(layout::kBackground);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterWindowClass(instance);
    window_ = CreateWindowExW(0, kWindowClass, L"", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (window_ == nullptr) throw std::runtime_error("cannot open the window");
    CreateControls();
    // The window may have opened on a monitor of another DPI than the system's.
    ApplyDpi(static_cast<int>(GetDpiForWindow(window_)));
}

WinPlatform::~WinPlatform() {
    if (window_ != nullptr) {
        KillTimer(window_, kBgmTimerId);
        // The messages DestroyWindow sends then go to the default handling instead of to a
        // platform that is being taken apart.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // Only after the window is gone, as WM_CTLCOLORBTN hands this brush to Windows.
    if (background_ != nullptr) DeleteObject(background_);
    // The surfaces were built on the fonts, so they go before them.
    surfaces_.reset();
    fonts_.reset();
    timeEndPeriod(1);
    if (comStarted_) CoUninitialize();
}

// The buttons start hidden, without caption or size: ApplyDpi places them and SetButtonShown
// brings them up.
void WinPlatform::CreateControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (int i = 0; i < layout::kButtonCount; ++i) {
        buttons_[static_cast<std::size_t>(i)] =
            CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + i)), instance, nullptr);
        if (buttons_[static_cast<std::size_t>(i)] == nullptr) throw std::runtime_error("cannot make the buttons");
    }
}

int WinPlatform::DeviceEdge(int logical) const { return surfaces_->DeviceEdge(logical); }

// Fits everything to a DPI: surfaces, client area, buttons and their fonts. The ratio comes first
// because DeviceEdge goes through the surfaces; 144 DPI gives 144 / 96 = 1.5. A DPI of 0, which
// GetDpiForWindow returns on failure, counts as 96.
void WinPlatform::ApplyDpi(int dpi) {
    dpi_ = dpi > 0 ? dpi : kBaseDpi;
    surfaces_->SetRatio(static_cast<double>(dpi_) / kBaseDpi);
    ResizeClientArea();
    for (int i = 0; i < layout::kButtonCount; ++i) {
        const layout::Rect r = layout::ButtonRect(i);
        HWND button = buttons_[static_cast<std::size_t>(i)];
        // The size is the distance between two mapped edges, not a scaled width, so rectangles
        // that touch in logical pixels still touch on the device.
        MoveWindow(button, DeviceEdge(r.x), DeviceEdge(r.y), DeviceEdge(r.x + r.width) - DeviceEdge(r.x),
                   DeviceEdge(r.y + r.height) - DeviceEdge(r.y), FALSE);
        // The font stays the property of GameFonts; the button only borrows it.
        HFONT font = fonts_->Get(DeviceEdge(layout::PointsToPixels(layout::ButtonPoints(i))), true);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    InvalidateRect(window_, nullptr, FALSE);
}

void WinPlatform::ResizeClientArea() {
    // The frame as it is now around the client area the game needs. A frame that
    // changes with the size (or is redrawn for a new DPI) is measured once more.
    const int width = DeviceEdge(layout::kClientWidth);
    const int height = DeviceEdge(layout::kClientHeight);
    for (int pass = 0; pass < 2; ++pass) {
        RECT outer{}, client{};
        GetWindowRect(window_, &outer);
        GetClientRect(window_, &client);
        // The first pass never stops here, so the outer size is set even when the client area
        // already fits.
        if (pass > 0 && client.right == width && client.bottom == height) return;
        // A client rectangle starts at 0, so its right and bottom are its size. An outer width of
        // 816 around a client width of 800 means a frame of 16, and 1000 wanted gives 1016. The
        // fields are set before SetWindowPos because Windows may ask for them through
        // WM_GETMINMAXINFO during that call.
        outerWidth_ = outer.right - outer.left - client.right + width;
        outerHeight_ = outer.bottom - outer.top - client.bottom + height;
        SetWindowPos(window_, nullptr, 0, 0, outerWidth_, outerHeight_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void WinPlatform::SetEventSink(EventSink* sink) { calls_.SetSink(sink); }

// A message handled here returns its own answer; what breaks out of the switch goes on to
// DefWindowProcW.
std::intptr_t WinPlatform::OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int index = static_cast<int>(LOWORD(wParam)) - kFirstButtonId;
        // Ids below kFirstButtonId give a negative index and are left to Windows, as are
        // notifications other than a click.
        if (HIWORD(wParam) == BN_CLICKED && index >= 0 && index < layout::kButtonCount) {
            calls_.Run([index](EventSink& sink) { sink.OnButtonClick(index); });
            return 0;
        }
        break;
    }
    case WM_CLOSE:
        // The game ends by returning from its own code, never by losing its window:
        // a close is a question to the game, and without a game the window just hides.
        if (calls_.Sink() != nullptr) {
            // The sink's answer is not used: the window stays either way.
            calls_.Run([](EventSink& sink) { sink.OnCloseRequest(0); });
        } else {
            ::ShowWindow(window_, SW_HIDE);
        }
        return 0;
    case WM_QUERYENDSESSION: {
        // Stays false unless the sink says otherwise, so by default the session may end. FALSE as
        // the message's result is what holds it back.
        bool refused = false;
        calls_.Run([&refused](EventSink& sink) { refused = sink.OnCloseRequest(kUnloadForSession); });
        return refused ? FALSE : TRUE;
    }
    case WM_TIMER:
        if (wParam == kBgmTimerId) {
            calls_.Run([](EventSink& sink) { sink.OnBgmTimerTick(); });
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Nonzero tells Windows that the background is done, so nothing is filled in before Paint
        // and the window does not flicker.
        return 1;  // the back buffer covers the whole client area
    case WM_PAINT:
        Paint();
        return 0;
    case WM_GETMINMAXINFO: {
        // The client area keeps its size even where the window does not fit the screen.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // Windows limits a window to about the size of the screen by default. The limit is only
        // ever raised, to the outer size ResizeClientArea worked out.
        limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, outerWidth_);
        limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, outerHeight_);
        return 0;
    }
    case WM_CTLCOLORBTN:
        // Windows fills the ground behind a button with this brush, so its edges match the
        // window's background. The brush stays ours to delete.
        return reinterpret_cast<std::intptr_t>(background_);
    case WM_DPICHANGED: {
        ApplyDpi(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        // Only the place is taken from the suggested rectangle: ApplyDpi has already set the size
        // from the layout.
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void WinPlatform::Paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    const RECT& area = paint.rcPaint;
    // Only the damaged rectangle is copied. Drawing every label afterwards does no harm, as the DC
    // from BeginPaint is clipped to the damaged region, and text outside it is not laid on itself
    // a second time.
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, surfaces_->Dc(Surface::Window),
           area.left, area.top, SRCCOPY);
    // The labels have no background of their own: their text lies on the back buffer,
    // laid out at ratio 1 as the canvas text is and drawn at the device's size.
    const int points = layout::PointsToPixels(layout::kLabelPoints);
    const double ratio = surfaces_->Ratio();
    const HGDIOBJ before = SelectObject(dc, fonts_->Get(DeviceEdge(points), true));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        const std::wstring& text = labels_[i];
        if (text.empty()) continue;
        const layout::Rect& r = kLabels[i].rect;
        // Measured at the logical size, so the line is placed in logical pixels and mapped to the
        // device only when drawn.
        const LineLayout line = fonts_->Measure(surfaces_->Dc(Surface::Window), text, points, true);
        int x = r.x;
        if (kLabels[i].align == Align::Right) x = r.x + r.width - line.Width();
        if (kLabels[i].align == Align::Centre) x = r.x + (r.width - line.Width()) / 2;
        const int baseline = r.y + (r.height - line.height) / 2 + line.ascent;
        const RECT box{DeviceEdge(r.x), DeviceEdge(r.y), DeviceEdge(r.x + r.width), DeviceEdge(r.y + r.height)};
        const std::vector<int> advances = DeviceAdvances(line, x, ratio);
        // The advances replace the font's own at the device size, whose rounding would let the
        // line drift from its logical width.
        ExtTextOutW(dc, DeviceEdge(x), DeviceEdge(baseline), ETO_CLIPPED, &box, text.c_str(),
                    static_cast<UINT>(text.size()), advances.data());
    }
    // The DC must not go back with a font of GameFonts still selected.
    SelectObject(dc, before);
    EndPaint(window_, &paint);
}

// ---- Window and widgets ----

void WinPlatform::SetCaption(const std::u32string& caption) {
    SetWindowTextW(window_, WideFromUtf32(caption).c_str());
}

void WinPlatform::ShowWindow() {
    // Centred in the work area of the monitor it opens on.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT outer{};
    GetWindowRect(window_, &outer);
    // Without the monitor's data the window simply shows where it is.
    if (GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const RECT& work = monitor.rcWork;
        const int width = outer.right - outer.left;
        const int height = outer.bottom - outer.top;
        SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    ::ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    // Paints now, without waiting for the game's next turn at the message pump.
    UpdateWindow(window_);
}

void WinPlatform::SetLabelText(Label label, const std::u32string& text) {
    const auto i = static_cast<std::size_t>(label);
    std::wstring wide = WideFromUtf32(text);
    // Setting the same text again costs no repaint.
    if (wide == labels_[i]) return;
    labels_[i] = std::move(wide);
    const layout::Rect& r = kLabels[i].rect;
    const RECT box{DeviceEdge(r.x), DeviceEdge(r.y), DeviceEdge(r.x + r.width), DeviceEdge(r.y + r.height)};
    // Paint copies the back buffer over this box first, which wipes the old text, then draws the
    // new one.
    InvalidateRect(window_, &box, FALSE);
}

// Null for an index out of range, which the button setters then ignore.
HWND__* WinPlatform::ButtonHandle(int index) const {
    if (index < 0 || index >= layout::kButtonCount) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void WinPlatform::SetButtonCaption(int index, const std::u32string& caption) {
    if (HWND button = ButtonHandle(index)) SetWindowTextW(button, WideFromUtf32(caption).c_str());
}

void WinPlatform::SetButtonShown(int index, bool visible, bool enabled) {
    if (HWND button = ButtonHandle(index)) {
        // Enabled or disabled before it is shown, so the button does not appear in its old state.
        // SW_SHOWNA shows it without activating it.
        EnableWindow(button, enabled ? TRUE : FALSE);
        ::ShowWindow(button, visible ? SW_SHOWNA : SW_HIDE);
        buttonShown_[static_cast<std::size_t>(index)] = visible;
    }
}

bool WinPlatform::ButtonVisible(int index) const {
    // As last set, whether or not the window itself is on screen yet.
    return ButtonHandle(index) != nullptr && buttonShown_[static_cast<std::size_t>(index)];
}

bool WinPlatform::FaceLoaded() const { return fonts_->HasFace(); }

// ---- Drawing ----

void WinPlatform::FillBox(Surface surface, int x1, int y1, int x2, int y2, Colour colour) {
    surfaces_->FillBox(surface, x1, y1, x2, y2, colour);
}

void WinPlatform::DrawText(Surface surface, int x, int y, const std::u32string& text, const Font& font,
                           Colour colour) {
    surfaces_->DrawText(surface, x, y, text, font, colour);
}

void WinPlatform::CopyBlock(Surface source, int sourceX, int sourceY, int width, int height, Surface destination,
                            int destinationX, int destinationY) {
    surfaces_->CopyBlock(source, sourceX, sourceY, width, height, destination, destinationX, destinationY);
}

void WinPlatform::ResizeSurface(Surface surface, int width, int height) {
    surfaces_->ResizeSurface(surface, width, height);
}

bool WinPlatform::LoadPicture(const std::string& path) { return surfaces_->LoadPicture(path); }

void WinPlatform::RepaintWindow() {
    // A hidden window needs nothing: ShowWindow paints it when it comes up.
    if (!IsWindowVisible(window_)) return;
    InvalidateRect(window_, nullptr, FALSE);
    // Sends WM_PAINT before returning, so the drawing is seen even if the game pumps no messages
    // for a while.
    UpdateWindow(window_);
}

// ---- Clock and event pump ----

std::uint32_t WinPlatform::TickCount() { return timeGetTime(); }

std::uint64_t WinPlatform::ClockSeed() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

std::string WinPlatform::ProgramFolder() { return folders_.data; }

// Looks at a message before it is dispatched; true means it is used up. Enter presses the button
// that has the focus, or else the default button, and goes its usual way when neither can be
// pressed.
bool WinPlatform::PreviewKey(HWND__* target, unsigned message, std::uintptr_t key, std::intptr_t flags) {
    if (target != window_ && !IsChild(window_, target)) return false;
    if (message == WM_KEYDOWN && key == VK_RETURN) {
        // Held down, Enter would answer again and again: only the first press counts.
        if ((flags & (1 << 30)) != 0) return true;
        int pressed = -1;
        auto pressable = [this](int i) {
            // Both are asked, since a hidden button can still be enabled.
            return buttonShown_[static_cast<std::size_t>(i)] && IsWindowEnabled(buttons_[static_cast<std::size_t>(i)]);
        };
        for (int i = 0; i < layout::kButtonCount; ++i) {
            if (buttons_[static_cast<std::size_t>(i)] == target && pressable(i)) pressed = i;
        }
        if (pressed < 0 && pressable(layout::kDefaultButton)) pressed = layout::kDefaultButton;
        if (pressed < 0) return false;
        calls_.Run([pressed](EventSink& sink) { sink.OnButtonClick(pressed); });
        return true;
    }
    return false;
}

// Empties the thread's queue without waiting. The sink's handlers run inside this loop, from
// PreviewKey or from the window procedure under DispatchMessageW.
void WinPlatform::DispatchPending() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (PreviewKey(message.hwnd, message.message, message.wParam, message.lParam)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A timeout of 0 only handles what is already queued, one above 0 is the longest wait, and a
// negative one waits without limit.
void WinPlatform::WaitForEvents(std::int32_t timeoutMs) {
    // Returns as soon as one of the game's handlers has run (click, close, key, BGM
    // tick) or the time is up; other traffic (paints, mouse moves) is dispatched
    // without waking the game. Blocks in the window system, never spins.
    const std::uint64_t before = calls_.Count();
    DispatchPending();
    if (calls_.Count() == before && timeoutMs != 0) {
        using clock = std::chrono::steady_clock;
        // Fixed once, so traffic that wakes the loop does not lengthen the wait. Not used when the
        // timeout is negative.
        const clock::time_point deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
        while (calls_.Count() == before) {
            DWORD wait = INFINITE;
            if (timeoutMs > 0) {
                // Rounded up: with 0.3 ms left it waits 1 ms, where rounding down would give 0 and
                // return too early.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
                if (left <= 0) break;
                wait = static_cast<DWORD>(left);
            }
            // MWMO_INPUTAVAILABLE makes it return also for input that was seen earlier but is
            // still queued; without it such input could lie there until something new arrives.
            MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            DispatchPending();
        }
    }
    // Left until the pump is done, so that nothing is thrown through the Windows calls that
    // dispatch messages.
    calls_.RethrowPending();
}

void WinPlatform::SetBgmTimerEnabled(bool enabled) {
    if (!enabled) {
        if (bgmTimer_) KillTimer(window_, kBgmTimerId);
        bgmTimer_ = false;
    } else if (!bgmTimer_) {
        // Set only when not yet running, since setting the same id again would restart its 1000
        // ms. If Windows gives no timer, bgmTimer_ stays false and the next call tries again.
        bgmTimer_ = SetTimer(window_, kBgmTimerId, 1000, nullptr) != 0;
    }
}

bool WinPlatform::BgmTimerEnabled() const { return bgmTimer_; }

bool WinPlatform::AskYesNo(const std::u32string& text, const std::u32string& title) {
    const bool yes = AskExitQuestion(window_, WideFromUtf32(text), WideFromUtf32(title), kGameFontFace);
    // What a handler left pending while the question was open comes up here, before the answer is
    // returned.
    calls_.RethrowPending();
    return yes;
}

// ---- Sound ----

void WinPlatform::PlayWave(const std::string& path, int mode) { sound_->PlayWave(path, mode); }

std::uint32_t WinPlatform::SendSequencerCommand(const SequencerCommand& command, std::string& reply,
                                                std::size_t replyLength) {
    return sound_->SendSequencerCommand(command, reply, replyLength);
}

}  // namespace platform
