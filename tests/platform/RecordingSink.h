// An event sink that writes down what the platform tells it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace platform_test {

class RecordingSink : public platform::EventSink {
public:
    std::vector<int> clicks;
    std::vector<int> closeModes;
    int bgmTicks = 0;
    bool refuseClose = true;
    std::function<void(int)> onClick;  // runs inside OnButtonClick, e.g. to throw

    void OnButtonClick(int index) override {
        clicks.push_back(index);
        if (onClick) onClick(index);
    }
    bool OnCloseRequest(int unloadMode) override {
        closeModes.push_back(unloadMode);
        return refuseClose;
    }
    void OnBgmTimerTick() override { ++bgmTicks; }
};

}  // namespace platform_test
