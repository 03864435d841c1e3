#include "base/Random.h"

#include <cmath>
#include <random>

namespace ProgMain {

namespace {
std::mt19937_64 generator;
}

void Randomize(std::uint64_t seed) { generator.seed(seed); }

double Rnd() {
    // 53 random bits scaled into [0, 1): the same sequence on every platform.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

int RandomPosition(int m) { return static_cast<int>(std::floor(m * Rnd())); }

}  // namespace ProgMain
