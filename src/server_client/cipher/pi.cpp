#include "server_client/cipher/pi.h"

namespace Drovik::detail {

namespace {

constexpr int WORD_BITS = 32;
constexpr std::size_t GUARD_WORDS = 2;  // They absorb the rounding of some ten thousand terms.

/// Adds `factor` * arctan(1 / X) = factor * (1/X - 1/3X^3 + 1/5X^5 - ...) to a fixed-point number whose first word is
/// its whole part. The words are left uncarried.
template <std::uint64_t X>
void AddArctangent(std::vector<std::int64_t>& total, std::int64_t sign, std::uint64_t factor) {
    std::vector<std::uint64_t> power(total.size());
    power[0] = factor * X;
    std::size_t first = 0;  // The words of `power` before it are zero.
    for (std::uint64_t divisor = 1; first < power.size(); divisor += 2, sign = -sign) {
        std::uint64_t powerRest = 0, termRest = 0;
        std::int64_t* sum = &total[first];
        for (std::uint64_t *word = &power[first], *end = power.data() + power.size(); word != end; ++word, ++sum) {
            powerRest = powerRest << WORD_BITS | *word;
            *word = powerRest / (X * X);
            powerRest %= X * X;
            termRest = termRest << WORD_BITS | *word;
            *sum += sign * static_cast<std::int64_t>(termRest / divisor);
            termRest %= divisor;
        }
        if (power[first] == 0) ++first;
    }
}

}  // namespace

std::vector<std::uint32_t> FractionOfPi(std::size_t words) {
    // Machin's formula: pi = 16 arctan(1/5) - 4 arctan(1/239).
    std::vector<std::int64_t> total(1 + words + GUARD_WORDS);
    AddArctangent<5>(total, +1, 16);
    AddArctangent<239>(total, -1, 4);
    for (std::size_t word = total.size() - 1; word > 0; --word) {
        total[word - 1] += total[word] >> WORD_BITS;
    }
    return {total.begin() + 1, total.end() - GUARD_WORDS};
}

}  // namespace Drovik::detail
