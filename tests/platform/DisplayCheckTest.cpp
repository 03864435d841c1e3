// The check before Qt starts, against live servers: an Xvfb with one screen and a
// headless weston, each also stopped (SIGSTOP) so that it accepts connections but never
// answers, beside names that no server answers. Which plugin it hands Qt, or the one
// line the game prints instead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wayland-client.h>

#include "platform/WaitFor.h"
#include "platform/qt/DisplayCheck.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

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

// A display server started for the test, ended (and resumed first, if stopped) with it.
class Server {
public:
    Server(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment) {
        std::vector<std::string> environment = extraEnvironment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string inherited = *entry;
            const std::string name = inherited.substr(0, inherited.find('=') + 1);
            bool overridden = false;
            for (const auto& extra : extraEnvironment) overridden = overridden || extra.rfind(name, 0) == 0;
            if (!overridden) environment.push_back(inherited);
        }
        std::vector<char*> argv, envp;
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~Server() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool Alive() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void Freeze() const { ::kill(pid_, SIGSTOP); }
    void Thaw() const { ::kill(pid_, SIGCONT); }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Polls until ready() or the server has died; a loaded machine may take seconds.
bool WaitUntilReady(const Server& server, const std::function<bool()>& ready) {
    return platform_test::WaitFor([&] { return !server.Alive() || ready(); }) && server.Alive();
}

// The process that holds X display n by its lock file, or 0.
pid_t LockHolder(int n) {
    std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
    long pid = 0;
    lock >> pid;
    return static_cast<pid_t>(pid);
}

bool SocketTaken(int n) {
    return fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock");
}

// The X displays this test may use: ZENTROVA_X_DISPLAYS ("first last"), else 140 to 180.
std::pair<int, int> DisplayRange() {
    int first = 140, last = 180;
    if (const char* range = std::getenv("ZENTROVA_X_DISPLAYS")) std::istringstream(range) >> first >> last;
    return {first, last};
}

// One Xvfb and one weston for the whole suite.
class DisplayCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto [first, last] = DisplayRange();
        for (int n = first; n <= last && x_ == nullptr; ++n) {
            if (SocketTaken(n)) continue;
            // Another test may start its Xvfb on the same number at the same moment: the
            // display is ours only once our server holds its lock file (the other ends).
            // Without -noreset the server resets whenever its last client hangs up, and
            // refuses the check's next connection while it does.
            auto server = std::make_unique<Server>(
                std::vector<std::string>{"Xvfb", ":" + std::to_string(n), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                                         "-noreset"},
                std::vector<std::string>{});
            const Server& started = *server;
            if (WaitUntilReady(started, [n, &started] {
                    return LockHolder(n) == started.Pid() && platform::XServerAnswers(":" + std::to_string(n));
                })) {
                x_ = std::move(server);
                liveX_ = ":" + std::to_string(n);
            }
        }
        runtime_ = fs::temp_directory_path() / ("zentrova-display-check-" + std::to_string(::getpid()));
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        liveWayland_ = (runtime_ / "live").string();
        deadWayland_ = (runtime_ / "nobody").string();
        auto compositor = std::make_unique<Server>(
            std::vector<std::string>{"weston", "--backend=headless-backend.so", "--socket=live", "--no-config",
                                     "--idle-time=0"},
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.string()});
        if (WaitUntilReady(*compositor, [] { return platform::WaylandAnswers(liveWayland_); })) wayland_ = std::move(compositor);
        deadX_ = ":" + std::to_string(DeadDisplayNumber());
    }
    static void TearDownTestSuite() {
        x_.reset();
        wayland_.reset();
        std::error_code ignored;
        fs::remove_all(runtime_, ignored);
    }
    void SetUp() override {
        ASSERT_NE(x_, nullptr) << "no Xvfb started (package xvfb; displays " << DisplayRange().first << " to "
                               << DisplayRange().second << ")";
        ASSERT_NE(wayland_, nullptr) << "no headless weston started (package weston)";
    }

    // An X display number with no server: no socket file, and nobody starts one this high.
    static int DeadDisplayNumber() {
        int n = 7000;
        while (SocketTaken(n)) ++n;
        return n;
    }

    static inline std::unique_ptr<Server> x_, wayland_;
    static inline std::string liveX_, deadX_, liveWayland_, deadWayland_;
    static inline fs::path runtime_;
};

