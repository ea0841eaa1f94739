// The soak's seeded generator: the same seed gives the same walk on every build and machine.
#pragma once

#include <cstdint>

// splitmix64, with every derived draw defined here rather than by a library's distributions.
class SoakRandom {
  public:
    explicit SoakRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < range (0 for an empty range).
    int Below(int range) { return range > 0 ? (int)(Next() % (uint64_t)range) : 0; }
    // low <= result <= high.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // In [0, 1).
    double Unit() { return (double)(Next() >> 11) / 9007199254740992.0; }
    bool Chance(double probability) { return Unit() < probability; }

  private:
    uint64_t state_;
};
