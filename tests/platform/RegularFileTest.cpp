// Reading the game's files only when they are regular files under their cap, and
// telling a file that is not there from one the game cannot get at.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FileFixtures.h"
#include "WaitFor.h"
#include "platform/MidiBytes.h"
#include "platform/RegularFile.h"
#include "platform/audio/FluidMusic.h"
#include "platform/audio/OutputMixer.h"
#include "platform/qt/GameFont.h"
#include "support/RegularFileCases.h"

namespace {

using platform::CheckRegularFile;
using platform::FileProblem;
using platform::ReadRegularFile;

// The shared file fixtures, taking names and contents as strings.
class RegularFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return files_.Path(name.c_str()); }
    std::string Write(const char* name, const std::string& bytes) {
        return files_.Write(name, bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string Link(const char* name, const std::string& target) { return files_.Link(name, target.c_str()); }
    std::string Fifo(const char* name) { return files_.Fifo(name); }

private:
    FileFixtures files_;
};

// Root reads and enters anything whatever its mode bits say. For as long as this
// lives, the calling thread does without that override (capabilities are per
// thread), so mode 0 forbids it as it forbids any other user.
class PermissionBitsApply {
public:
    PermissionBitsApply() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        applied_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBitsApply() {
        if (applied_) syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsApply(const PermissionBitsApply&) = delete;
    PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;
    bool Applied() const { return applied_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool applied_ = false;
};

TEST_F(RegularFileTest, OnlyARegularFileUnderItsCapIsRead) {
    const std::string fifo = Fifo("fifo");
    const std::string zero = Link("zero", "/dev/zero");
    const std::string folder = Path("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);

    const file_test::ReadCase cases[] = {
        {"a small file", Write("small", "hello"), 5, FileProblem::None, "hello"},
        {"an empty file", Write("empty", ""), 5, FileProblem::None, ""},
        {"one byte over the cap", Write("big", "hello!"), 5, FileProblem::TooLarge, nullptr},
        {"a FIFO without a writer", fifo, 1000, FileProblem::NotRegular, nullptr},
        {"a link to /dev/zero", zero, 1000, FileProblem::NotRegular, nullptr},
        {"a folder", folder, 1000, FileProblem::NotRegular, nullptr},
        {"a missing file", Path("none"), 1000, FileProblem::Missing, nullptr},
        {"under a missing folder", Path("none/inside"), 1000, FileProblem::Missing, nullptr},
    };
    for (const auto& c : cases) file_test::ExpectRead(c);
}

// A buffer for ReadRegularFileAs whose first resize, made once the file is open and
// measured, changes the file on disk to its `then` bytes, as another program writing
// it at that moment would.
struct ChangingBuffer {
    static inline std::string path;
    static inline std::string then;
    std::string bytes;
    bool changed = false;

    void resize(std::size_t size) {
        if (!changed) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << then;
            changed = true;
        }
        bytes.resize(size);
    }
    char* data() { return bytes.data(); }
    std::size_t size() const { return bytes.size(); }
};

TEST_F(RegularFileTest, AFileChangedWhileItIsReadGivesWhatItHoldsUpToItsFirstSize) {
    const struct {
        const char* name;
        std::string then;
        std::string expected;
    } cases[] = {
        {"shrunk to nothing", "", ""},
        {"shrunk", "abc", "abc"},
        {"the same", "0123456789", "0123456789"},
        {"grown", "0123456789 and more", "0123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangingBuffer::path = Write("changing", "0123456789");
        ChangingBuffer::then = c.then;
        FileProblem problem = FileProblem::Unreadable;
        const auto read = platform::ReadRegularFileAs<ChangingBuffer>(ChangingBuffer::path, 100, &problem);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(problem, FileProblem::None);
        EXPECT_EQ(read->bytes, c.expected);  // no tail of zeros where bytes went
    }
}

TEST_F(RegularFileTest, ALinkToARegularFileIsThatFile) {
    const std::string target = Write("target", "data");
    const std::string link = Link("link", target);
    EXPECT_EQ(ReadRegularFile(link, 4).value_or("none"), "data");
    EXPECT_EQ(CheckRegularFile(link, 3), FileProblem::TooLarge);
}

// A path that leads nowhere is missing, like a file that was never there; one that
// leads to something the game cannot reach is unreadable.
TEST_F(RegularFileTest, EveryWayAPathFailsIsMissingOrUnreadable) {
    const std::string file = Write("file", "abc");
    Link("loop-a", Path("loop-b"));
    const std::string loop = Link("loop-b", Path("loop-a"));
    const std::string locked = Write("locked", "abc");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const std::string closed = Path("closed");
    ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
    const std::string inClosed = closed + "/inside";
    std::ofstream(inClosed) << "abc";
    ASSERT_EQ(chmod(closed.c_str(), 0), 0);
    std::string deep = Path("deeper") + "/";
    while (deep.size() <= 4096) deep += "deeper/";

    const struct {
        const char* name;
        std::string path;
        FileProblem read;   // by ReadRegularFile
        FileProblem check;  // by CheckRegularFile, which does not open the file
    } cases[] = {
        {"a dangling link", Link("dangling", Path("gone")), FileProblem::Missing, FileProblem::Missing},
        {"a path through a file (ENOTDIR)", file + "/inside", FileProblem::Missing, FileProblem::Missing},
        {"a link loop (ELOOP)", loop, FileProblem::Unreadable, FileProblem::Unreadable},
        {"a path through a link loop", loop + "/inside", FileProblem::Unreadable, FileProblem::Unreadable},
        {"a name of 256 bytes (ENAMETOOLONG)", Path(std::string(256, 'n')), FileProblem::Unreadable,
         FileProblem::Unreadable},
        {"a path over 4096 bytes (ENAMETOOLONG)", deep + "file", FileProblem::Unreadable, FileProblem::Unreadable},
        {"a file nobody may read (EACCES)", locked, FileProblem::Unreadable, FileProblem::None},
        {"a file in a folder nobody may enter (EACCES)", inClosed, FileProblem::Unreadable,
         FileProblem::Unreadable},
    };
    const PermissionBitsApply permissions;
    ASSERT_TRUE(permissions.Applied() || geteuid() != 0) << "root's permission override cannot be put aside";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileProblem problem = FileProblem::None;
        EXPECT_FALSE(ReadRegularFile(c.path, 1000, &problem).has_value());
        EXPECT_EQ(problem, c.read);
        EXPECT_EQ(CheckRegularFile(c.path, 1000), c.check);
    }
    chmod(closed.c_str(), 0700);  // for the temporary folder's removal
}

// Where the game looks for a file in more than one place, missing and unreadable
// are told apart in its one line: a missing font is not installed, a missing
// soundfont is looked for elsewhere; an unreadable one is named.
TEST_F(RegularFileTest, MissingAndUnreadableFilesGetTheirOwnLines) {
    const std::string file = Write("file", "abc");
    Link("loop-a", Path("loop-b"));
    const std::string loop = Link("loop-b", Path("loop-a"));
    const std::string fifo = Fifo("fifo");
    const std::string nowhere = Path("nowhere.sf2");
    const std::string notInstalled =
        "zentrova: the Japanese font IPAGothic is not installed (Debian package fonts-ipafont-gothic); texts show "
        "as empty boxes\n";
    const struct {
        const char* name;
        std::string path;
        bool missing;
    } cases[] = {
        {"a dangling link", Link("dangling", Path("gone")), true},
        {"a path through a file", file + "/inside", true},
        {"a link loop", loop, false},
        {"a name of 256 bytes", Path(std::string(256, 'n')), false},
        {"a FIFO without a writer", fifo, false},
    };
    const auto piece = platform_test::PieceOfQuarters(1);
    const std::string pieceBytes(piece.begin(), piece.end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::FindGameFontFamily({"DejaVu Sans"}, c.path, false), QStringLiteral("IPAGothic"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.missing ? notInstalled : "zentrova: cannot read font file: " + c.path + "\n");

        // The music thread looks at the first play; from then on every play is silent.
        platform::audio::OutputMixer mixer(4096);
        platform::audio::FluidMusic music(mixer, {c.path, nowhere});
        testing::internal::CaptureStderr();
        EXPECT_TRUE(platform_test::WaitFor(
            [&] { return !music.Play(pieceBytes, 0).has_value(); }));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  c.missing ? "zentrova: no General MIDI soundfont found (looked for " + c.path + ", " + nowhere +
                                  "), music is silent\n"
                            : "zentrova: cannot read the soundfont " + c.path + ", music is silent\n");
    }
}

}  // namespace
