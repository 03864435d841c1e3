// The game's one random source: uniform numbers in [0, 1), seeded once.
#pragma once

#include <cstdint>

namespace ProgMain {

void Randomize(std::uint64_t seed);
double Rnd();
// A random position below m: floor(m * r).
int RandomPosition(int m);

// A scramble: the given number of exchanges of two different random positions below
// m, drawing both again while they are equal.
template <class Exchange>
void ExchangeRandomPairs(int exchanges, int m, Exchange exchange) {
    for (int i = 0; i < exchanges; ++i) {
        int a = 0;
        int b = 0;
        do {
            a = RandomPosition(m);
            b = RandomPosition(m);
        } while (a == b);
        exchange(a, b);
    }
}

}  // namespace ProgMain
