// Geometry and fonts of the main window FrmMain: every control's place in the
// 480 x 405 client area. Plain data, shared by the real window and its tests.
#pragma once

namespace platform::layout {

struct Rect {
    int x, y, width, height;
};

inline constexpr int kClientWidth = 480;
inline constexpr int kClientHeight = 405;
inline constexpr int kOuterWidth = 486;   // asked for at start-up; the frame is the window manager's
inline constexpr int kOuterHeight = 430;
inline constexpr unsigned kBackground = 0xC0FFC0;  // 0x00BBGGRR, pale green

inline constexpr Rect kTitleLabel{4, 4, 257, 25};       // left-aligned, 18 pt
inline constexpr Rect kTimerLeftLabel{296, 4, 73, 25};  // right-aligned, 18 pt
inline constexpr Rect kTimerLabel{368, 4, 37, 25};      // centred, 18 pt
inline constexpr Rect kTimerRightLabel{404, 4, 73, 25}; // left-aligned, 18 pt
inline constexpr Rect kCanvas{8, 40, 464, 250};         // picQuestion, hidden
inline constexpr Rect kPicBack{248, 4, 40, 30};         // PicBack, hidden
inline constexpr int kCanvasUsedWidth = 460;
inline constexpr int kCanvasUsedHeight = 250;

inline constexpr int kButtonCount = 15;
inline constexpr int kDefaultButton = 4;  // Enter presses cmd(4)

inline constexpr Rect ButtonRect(int index) {
    return index < 10 ? Rect{4 + 48 * index, 304, 41, 41} : Rect{4 + 96 * (index - 10), 352, 89, 41};
}

inline constexpr int kLabelPoints = 18;
inline constexpr int ButtonPoints(int index) { return index < 10 ? 18 : 12; }

// Font sizes are points at 96 DPI, set as pixel sizes so the layout ignores the
// screen's DPI setting: 12 pt = 16 px, 18 pt = 24 px, 36 pt = 48 px.
inline constexpr int PointsToPixels(int points) { return (points * 4 + 1) / 3; }

}  // namespace platform::layout
