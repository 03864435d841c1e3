// The lock-free music ring: steps of writes, reads and skips held against a plain
// model of positions, and numbered frames through a small ring by two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/MusicRing.h"

namespace {

using platform::audio::MusicRing;
using Samples = std::vector<std::int16_t>;

constexpr std::uint64_t kNoLimit = UINT64_MAX;

// Frame number n carries its number in its two samples: the low and the high 16 bits.
Samples Numbered(std::uint64_t first, std::size_t frames) {
    Samples out;
    for (std::uint64_t n = first; n < first + frames; ++n) {
        out.push_back(static_cast<std::int16_t>(n & 0xFFFFu));
        out.push_back(static_cast<std::int16_t>((n >> 16) & 0xFFFFu));
    }
    return out;
}

std::uint64_t NumberOf(const Samples& samples, std::size_t frame) {
    return std::uint64_t{static_cast<std::uint16_t>(samples[2 * frame])} |
           std::uint64_t{static_cast<std::uint16_t>(samples[2 * frame + 1])} << 16;
}

// What the ring must do, in positions only: the frame at position p is frame p.
struct Model {
    std::uint64_t capacity;
    std::uint64_t written = 0;
    std::uint64_t read = 0;

    std::uint64_t Free() const { return capacity - (written - read); }
    std::uint64_t Write(std::uint64_t frames) {
        frames = std::min(frames, Free());
        written += frames;
        return frames;
    }
    std::uint64_t Read(std::uint64_t frames, std::uint64_t limit) {
        const std::uint64_t end = std::min(written, limit);
        if (end <= read) return 0;
        frames = std::min(frames, end - read);
        read += frames;
        return frames;
    }
    void SkipTo(std::uint64_t position) { read = std::max(read, std::min(written, position)); }
};

enum class Op { kWrite, kRead, kSkipTo };

struct Step {
    Op op;
    std::uint64_t amount;  // frames to write or read, or the position to skip to
    std::uint64_t expect;  // frames written or read, or the read position after a skip
    std::uint64_t limit = kNoLimit;
};

// Runs one step on the ring and the model; checks what the ring returned, the frames
// it gave (in order, and nothing written past them) and its free space after.
void RunStep(MusicRing& ring, Model& model, const Step& step) {
    switch (step.op) {
    case Op::kWrite: {
        const Samples in = Numbered(model.written, step.amount);
        const std::uint64_t expected = model.Write(step.amount);
        EXPECT_EQ(ring.Write(in.data(), step.amount), expected);
        break;
    }
    case Op::kRead: {
        const std::uint64_t first = model.read;
        const std::uint64_t expected = model.Read(step.amount, step.limit);
        constexpr std::int16_t kUntouched = 0x5A5A;
        Samples out(2 * step.amount + 2, kUntouched);
        const std::size_t got = ring.Read(out.data(), step.amount, step.limit);
        ASSERT_EQ(got, expected);
        for (std::size_t i = 0; i < got; ++i) ASSERT_EQ(NumberOf(out, i), first + i) << "frame " << i << " of the read";
        for (std::size_t i = 2 * got; i < out.size(); ++i) ASSERT_EQ(out[i], kUntouched) << "sample " << i;
        break;
    }
    case Op::kSkipTo:
        model.SkipTo(step.amount);
        ring.SkipTo(step.amount);
        break;
    }
    EXPECT_EQ(ring.ReadPosition(), model.read);
    EXPECT_EQ(ring.WritePosition(), model.written);
    EXPECT_EQ(ring.FreeFrames(), model.Free());
}

// What the model answers to a step. The table holds it against its own count, so that
// a model sharing a mistake with the ring cannot pass.
std::uint64_t ModelAnswer(const Model& before, const Step& step) {
    Model copy = before;
    switch (step.op) {
    case Op::kWrite: return copy.Write(step.amount);
    case Op::kRead: return copy.Read(step.amount, step.limit);
    case Op::kSkipTo: copy.SkipTo(step.amount); return copy.read;
    }
    return 0;
}

TEST(MusicRingTest, StepsAgainstTheModel) {
    const struct {
        const char* name;
        std::size_t capacity;   // as asked for
        std::uint64_t holds;    // what the ring then holds
        std::vector<Step> steps;
    } cases[] = {
        {"a ring of 8 takes exactly 8 frames", 8, 8,
         {{Op::kWrite, 7, 7}, {Op::kWrite, 1, 1}, {Op::kWrite, 1, 0}, {Op::kRead, 9, 8}, {Op::kWrite, 9, 8}}},
        {"one write larger than the ring fills it", 8, 8, {{Op::kWrite, 20, 8}, {Op::kRead, 20, 8}, {Op::kRead, 1, 0}}},
        {"a size between powers of two is rounded up", 5, 8, {{Op::kWrite, 9, 8}, {Op::kRead, 3, 3}, {Op::kWrite, 4, 3}}},
        {"a ring of one frame", 1, 1, {{Op::kWrite, 2, 1}, {Op::kRead, 2, 1}, {Op::kWrite, 1, 1}, {Op::kRead, 1, 1}}},
        {"filled completely across the wrap point", 8, 8,
         {{Op::kWrite, 5, 5}, {Op::kRead, 5, 5}, {Op::kWrite, 8, 8}, {Op::kWrite, 1, 0}, {Op::kRead, 8, 8}}},
        {"a read and a write split at the end of the buffer", 8, 8,
         {{Op::kWrite, 6, 6}, {Op::kRead, 4, 4}, {Op::kWrite, 6, 6}, {Op::kRead, 3, 3}, {Op::kRead, 10, 5},
          {Op::kWrite, 1, 1}, {Op::kRead, 1, 1}}},
        {"a read ending exactly at the end of the buffer", 8, 8,
         {{Op::kWrite, 8, 8}, {Op::kRead, 8, 8}, {Op::kWrite, 3, 3}, {Op::kRead, 3, 3}}},
        {"an empty ring gives nothing", 8, 8, {{Op::kRead, 4, 0}, {Op::kWrite, 2, 2}, {Op::kRead, 2, 2}, {Op::kRead, 1, 0}}},
        {"reads stop at the limit", 8, 8,
         {{Op::kWrite, 6, 6}, {Op::kRead, 10, 4, 4}, {Op::kRead, 10, 0, 4}, {Op::kRead, 10, 0, 2}, {Op::kRead, 1, 1, 6},
          {Op::kRead, 10, 1}}},
        {"a limit beyond what is written is no limit", 8, 8, {{Op::kWrite, 3, 3}, {Op::kRead, 8, 3, 100}}},
        {"a skip drops what lies before it", 8, 8,
         {{Op::kWrite, 6, 6}, {Op::kSkipTo, 2, 2}, {Op::kRead, 1, 1}, {Op::kSkipTo, 5, 5}, {Op::kRead, 8, 1}}},
        {"a skip goes no further than what is written", 8, 8,
         {{Op::kWrite, 6, 6}, {Op::kSkipTo, 100, 6}, {Op::kWrite, 8, 8}, {Op::kRead, 8, 8}}},
        {"a skip backwards does nothing", 8, 8,
         {{Op::kWrite, 6, 6}, {Op::kRead, 4, 4}, {Op::kSkipTo, 1, 4}, {Op::kRead, 8, 2}}},
        {"a skip across the wrap point", 8, 8,
         {{Op::kWrite, 7, 7}, {Op::kRead, 7, 7}, {Op::kWrite, 8, 8}, {Op::kSkipTo, 12, 12}, {Op::kWrite, 5, 5},
          {Op::kRead, 8, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicRing ring(c.capacity);
        Model model{c.holds};
        EXPECT_EQ(ring.FreeFrames(), c.holds);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(ModelAnswer(model, c.steps[i]), c.steps[i].expect) << "the table disagrees with the model";
            RunStep(ring, model, c.steps[i]);
        }
    }
}

// Many laps of a small ring in uneven steps, every step checked against the model.
TEST(MusicRingTest, ALongWalkOfUnevenStepsMatchesTheModel) {
    MusicRing ring(16);
    Model model{16};
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1103515245u + 12345u;  // a fixed sequence, the same on every run
        return (state >> 16) % below;
    };
    for (int i = 0; i < 5000 && !testing::Test::HasFailure(); ++i) {
        Step step{};
        switch (next(8)) {
        case 0: step = {Op::kSkipTo, model.read + next(20), 0}; break;
        case 1: step = {Op::kRead, next(20), 0, model.read + next(20)}; break;
        case 2: case 3: case 4: step = {Op::kRead, next(20), 0}; break;
        default: step = {Op::kWrite, next(20), 0}; break;
        }
        SCOPED_TRACE("step " + std::to_string(i));
        RunStep(ring, model, step);
    }
    EXPECT_GT(model.read, 16u * 100) << "the walk should go round the ring many times";
}

// A writer and a reader thread pass numbered frames through a ring of 64 in uneven
// pieces; the reader checks every frame arrives once, in order.
TEST(MusicRingTest, NumberedFramesCrossBetweenTwoThreadsInOrder) {
    constexpr std::uint64_t kFrames = 1u << 20;  // 16384 laps of the ring
    constexpr std::size_t kPieceMax = 37;
    MusicRing ring(64);
    std::atomic<bool> abandon{false};

    std::mutex lock;
    std::condition_variable finished;
    int threadsDone = 0;
    const auto done = [&] {
        const std::lock_guard<std::mutex> guard(lock);
        ++threadsDone;
        finished.notify_all();
    };

    std::thread writer([&] {
        std::uint64_t next = 0;
        std::size_t piece = 1;
        while (next < kFrames && !abandon.load()) {
            const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(piece, kFrames - next));
            const Samples in = Numbered(next, frames);
            const std::size_t wrote = ring.Write(in.data(), frames);
            next += wrote;
            if (wrote == 0) std::this_thread::yield();
            piece = piece % kPieceMax + 1;
        }
        done();
    });

    std::uint64_t expected = 0;
    std::atomic<std::uint64_t> arrived{0};  // the reader's count, for the watch below
    std::uint64_t firstWrong = UINT64_MAX;
    std::uint64_t wrongNumber = 0;
    std::thread reader([&] {
        Samples out(2 * kPieceMax);
        std::size_t piece = 1;
        while (expected < kFrames && firstWrong == UINT64_MAX && !abandon.load()) {
            const std::size_t got = ring.Read(out.data(), piece);
            for (std::size_t i = 0; i < got && firstWrong == UINT64_MAX; ++i, ++expected) {
                if (NumberOf(out, i) != expected) {
                    firstWrong = expected;
                    wrongNumber = NumberOf(out, i);
                }
            }
            arrived.store(expected, std::memory_order_relaxed);
            if (got == 0) std::this_thread::yield();
            piece = piece % (kPieceMax - 8) + 1;  // a different rhythm from the writer's
        }
        abandon.store(true);  // a reader that stopped early lets the writer go too
        done();
    });

    // Slow is no fault (under ThreadSanitizer, or with every core busy, this takes
    // minutes); frames that stop flowing for half a minute are.
    bool flowing = true;
    {
        std::unique_lock<std::mutex> guard(lock);
        std::uint64_t seen = 0;
        while (!finished.wait_for(guard, std::chrono::seconds(30), [&] { return threadsDone == 2; })) {
            const std::uint64_t now = arrived.load(std::memory_order_relaxed);
            if (now == seen) {
                flowing = false;
                break;
            }
            seen = now;
        }
    }
    abandon.store(true);
    writer.join();
    reader.join();

    ASSERT_TRUE(flowing) << "the frames stopped flowing after frame " << expected;
    EXPECT_EQ(firstWrong, UINT64_MAX) << "frame " << firstWrong << " arrived as frame " << wrongNumber;
    EXPECT_EQ(expected, kFrames);
    EXPECT_EQ(ring.ReadPosition(), kFrames);
}

}  // namespace