struct Settings {
    std::optional<std::string> platform, display, wayland, session;
};

platform::DisplayChoice ChooseWith(const Settings& settings,
                                   const std::optional<fs::path>& plugins = std::nullopt) {
    const ScopedVariable platform("QT_QPA_PLATFORM", settings.platform);
    const ScopedVariable display("DISPLAY", settings.display);
    const ScopedVariable wayland("WAYLAND_DISPLAY", settings.wayland);
    const ScopedVariable session("XDG_SESSION_TYPE", settings.session);
    const ScopedVariable socket("WAYLAND_SOCKET", std::nullopt);
    return plugins ? platform::ChooseDisplay(*plugins) : platform::ChooseDisplay();
}

TEST_F(DisplayCheckTest, HandsQtTheDisplayThatAnswersOrSaysWhyNone) {
    const std::optional<std::string> none;
    const std::string unset = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
    const std::string x = liveX_, deadX = deadX_, wl = liveWayland_, deadWl = deadWayland_;
    const struct {
        const char* name;
        Settings settings;
        std::string plugin, problem;
    } cases[] = {
        {"nothing set", {none, none, none, none}, "", unset},
        {"all empty", {"", "", "", ""}, "", unset},
        {"X11 asked for, nothing set", {"xcb", none, none, none}, "", unset},
        {"a live X display", {none, x, none, none}, "xcb", ""},
        {"its screen 0 by number", {none, x + ".0", none, none}, "xcb", ""},
        {"a screen it lacks", {none, x + ".1", none, none}, "", "cannot open the X display " + x + ".1"},
        {"a dead X display", {none, deadX, none, none}, "", "cannot open the X display " + deadX},
        {"not a display name", {none, "no:such:display", none, none}, "", "cannot open the X display no:such:display"},
        {"Wayland only", {none, none, wl, none}, "wayland", ""},
        {"a GNOME-like session", {none, x, wl, "wayland"}, "wayland", ""},
        {"Wayland beside a dead X display", {none, deadX, wl, none}, "wayland", ""},
        {"a dead Wayland socket only", {none, none, deadWl, none}, "", "cannot open the Wayland display " + deadWl},
        {"a dead Wayland socket, X answers", {none, x, deadWl, "wayland"}, "xcb", ""},
        {"both dead: the first Qt would try", {none, deadX, deadWl, none}, "", "cannot open the Wayland display " + deadWl},
        {"a Wayland session without its socket", {none, x, none, "wayland"}, "xcb", ""},
        {"an X11 session", {none, x, none, "x11"}, "xcb", ""},
        {"X11 asked for beside Wayland", {"xcb", x, wl, "wayland"}, "xcb", ""},
        {"X11 asked for, only Wayland there", {"xcb", none, wl, none}, "", "no display found (DISPLAY is unset)"},
        {"Wayland asked for, only X there", {"wayland", x, none, none}, "", "no display found (WAYLAND_DISPLAY is unset)"},
        {"Wayland asked for, dead", {"wayland", x, deadWl, none}, "", "cannot open the Wayland display " + deadWl},
        {"a list, its first dead", {"wayland;xcb", x, deadWl, none}, "xcb", ""},
        {"a list, its first unset and the other dead", {"wayland;xcb", deadX, none, none}, "",
         "cannot open the X display " + deadX},
        {"a list, its first unset and the other dead Wayland", {"xcb;wayland", none, deadWl, none}, "",
         "cannot open the Wayland display " + deadWl},
        {"a Wayland session with only a dead X display", {none, deadX, none, "wayland"}, "",
         "cannot open the X display " + deadX},
        {"no display needed", {"offscreen", deadX, none, none}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::DisplayChoice choice = ChooseWith(c.settings);
        EXPECT_EQ(choice.plugin, c.plugin);
        EXPECT_EQ(choice.problem, c.problem);
    }
}

TEST_F(DisplayCheckTest, WithoutQtsWaylandPluginFallsBackToX11OrNamesThePackage) {
    const fs::path noPlugins = runtime_ / "no-plugins";
    fs::create_directories(noPlugins);
    const std::string wl = liveWayland_;
    const platform::DisplayChoice alone = ChooseWith({std::nullopt, std::nullopt, wl, std::nullopt}, noPlugins);
    EXPECT_EQ(alone.plugin, "");
    EXPECT_EQ(alone.problem, "cannot use the Wayland display " + wl +
                                 " without Qt's Wayland plugin (Debian package qt6-wayland)");
    const platform::DisplayChoice withX = ChooseWith({std::nullopt, liveX_, wl, "wayland"}, noPlugins);
    EXPECT_EQ(withX.plugin, "xcb");
    EXPECT_EQ(withX.problem, "");
}

// What the game itself does with the choice: Qt is pointed at the display that
// answered, or the game says its one line and Qt is left as it was.
TEST_F(DisplayCheckTest, QtIsPointedAtTheDisplayThatAnswered) {
    const std::optional<std::string> none;
    const std::string x = liveX_, deadX = deadX_, wl = liveWayland_, deadWl = deadWayland_;
    const struct {
        const char* name;
        Settings settings;
        bool answered;
        std::optional<std::string> platform;  // QT_QPA_PLATFORM afterwards
        std::string said;
    } cases[] = {
        {"Wayland", {none, x, wl, none}, true, "wayland", ""},
        {"X beside a dead Wayland", {none, x, deadWl, none}, true, "xcb", ""},
        {"the second of a list", {"wayland;xcb", x, deadWl, none}, true, "xcb", ""},
        {"no display needed", {"offscreen", deadX, none, none}, true, "offscreen", ""},
        {"none answers", {none, deadX, none, none}, false, none, "zentrova: cannot open the X display " + deadX + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable platform("QT_QPA_PLATFORM", c.settings.platform);
        const ScopedVariable display("DISPLAY", c.settings.display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.settings.wayland);
        const ScopedVariable session("XDG_SESSION_TYPE", c.settings.session);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::PointQtAtAnsweringDisplay("zentrova"), c.answered);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        const char* pointed = std::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(pointed != nullptr ? std::optional<std::string>(pointed) : std::nullopt, c.platform);
    }
}

// A compositor that starts the game may hand it a connected socket (WAYLAND_SOCKET):
// the check leaves it to Qt, whole, for a connection can be taken only once.
TEST_F(DisplayCheckTest, AHandedDownWaylandSocketIsLeftForQt) {
    wl_display* handed = wl_display_connect(liveWayland_.c_str());
    ASSERT_NE(handed, nullptr);
    const int fd = ::dup(wl_display_get_fd(handed));
    ASSERT_GE(fd, 0);
    const ScopedVariable socket("WAYLAND_SOCKET", std::to_string(fd));
    const ScopedVariable platform("QT_QPA_PLATFORM", std::nullopt);
    const ScopedVariable display("DISPLAY", std::nullopt);
    const ScopedVariable wayland("WAYLAND_DISPLAY", liveWayland_);
    EXPECT_EQ(platform::ChooseDisplay().plugin, "wayland");
    EXPECT_STREQ(std::getenv("WAYLAND_SOCKET"), std::to_string(fd).c_str());
    EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "the handed-down socket was closed";
    wl_display_disconnect(handed);
    ::close(fd);
}

// A server that accepts the connection and never answers: the check gives up at its
// deadline with one line, or takes the other display when that one answers.
TEST_F(DisplayCheckTest, GivesUpOnAServerThatNeverAnswers) {
    const std::string x = liveX_, wl = liveWayland_;
    const struct {
        const char* name;
        Server* frozen;
        Settings settings;
        std::string plugin, problem;
    } cases[] = {
        {"X frozen", x_.get(), {std::nullopt, x, std::nullopt, std::nullopt}, "", "the X display " + x + " does not answer"},
        {"Wayland frozen", wayland_.get(), {std::nullopt, std::nullopt, wl, std::nullopt}, "",
         "the Wayland display " + wl + " does not answer"},
        {"Wayland frozen, X answers", wayland_.get(), {std::nullopt, x, wl, "wayland"}, "xcb", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.frozen->Freeze();
        const auto started = steady_clock::now();
        const platform::DisplayChoice choice = ChooseWith(c.settings);
        const auto waited = steady_clock::now() - started;
        c.frozen->Thaw();
        EXPECT_EQ(choice.plugin, c.plugin);
        EXPECT_EQ(choice.problem, c.problem);
        // It did wait for the answer: a frozen server is not mistaken for a dead one.
        EXPECT_GE(waited, platform::kDisplayAnswerDeadline);
    }
    // Thawed, both answer again at once.
    EXPECT_EQ(ChooseWith({std::nullopt, x, wl, "wayland"}).plugin, "wayland");
}

}  // namespace
