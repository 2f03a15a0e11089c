#pragma once
#include <cstdint>

namespace Engine {

// The run's seeded generator (xoshiro256**): same seed, same sequence, on every machine.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Seed() const { return m_Seed; }

    uint64_t NextU64();
    // Uniform in [0, 1).
    float Value();
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform integer in [min, max) like the engines games are written for; min when max <= min.
    int Range(int min, int max);
    bool Chance(float probability) { return Value() < probability; }

private:
    uint64_t m_Seed = 1;
    uint64_t m_S[4] = {};
};

}  // namespace Engine
