#pragma once
// The one seam for randomness: a seeded source behind the C-style random numbers the game
// uses ("random mod 10").
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    // A non-negative integer in [0, 2^31 - 1], like C's rand() on glibc.
    int next() { return static_cast<int>(gen_() & 0x7fffffffu); }
    // Uniform in [0, n) for n > 0.
    int below(int n) { return n <= 0 ? 0 : next() % n; }

private:
    std::mt19937 gen_;
};

}  // namespace engine
