/*
 * Raises a coefficient to a power whose result may lie far beyond a double. The plain `Pow`
 * multiplies normalised partial powers, each small enough for `std::pow`. The cached one keeps a
 * row of checkpoints per source and coefficient and reaches a new exponent by a short
 * multiplication or division from one of them, using the plain `Pow` for the remaining distance.
 * The first call for a key fixes how many checkpoints it has.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>

#include <fmt/format.h>

#include "framework/value/value.h"
#include "platform/core/numbers.h"
#include "platform/core/process_state.h"

/// One checkpoint: the coefficient to the power `exp`.
struct Value::PowCache {
    double exp;
    Value value;
};

std::map<Value::MixKey, std::vector<Value::PowCache>> Value::s_powCacheDict;

namespace {

constexpr double KEY_SCALE = 100000;
/// No level is higher, and the work grows with the exponent.
constexpr double HIGHEST_EXPONENT = std::numeric_limits<int>::max();

/// An exponent to which `coef` can be raised within a double.
double ChunkFor(double coef) {
    constexpr std::array<double, 11> BY_WHOLE_PART = {1022, 1022, 645, 510, 440, 395, 363, 340, 322, 307, 295};
    // Written as a negation so that NaN is refused too, before it can become an index.
    if (!(coef < BY_WHOLE_PART.size())) throw std::domain_error("并没有实现大于11");
    return BY_WHOLE_PART[SaturatingCast<unsigned>(coef)];
}

/// Normalised, since a factor near the top of the doubles would overflow in the product.
Value Factor(double coef, double exp) {
    return Value(std::pow(coef, exp)).normalized();
}

template <class Checkpoint>
std::vector<Checkpoint> EvenCheckpoints(double coef, double exp, int level) {
    // With `exp` 100 and `level` 4 the checkpoints stand at 25, 50, 75 and 100. `level` must be at
    // least 1, which the caller has checked.
    const double step = exp / level;
    const Value factor = Value::Pow(coef, step);
    std::vector<Checkpoint> checkpoints = {{step, factor}};
    for (int index = 1; index < level; ++index) {
        checkpoints.push_back({step * (index + 1), checkpoints.back().value * factor});
    }
    return checkpoints;
}

void SlideUp(auto checkpoints, double coef, double distance) {
    const Value factor = Value::Pow(coef, distance);
    for (auto& checkpoint : checkpoints) {
        checkpoint.exp += distance;
        checkpoint.value *= factor;
    }
}

Value FromNearest(auto checkpoints, double coef, double exp) {
    const auto& nearest =
        *std::ranges::min_element(checkpoints, {}, [exp](const auto& each) { return std::abs(each.exp - exp); });
    if (nearest.exp == exp) return nearest.value;
    if (nearest.exp < exp) return nearest.value * Value::Pow(coef, exp - nearest.exp);
    // Dividing pays only while the way back is shorter than `exp` itself. From a checkpoint at
    // 100, 80 is reached by dividing by the 20th power, but 40 is computed afresh.
    if (exp > nearest.exp / 2) return nearest.value / Value::Pow(coef, nearest.exp - exp);
    return Value::Pow(coef, exp);
}

}  // namespace

Value Value::Pow(double coef, double exp) {
    if (exp <= 0) return Value(1);
    const double chunk = ChunkFor(coef);
    if (!(exp <= HIGHEST_EXPONENT)) throw std::out_of_range(fmt::format("Cannot raise {} to the power {}", coef, exp));

    Value result(1);
    if (exp > chunk) {
        // For a `coef` of 2.5 the chunk is 645, so an exponent of 2000 takes three whole chunks
        // and leaves 65 for the last factor.
        for (const Value whole = Factor(coef, chunk); exp > chunk; exp -= chunk) {
            result *= whole;
        }
    }
    return result * Factor(coef, exp);
}

Value Value::Pow(EPowSrcType srcType, double coef, double exp, int level) {
    if (exp == 0) return Value(1);
    const MixKey key = {srcType, SaturatingCast<int>(coef * KEY_SCALE)};
    const auto cached = s_powCacheDict.find(key);
    const bool known = cached != s_powCacheDict.end();
    if (level < 1 || (known && level > std::ssize(cached->second))) {
        throw std::out_of_range(fmt::format("The power cache of {} has no checkpoint {}", coef, level));
    }
    if (exp < 0) return Value(1);

    if (!known) {
        // The checkpoints are computed before anything is stored, so a throwing `Pow` leaves no
        // entry behind.
        const auto stored = s_powCacheDict.emplace(key, EvenCheckpoints<PowCache>(coef, exp, level)).first;
        // The first entry after the map was empty registers the clearing, so it is asked for once
        // per filling.
        if (s_powCacheDict.size() == 1) AtNextReset([] { s_powCacheDict.clear(); });
        return stored->second.back().value;
    }
    const std::span checkpoints = std::span(cached->second).first(level);
    const PowCache& last = checkpoints.back();
    if (!(last.exp <= exp)) return FromNearest(checkpoints, coef, exp);
    // Only the first `level` checkpoints move, all by the same distance. From 25, 50, 75 and 100,
    // a call with level 2 and exponent 60 leaves 35, 60, 75 and 100. The row may lose its order
    // this way, which `FromNearest` does not rely on. `last` refers into the cache and so shows
    // the new value.
    if (last.exp < exp) SlideUp(checkpoints, coef, exp - last.exp);
    return last.value;
}
