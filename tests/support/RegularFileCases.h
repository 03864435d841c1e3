// What the regular-file tests of every system share: the names of the problems in
// their messages, and one case of a path read and checked against what it should give.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/RegularFile.h"

namespace platform {
inline void PrintTo(FileProblem problem, std::ostream* out) {
    static const char* const names[] = {"None", "Missing", "NotRegular", "TooLarge", "Unreadable"};
    *out << names[static_cast<int>(problem)];
}
}  // namespace platform

namespace file_test {

struct ReadCase {
    const char* name;
    std::string path;
    std::uintmax_t cap;
    platform::FileProblem problem;
    const char* bytes;  // what is read, or nullptr for nothing
};

// The reader gives the bytes or the problem within two seconds (a FIFO, a pipe or a
// device must not block it), and the check, which does not read, the same problem.
inline void ExpectRead(const ReadCase& c) {
    SCOPED_TRACE(c.name);
    const auto started = std::chrono::steady_clock::now();
    platform::FileProblem problem = platform::FileProblem::Unreadable;
    const auto bytes = platform::ReadRegularFile(c.path, c.cap, &problem);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(problem, c.problem) << c.path;
    ASSERT_EQ(bytes.has_value(), c.bytes != nullptr);
    if (bytes) {
        EXPECT_EQ(*bytes, c.bytes);
    }
    EXPECT_EQ(platform::CheckRegularFile(c.path, c.cap), c.problem) << c.path;
}

}  // namespace file_test
