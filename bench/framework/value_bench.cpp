/*
 * Times addition, multiplication and comparison of Value, and counts the heap allocations they
 * make. All figures work on the same kind of operands, a list of pairs built before the
 * measurement starts, so that only the operations count.
 */
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "framework/value/value.h"
#include "support/allocations.h"
#include "support/figure.h"

namespace {

constexpr int PAIR_COUNT = 1024;
constexpr int WIDEST_GAP = 4;

/// Operands of both signs and all sizes of mantissa, close enough for most sums to need aligning.
std::vector<std::pair<Value, Value>> MixedPairs() {
    // The fixed seed gives every figure and every run the same pairs.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> mantissa(-1000, 1000);
    std::uniform_int_distribution exponent(0, 100), gap(-WIDEST_GAP, WIDEST_GAP);
    std::vector<std::pair<Value, Value>> pairs;
    for (int index = 0; index < PAIR_COUNT; ++index) {
        const Value a{mantissa(random), exponent(random)};
        // With 50 for `a` and a gap of -3, `b` gets 47. Near 0 the sum may be negative.
        const Value b{mantissa(random), a.BaseNum() + gap(random)};
        pairs.emplace_back(a, b);
    }
    return pairs;
}

template <class Operation>
double NanosecondsPerOperation() {
    const std::vector<std::pair<Value, Value>> pairs = MixedPairs();
    const auto body = [&](benchmark::State& state) {
        for (auto _ : state) {
            for (const auto& [a, b] : pairs) {
                benchmark::DoNotOptimize(Operation()(a, b));
            }
        }
    };
    // One iteration goes through all 1024 pairs, so a pass of 2048 ns is 2 ns per operation.
    return NanosecondsPerIteration(body) / PAIR_COUNT;
}

/// Over all three operations; the promise is none.
double AllocationsPerOperation() {
    const std::vector<std::pair<Value, Value>> pairs = MixedPairs();
    // Read after the pairs are built, or the vector's own growth would be counted.
    const std::uint64_t before = AllocationCount();
    for (const auto& [a, b] : pairs) {
        benchmark::DoNotOptimize(a + b);
        benchmark::DoNotOptimize(a * b);
        benchmark::DoNotOptimize(a >= b);
    }
    return static_cast<double>(AllocationCount() - before) / (3 * PAIR_COUNT);
}

const Figure add("value.add", "ns", NanosecondsPerOperation<std::plus<>>);
const Figure mul("value.mul", "ns", NanosecondsPerOperation<std::multiplies<>>);
const Figure compare("value.compare", "ns", NanosecondsPerOperation<std::greater_equal<>>);
const Figure allocations("value.allocations", "allocations/operation", &AllocationsPerOperation);

}  // namespace
