#pragma once

#include <cstdint>

/// Uniform random numbers that depend only on the seed, whatever the build or machine. Not for secrets.
class RandomGenerator {
public:
    constexpr explicit RandomGenerator(std::int64_t seed = 0) : m_state(static_cast<std::uint64_t>(seed)) {}

    /// From `min` up to but not including `limit`; `min` when they are equal. Counts down when `limit` is the lower.
    int Range(int min, int limit);
    float Range(float min, float max);
    /// From 0 up to but not including 1.
    float Unit();

private:
    std::uint64_t Next();

    std::uint64_t m_state;
};

/// The generator that the whole game shares, on the main thread. Its seed is 0 until one is set.
class Random {
public:
    static void Seed(std::int64_t seed);

    /// From `min` up to but not including `limit`.
    static int Range(int min, int limit);
    static float Range(float min, float max);
    /// From 0 up to but not including 1.
    static float Unit();
};
