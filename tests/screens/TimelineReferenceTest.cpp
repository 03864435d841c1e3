// The comparator behind the timeline test, on a made-up run of two tiny screens and a
// reference written out by hand: a run that matches passes, and one that does not is
// told by the first entry that differs and how it differs.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/Timeline.h"
#include "support/TimelineFormat.h"
#include "support/TimelineReference.h"

namespace {

using fake::Timeline;
using fake::timeline_format::ReadLines;

// 4 x 3 of one colour, with a white mark so that no picture is flat.
QImage Picture(QRgb colour) {
    // The tests convert loaded pictures to this same format before comparing them, as a PNG may be
    // read back in another one.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(2, 1, qRgb(255, 255, 255));
    return image;
}
QImage Red() { return Picture(qRgb(255, 0, 0)); }
QImage Green() { return Picture(qRgb(0, 255, 0)); }

// Takes the picture by value: writing to it detaches the copy, so the caller's picture stays as it
// was and calls can be nested to change several pixels.
QImage WithPixel(QImage image, int x, int y, QRgb colour) {
    image.setPixel(x, y, colour);
    return image;
}

// Encodes in memory, so a kept picture is just bytes that a test can swap for others, even for
// bytes that are no picture.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A kept reference before it is written: the timeline's lines (none: no timeline
// file) and the pictures' bytes by file name.
struct Reference {
    // No value and an empty list are different cases: an empty list still writes a timeline.txt,
    // with nothing in it.
    std::optional<std::vector<std::string>> lines;
    std::map<std::string, QByteArray> files;
};

// Holds a run and a kept reference that match. A test spoils either one in memory, and Compare
// then writes the reference to disk and compares the two. Each test gets a fixture of its own, so
// neither the changes nor the folder carry over.
class TimelineReferenceTest : public testing::Test {
protected:
    TimelineReferenceTest() {
        run.Screen(0, Red());
        run.Add(0, "labels [] [||]");
        run.Add(120, "sound wav/wave04.wav once");
        run.Screen(500, Green());
        run.Screen(900, Red());  // a screen that comes back keeps its number
        run.Add(900, "music stop midifile");
        // Spelled out instead of taken from run.Lines(), so a change of the line format shows as a
        // difference too. The time is right-aligned in eight columns and followed by two blanks.
        kept.lines = {
            "       0  screen screen-000.png",
            "       0  labels [] [||]",
            "     120  sound wav/wave04.wav once",
            "     500  screen screen-001.png",
            "     900  screen screen-000.png",
            "     900  music stop midifile",
        };
        kept.files = {{"screen-000.png", Png(Red())}, {"screen-001.png", Png(Green())}};
    }

    // Checked here and not in the constructor because a fatal failure in SetUp keeps the test body
    // from running.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString ReferenceFolder() const { return folder.filePath(QStringLiteral("reference")); }
    QString FailedFolder() const { return folder.filePath(QStringLiteral("failed")); }
    // Only names the places. WriteKept creates the reference folder, and the tests look at whether
    // the failed folder exists.
    fake::TimelineFolders Folders() const {
        return {ReferenceFolder().toStdString(), FailedFolder().toStdString(),
                folder.filePath(QStringLiteral("screens.md")).toStdString()};
    }

