// Reading the game's files only when they are regular files under their cap.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/RegularFile.h"

namespace {

using platform::CheckRegularFile;
using platform::FileProblem;
using platform::ReadRegularFile;

class RegularFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return folder_.filePath(QLatin1String(name)).toStdString(); }
    std::string Write(const char* name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    QTemporaryDir folder_;
};

TEST_F(RegularFileTest, OnlyARegularFileUnderItsCapIsRead) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = Path("zero");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const std::string folder = Path("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string unreadable = Write("locked", "abc");
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    const bool root = geteuid() == 0;  // root reads it all the same

    const struct {
        const char* name;
        std::string path;
        std::uintmax_t cap;
        FileProblem problem;
        const char* bytes;
    } cases[] = {
        {"a small file", Write("small", "hello"), 5, FileProblem::None, "hello"},
        {"an empty file", Write("empty", ""), 5, FileProblem::None, ""},
        {"one byte over the cap", Write("big", "hello!"), 5, FileProblem::TooLarge, nullptr},
        {"a FIFO without a writer", fifo, 1000, FileProblem::NotRegular, nullptr},
        {"a link to /dev/zero", zero, 1000, FileProblem::NotRegular, nullptr},
        {"a folder", folder, 1000, FileProblem::NotRegular, nullptr},
        {"a missing file", Path("none"), 1000, FileProblem::Missing, nullptr},
        {"under a missing folder", Path("none/inside"), 1000, FileProblem::Missing, nullptr},
        {"a file nobody may read", unreadable, 1000, root ? FileProblem::None : FileProblem::Unreadable,
         root ? "abc" : nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        FileProblem problem = FileProblem::Unreadable;
        const auto bytes = ReadRegularFile(c.path, c.cap, &problem);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_EQ(problem, c.problem);
        ASSERT_EQ(bytes.has_value(), c.bytes != nullptr);
        if (bytes) {
            EXPECT_EQ(*bytes, c.bytes);
        }
        // The check that does not read agrees, except that it cannot know about read
        // permission.
        if (c.path != unreadable) {
            EXPECT_EQ(CheckRegularFile(c.path, c.cap), c.problem);
        }
    }
}

TEST_F(RegularFileTest, ALinkToARegularFileIsThatFile) {
    const std::string target = Write("target", "data");
    const std::string link = Path("link");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(ReadRegularFile(link, 4).value_or("none"), "data");
    EXPECT_EQ(CheckRegularFile(link, 3), FileProblem::TooLarge);
}

}  // namespace
