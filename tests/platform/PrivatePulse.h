// A PulseAudio server of the test's own (scripts/private-pulse.sh: a null sink on a
// socket in a temporary folder), never the machine's. The test process's libpulse
// is pointed at it; the test stops, kills and starts it again at will.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform_test {

class PrivatePulse {
public:
    PrivatePulse() {
        char folder[] = "/tmp/zentrova-pulse.XXXXXX";
        folder_ = mkdtemp(folder);
        setenv("PULSE_SERVER", ("unix:" + folder_ + "/native").c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", (folder_ + "/client.conf").c_str(), 1);
    }
    ~PrivatePulse() {
        Script("stop");
        std::filesystem::remove_all(folder_);
    }
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    // Starts the server (again) and returns once it answers.
    bool Start() { return Script("start"); }
    void Stop() { Signal(SIGSTOP); }
    void Continue() { Signal(SIGCONT); }
    void Kill() {
        Signal(SIGCONT);
        Signal(SIGKILL);
    }
    // What `pactl` says to the server (its standard output).
    std::string Pactl(const std::string& arguments) const {
        const std::string command = "env PULSE_SERVER=unix:" + folder_ + "/native pactl " + arguments + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
            pclose(pipe);
        }
        return out;
    }
    const std::string& Folder() const { return folder_; }

private:
    bool Script(const char* what) const {
        const std::string command = std::string(ZENTROVA_PRIVATE_PULSE) + " " + what + " " + folder_;
        return std::system(command.c_str()) == 0;
    }
    void Signal(int signal) const {
        std::ifstream pidFile(folder_ + "/pid");
        pid_t pid = 0;
        if (pidFile >> pid && pid > 0) kill(pid, signal);
    }

    std::string folder_;
};

// A socket that takes connections and never says a word: a sound server that has
// hung before it could answer. Clients are pointed at it while it lives.
class SilentSocket {
public:
    SilentSocket() {
        char folder[] = "/tmp/zentrova-silent.XXXXXX";
        folder_ = mkdtemp(folder);
        const std::string path = folder_ + "/native";
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        // The kernel completes connections into the backlog: no accept is needed.
        listening_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(socket_, 16) == 0;
        setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
    }
    ~SilentSocket() {
        close(socket_);
        std::filesystem::remove_all(folder_);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    bool Listening() const { return listening_; }

private:
    std::string folder_;
    int socket_ = -1;
    bool listening_ = false;
};

}  // namespace platform_test
