// One scripted run of the whole program, from the title through a practice game of
// each kind and a full scanning run to the exit, recorded as what the player sees and
// hears and compared with the recording kept in tests/reference/timeline.
// ZENTROVA_RENEW_REFERENCES=1 (scripts/renew-references.sh) rewrites the recording.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/GameTest.h"
#include "support/ScriptedRun.h"
#include "support/Timeline.h"
#include "support/TimelineReference.h"

namespace {

using TimelineTest = fake::GameTest;

TEST_F(TimelineTest, AScriptedRunShowsAndPlaysWhatWasRecorded) {
    fake::Timeline timeline;
    os.timeline = &timeline;
    fake::ScriptedRun run;
    ASSERT_EQ(run.Play(os), 0);
    EXPECT_TRUE(run.closed);
    EXPECT_EQ(run.practiceVisits, 4);
    EXPECT_EQ(run.modeSelectVisits, 4);

    const fake::TimelineFolders folders{ZENTROVA_TEST_DIR "/reference/timeline", ZENTROVA_TEST_OUTPUT_DIR,
                                        ZENTROVA_TEST_DIR "/../docs/screens.md"};
    if (std::getenv("ZENTROVA_RENEW_REFERENCES") != nullptr) {
        fake::RenewReference(timeline, folders);
        GTEST_SKIP() << "references renewed in " << folders.reference;
    }
    const auto difference = fake::CompareWithReference(timeline, folders);
    EXPECT_FALSE(difference) << *difference;
}

}  // namespace
