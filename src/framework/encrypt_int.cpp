#include "framework/encrypt_int.h"

#include <random>

#include <fmt/format.h>

#include "platform/core/numbers.h"

namespace {

/// Not from the game's random source: that can be seeded, and a battle must not depend on how many masks were drawn.
int NewMask() {
    constexpr int BOUND = 1'000'000'000;
    thread_local std::minstd_rand source(std::random_device{}());
    return std::uniform_int_distribution(-BOUND, BOUND)(source);
}

}  // namespace

int EncryptInt::GetValue() const {
    return WrappingSubtract(m_randomKey, m_value);
}

void EncryptInt::DoEncrypt(int value) {
    m_randomKey = NewMask();
    m_value = WrappingSubtract(m_randomKey, value);
}

EncryptInt EncryptInt::operator+(int other) const {
    return WrappingAdd(GetValue(), other);
}

EncryptInt EncryptInt::operator-(int other) const {
    return WrappingSubtract(GetValue(), other);
}

EncryptInt EncryptInt::operator*(int factor) const {
    return WrappingMultiply(GetValue(), factor);
}

EncryptInt EncryptInt::operator/(int divisor) const {
    // In 64 bits, where the lowest int can be divided by -1.
    return divisor == 0 ? 0 : static_cast<int>(std::int64_t{GetValue()} / divisor);
}

EncryptInt EncryptInt::operator*(float factor) const {
    return SaturatingCast<int>(static_cast<float>(GetValue()) * factor);
}

EncryptInt EncryptInt::operator/(float divisor) const {
    return SaturatingCast<int>(static_cast<float>(GetValue()) / divisor);
}

std::string EncryptInt::ToString() const {
    return std::to_string(GetValue());
}

std::string EncryptInt::Dump() const {
    return fmt::format("{}({}-{})", GetValue(), m_randomKey, m_value);
}