    void WriteKept() const {
        // Without this a picture dropped from kept.files would still lie there from the comparison
        // before, and the cases about missing files would find it.
        QDir(ReferenceFolder()).removeRecursively();
        QDir().mkpath(ReferenceFolder());
        if (kept.lines) {
            QFile timeline(ReferenceFolder() + QStringLiteral("/timeline.txt"));
            // A failed assertion leaves only this function; Compare would go on with a
            // half-written reference, in a test already marked as failed.
            ASSERT_TRUE(timeline.open(QIODevice::WriteOnly));
            for (const std::string& line : *kept.lines) timeline.write(QByteArray::fromStdString(line + "\n"));
        }
        for (const auto& [name, bytes] : kept.files) {
            QFile file(ReferenceFolder() + "/" + QString::fromStdString(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }

    // Writes the reference anew on each call, so a test only has to change `kept` or `run` first.
    // No value means equal; otherwise the first line tells the difference and the rest where the
    // run's files are.
    std::optional<std::string> Compare() const {
        WriteKept();
        return fake::CompareWithReference(run, Folders());
    }

    // The first line of what a comparison says, or "(equal)".
    std::string FirstLineOfCompare() const {
        const auto difference = Compare();
        // For a text without a line break find gives npos, and substr then takes all of it.
        return difference ? difference->substr(0, difference->find('\n')) : "(equal)";
    }

    // Deleted with everything in it when the fixture goes.
    QTemporaryDir folder;
    Timeline run;
    Reference kept;
};

TEST_F(TimelineReferenceTest, RunsThatMatchTheirReferencePass) {
    EXPECT_EQ(Compare(), std::nullopt);
    EXPECT_FALSE(QDir(FailedFolder()).exists());

    // An empty timeline file is a reference of nothing, not a missing one.
    run = Timeline();
    // The list's type is spelled out so that `lines` holds an empty list; bare braces would leave
    // it without a value, which means no timeline file.
    kept = {std::vector<std::string>{}, {}};
    EXPECT_EQ(Compare(), std::nullopt);
}

// `change` spoils the matching pair, on either side or on both, and firstLine is the whole first
// line the comparison must then give.
struct Difference {
    const char* what;
    std::function<void(Reference& kept, Timeline& run)> change;
    std::string firstLine;  // "{reference}" stands for the reference folder
};

// The run and the reference both end on a screen line naming `file`, which the
// reference holds; only a name that Timeline gives stands for one of the run's pictures.
std::function<void(Reference&, Timeline&)> BothEndOnAScreenLine(const std::string& file) {
    // Captures the name by value, since the function runs long after the caller's string is gone.
    return [file](Reference& r, Timeline& t) {
        // Add gives the same eight-column line as the one written out below, so the texts agree
        // and the comparison gets as far as looking for the picture.
        t.Add(1000, "screen " + file);
        r.lines->push_back("    1000  screen " + file);
        r.files[file] = Png(Green());
    };
}

TEST_F(TimelineReferenceTest, ARunThatDiffersIsToldByItsFirstDifference) {
    // Messages count entries from 1 while at() counts from 0, so at(2) is entry 3. In the size
    // case, copying 5 x 3 out of a 4 x 3 picture adds a black fifth column, whose 3 pixels have no
    // partner in the run. The two cases that reach an end use the delimiter m because their text
    // holds a bracket followed by a quote, which would close a plain raw string.
    const std::vector<Difference> differences = {
        {"a changed line", [](Reference& r, Timeline&) { r.lines->at(2) = "     120  sound wav/wave04.wav loop"; },
         R"(entry 3 of timeline.txt: expected "     120  sound wav/wave04.wav loop", )"
         R"(got "     120  sound wav/wave04.wav once")"},
        {"a changed time", [](Reference& r, Timeline&) { r.lines->at(5) = "     901  music stop midifile"; },
         R"(entry 6 of timeline.txt: expected "     901  music stop midifile", got "     900  music stop midifile")"},
        {"a changed pixel",
         [](Reference& r, Timeline&) { r.files["screen-001.png"] = Png(WithPixel(Green(), 3, 2, qRgb(0, 0, 255))); },
         R"(entry 4 of timeline.txt: "     500  screen screen-001.png": the picture differs from the reference: )"
         "size expected 4 x 3, got 4 x 3; 1 pixel differs, the first at (3, 2): expected #0000ff, got #00ff00"},
        {"two changed pixels, the first in reading order",
         [](Reference& r, Timeline&) {
             // The two pixels tell row order from column order: going by rows (3, 0) comes first,
             // going by columns it would be (1, 1).
             r.files["screen-000.png"] = Png(WithPixel(WithPixel(Red(), 3, 0, qRgb(1, 2, 3)), 1, 1, qRgb(4, 5, 6)));
         },
         R"(entry 1 of timeline.txt: "       0  screen screen-000.png": the picture differs from the reference: )"
         "size expected 4 x 3, got 4 x 3; 2 pixels differ, the first at (3, 0): expected #010203, got #ff0000"},
        {"a changed size",
         [](Reference& r, Timeline&) { r.files["screen-000.png"] = Png(Red().copy(0, 0, 5, 3)); },
         R"(entry 1 of timeline.txt: "       0  screen screen-000.png": the picture differs from the reference: )"
         "size expected 5 x 3, got 4 x 3; 3 pixels differ, the first at (4, 0): expected #000000, got none"},
        {"a missing screen", [](Reference& r, Timeline&) { r.files.erase("screen-001.png"); },
         R"(entry 4 of timeline.txt: "     500  screen screen-001.png": )"
         "reference file missing: {reference}/screen-001.png"},
        {"an unreadable screen", [](Reference& r, Timeline&) { r.files["screen-000.png"] = "not a picture"; },
         R"(entry 1 of timeline.txt: "       0  screen screen-000.png": )"
         "reference file unreadable: {reference}/screen-000.png"},
        {"no timeline file", [](Reference& r, Timeline&) { r.lines.reset(); },
         "reference file missing: {reference}/timeline.txt"},
        {"an extra entry", [](Reference& r, Timeline&) { r.lines->erase(r.lines->begin() + 2); },
         R"(entry 3 of timeline.txt: expected "     500  screen screen-001.png", )"
         R"(got "     120  sound wav/wave04.wav once")"},
        {"a shorter run", [](Reference& r, Timeline&) { r.lines->push_back("    1000  music close midifile"); },
         R"m(entry 7 of timeline.txt: expected "    1000  music close midifile", got "(end of the run)")m"},
        {"a longer run", [](Reference&, Timeline& t) { t.Add(1000, "music close midifile"); },
         R"m(entry 7 of timeline.txt: expected "(end of the reference)", got "    1000  music close midifile")m"},
        {"a screen line naming a picture the run does not have", BothEndOnAScreenLine("screen-002.png"),
         R"(entry 7 of timeline.txt: "    1000  screen screen-002.png": names no picture of this run)"},
        {"a screen line in a spelling of its own", BothEndOnAScreenLine("screen-1.png"),
         R"(entry 7 of timeline.txt: "    1000  screen screen-1.png": names no picture of this run)"},
    };
    // Each case starts again from these copies; otherwise an earlier case's change would still be
    // there and could be reported first.
    const Reference originalKept = kept;
    const Timeline originalRun = run;
    for (const Difference& difference : differences) {
        SCOPED_TRACE(difference.what);
        kept = originalKept;
        run = originalRun;
        difference.change(kept, run);
        std::string expected = difference.firstLine;
        const std::string placeholder = "{reference}";
        // The temporary folder's path is known only when the test runs, so the table carries a
        // placeholder. Cases without one are left as they are.
        if (const auto at = expected.find(placeholder); at != std::string::npos) {
            expected.replace(at, placeholder.size(), ReferenceFolder().toStdString());
        }
        EXPECT_EQ(FirstLineOfCompare(), expected);
    }
}

TEST_F(TimelineReferenceTest, AFailureLeavesTheRunsFilesAndADiffOfADifferingPicture) {
    const std::string failed = FailedFolder().toStdString();
    kept.files["screen-001.png"] = Png(WithPixel(Green(), 3, 2, qRgb(0, 0, 255)));
    const auto differing = Compare();
    ASSERT_TRUE(differing);
    // Skips the first line. If there were no line break, npos + 1 would wrap to 0 and the whole
    // text would be compared, so the check would fail and not throw.
    EXPECT_EQ(differing->substr(differing->find('\n') + 1),
              "this run's timeline and screens are in " + failed + " (the differing pixels in diff-screen-001.png)");
    EXPECT_EQ(ReadLines((FailedFolder() + "/timeline.txt").toStdString()), run.Lines());
    EXPECT_EQ(QImage(FailedFolder() + "/screen-000.png").convertToFormat(QImage::Format_RGB32), Red());
    // The folder must hold the run's picture, all green but for the mark, and not the reference's
    // with its blue pixel.
    EXPECT_EQ(QImage(FailedFolder() + "/screen-001.png").convertToFormat(QImage::Format_RGB32), Green());
    const QImage diff(FailedFolder() + "/diff-screen-001.png");
    ASSERT_EQ(diff.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Comparing the two conditions checks both ways: (3, 2) is magenta and no other pixel
            // is.
            EXPECT_EQ(diff.pixel(x, y) == qRgb(255, 0, 255), x == 3 && y == 2) << "at " << x << ", " << y;
        }
    }

    // A missing picture has nothing to diff; the last failure's diff is gone.
    kept = Reference{kept.lines, {{"screen-000.png", Png(Red())}}};
    // The lines still agree, so the comparison fails at the screen itself, and the message ends
    // without naming a diff.
    const auto missing = Compare();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->substr(missing->find('\n') + 1), "this run's timeline and screens are in " + failed);
    EXPECT_FALSE(QFile::exists(FailedFolder() + "/diff-screen-001.png"));

    // A pass clears what the failures left.
    kept.files["screen-001.png"] = Png(Green());
    EXPECT_EQ(Compare(), std::nullopt);
    EXPECT_FALSE(QDir(FailedFolder()).exists());
}

TEST_F(TimelineReferenceTest, RenewingWritesWhatTheRunThenMatches) {
    // An older reference: screen 0 unchanged (its bytes stay), screen 1 changed, and
    // a screen 2 that this run no longer shows.
    const QByteArray unchanged = Png(Red());
    kept.files = {{"screen-000.png", unchanged},
                  {"screen-001.png", Png(Red())},
                  {"screen-002.png", Png(Green())}};
    // Saved before kept.lines is cut to one line, because the renewed timeline.txt must equal the
    // full list.
    const std::vector<std::string> lines = *kept.lines;
    kept.lines = std::vector<std::string>{"       0  screen screen-000.png"};
    // Nothing has called Compare yet, so the older reference must be put on disk here for the
    // renewal to find.
    WriteKept();

    fake::RenewReference(run, Folders());

    EXPECT_EQ(ReadLines((ReferenceFolder() + "/timeline.txt").toStdString()), lines);
    QFile screen0(ReferenceFolder() + "/screen-000.png");
    ASSERT_TRUE(screen0.open(QIODevice::ReadOnly));
    EXPECT_EQ(screen0.readAll(), unchanged);
    EXPECT_EQ(QImage(ReferenceFolder() + "/screen-001.png").convertToFormat(QImage::Format_RGB32), Green());
    EXPECT_FALSE(QFile::exists(ReferenceFolder() + "/screen-002.png"));
    // Calls the comparison directly, since Compare() would first write the older reference over
    // the renewed one.
    EXPECT_EQ(fake::CompareWithReference(run, Folders()), std::nullopt);

    // The gallery shows each screen once, at the time it was first shown.
    const std::vector<std::string> page = ReadLines(folder.filePath(QStringLiteral("screens.md")).toStdString());
    // Only the end of the page is compared, so what stands above may vary. The two blanks after
    // each time are a Markdown line break. The red screen's return at 900 ms adds no third
    // picture.
    const std::vector<std::string> screens = {
        "`screen-000.png` at 0.000 s  ", "![screen-000.png](reference/screen-000.png)", "",
        "`screen-001.png` at 0.500 s  ", "![screen-001.png](reference/screen-001.png)", "",
    };
    // Must hold before the next line, where a shorter page would put the iterator before its
    // beginning.
    ASSERT_GE(page.size(), screens.size());
    EXPECT_EQ(std::vector<std::string>(page.end() - static_cast<long>(screens.size()), page.end()), screens);
}

}  // namespace
