// The check before Qt starts: which settings leave Qt without a display, and the one
// line the game prints for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/qt/DisplayCheck.h"

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// An X display number with no server: no socket file, and nobody starts one this high.
std::string DeadDisplay() {
    for (int n = 7000;; ++n) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
    }
}

TEST(DisplayCheckTest, SaysInOneLineWhatQtWouldAbortOn) {
    const std::string dead = DeadDisplay();
    const std::string unset = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
    const std::optional<std::string> none;
    const struct {
        const char* name;
        std::optional<std::string> platform, display, wayland;
        std::string problem;
    } cases[] = {
        {"nothing set", none, none, none, unset},
        {"all empty", "", "", "", unset},
        {"X11 asked for, nothing set", "xcb", none, none, unset},
        {"a dead X display", none, dead, none, "cannot open the X display " + dead},
        {"a dead X display asked for by name", "xcb", dead, "wayland-0", "cannot open the X display " + dead},
        {"not a display name", none, "no:such:display", none, "cannot open the X display no:such:display"},
        {"Wayland may be chosen", none, dead, "wayland-0", ""},
        {"Wayland asked for, none there", "wayland", dead, none, unset},
        {"Wayland asked for and there", "wayland", none, "wayland-0", ""},
        {"no display needed", "offscreen", dead, none, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
        const ScopedVariable display("DISPLAY", c.display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(platform::DisplayProblem(), c.problem);
    }
}

}  // namespace
