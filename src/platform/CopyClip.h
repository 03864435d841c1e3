// The part of a block copy that lies inside both its surfaces, shared by every
// platform's surfaces. Plain C++, in logical pixels.
#pragma once

#include <algorithm>

namespace platform {

struct CopyArea {
    long long sourceX, sourceY, destinationX, destinationY, width, height;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Cut at the edges of the source (fromWidth x fromHeight) and of the destination,
// with source and destination moved together so that they stay paired.
inline CopyArea ClipCopy(int sourceX, int sourceY, int width, int height, int destinationX, int destinationY,
                         int fromWidth, int fromHeight, int toWidth, int toHeight) {
    CopyArea area{sourceX, sourceY, destinationX, destinationY, width, height};
    if (area.Empty()) return area;
    // Clips a [from, from + length) span to [0, limit); moves `other` by as much.
    auto clip = [](long long& from, long long& length, long long& other, long long limit) {
        if (from < 0) {
            length += from;
            other -= from;
            from = 0;
        }
        length = std::min(length, limit - from);
    };
    clip(area.sourceX, area.width, area.destinationX, fromWidth);
    clip(area.sourceY, area.height, area.destinationY, fromHeight);
    clip(area.destinationX, area.width, area.sourceX, toWidth);
    clip(area.destinationY, area.height, area.sourceY, toHeight);
    return area;
}

}  // namespace platform
