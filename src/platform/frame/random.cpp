/*
 * Keeps one shared generator, which the static `Random` calls forward to and a reset seeds with 0
 * again. The numbers all come from `Next`, which moves the state one step, so the order and count
 * of calls decide what each caller gets.
 */
#include "platform/frame/random.h"

#include <cstdlib>

#include "platform/core/process_state.h"
#include "platform/math/scalar.h"

namespace {

constinit RandomGenerator shared;

const ResetHook resetRandom(ResetStage::Platform, [] { Random::Seed(0); });

}  // namespace

int RandomGenerator::Range(int min, int limit) {
    // In 64 bits, since the span of two ints can exceed an int. A negative one counts down: from 5
    // to 2 it is -3, the offset is 0 to 2 and the result 5, 4 or 3.
    const std::int64_t span = std::int64_t{limit} - min;
    if (span == 0) return min;
    const auto offset = static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(std::abs(span)));
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

float RandomGenerator::Range(float min, float max) {
    return LerpUnclamped(min, max, Unit());
}

float RandomGenerator::Unit() {
    constexpr int FLOAT_BITS = 24;
    // A float holds 24 bits exactly, so nothing rounds up to 1; the highest result is 1 - 2^-24.
    return static_cast<float>(Next() >> (64 - FLOAT_BITS)) / (1 << FLOAT_BITS);
}

/// The SplitMix64 algorithm: neighbouring seeds, as levels have, give unrelated sequences.
std::uint64_t RandomGenerator::Next() {
    std::uint64_t bits = m_state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

void Random::Seed(std::int64_t seed) {
    shared = RandomGenerator(seed);
}

int Random::Range(int min, int limit) {
    return shared.Range(min, limit);
}

float Random::Range(float min, float max) {
    return shared.Range(min, max);
}

float Random::Unit() {
    return shared.Unit();
}
