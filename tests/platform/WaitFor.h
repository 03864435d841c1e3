// Waiting in tests for what another thread does: the condition is polled until it
// holds or a generous deadline passes, so a loaded machine only makes a test slower.
#pragma once

#include <chrono>
#include <thread>

namespace platform_test {

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::seconds patience = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace platform_test
