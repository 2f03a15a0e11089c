/*
 * Expands one 64-bit seed into four state words and steps them for each draw. A draw uses up one
 * NextU64, except an empty integer range, so adding or removing a call shifts what later callers
 * get.
 */
#include "engine/base/Random.h"

namespace Engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    m_Seed = seed;
    uint64_t x = seed;
    for (auto& s : m_S) s = SplitMix(x);
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(m_S[1] * 5, 7) * 9;
    uint64_t t = m_S[1] << 17;
    m_S[2] ^= m_S[0];
    m_S[3] ^= m_S[1];
    m_S[1] ^= m_S[2];
    m_S[0] ^= m_S[3];
    m_S[2] ^= t;
    m_S[3] = Rotl(m_S[3], 45);
    return result;
}

// A float holds 24 bits exactly, so the largest result is (2^24 - 1) / 2^24 and never rounds up to
// 1.
float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>(1ull << 24); }

float Random::Range(float min, float max) {
    float u = static_cast<float>(NextU64() >> 40) / static_cast<float>((1ull << 24) - 1);
    return min + (max - min) * u;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, as max - min can overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

}  // namespace Engine
