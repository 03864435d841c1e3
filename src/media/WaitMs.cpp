#include "base/Runtime.h"
#include "media/M_Function.h"

namespace M_Function {

void WaitMs(std::int32_t ms) {
    if (ms <= 0) return;
    const std::uint32_t start = ProgMain::Os().TickCount();
    const auto wanted = static_cast<std::uint32_t>(ms);
    for (;;) {
        // Unsigned difference: a delay across the wrap of the tick count ends on time.
        const std::uint32_t elapsed = ProgMain::Os().TickCount() - start;
        if (elapsed >= wanted) return;
        ProgMain::PumpEvents(static_cast<std::int32_t>(wanted - elapsed));
    }
}

}  // namespace M_Function
