// A recorded timeline against the one kept in the repository: timeline.txt (one entry
// a line) and screen-NNN.png beside it. A comparison stops at the first differing entry
// and leaves the run's own files, and for a picture a diff image, in a folder for the
// maintainer; renewing rewrites the kept files (a picture only when its pixels changed)
// and the gallery page that shows the screens in order.
#pragma once

#include <optional>
#include <string>

#include "support/Timeline.h"

namespace fake {

struct TimelineFolders {
    std::string reference;  // the kept files
    std::string failed;     // where a failed comparison leaves this run's files
    std::string gallery;    // the gallery page renewed with the references
};

// Nothing when the timeline matches the reference, else what differs first.
std::optional<std::string> CompareWithReference(const Timeline& timeline, const TimelineFolders& folders);
void RenewReference(const Timeline& timeline, const TimelineFolders& folders);

}  // namespace fake
