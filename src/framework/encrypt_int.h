#pragma once

#include <string>

/// An int that is never in memory as it is, so that a memory scanner cannot find it. Every write, and every result of
/// its arithmetic, has a new random mask. Arithmetic with an int wraps round; with a float it truncates and saturates.
struct EncryptInt {
    EncryptInt(int value = 0) { DoEncrypt(value); }
    operator int() const { return GetValue(); }

    int GetValue() const;
    void SetValue(int value) { DoEncrypt(value); }
    void DoEncrypt(int value);

    EncryptInt operator+(int other) const;
    EncryptInt operator-(int other) const;
    EncryptInt operator*(int factor) const;
    /// A divisor of 0 gives 0.
    EncryptInt operator/(int divisor) const;
    EncryptInt operator*(float factor) const;
    EncryptInt operator/(float divisor) const;

    bool operator==(int other) const { return GetValue() == other; }
    bool operator>(int other) const { return GetValue() > other; }
    bool operator<(int other) const { return GetValue() < other; }

    std::string ToString() const;
    /// "value(mask-masked)".
    std::string Dump() const;

private:
    int m_randomKey = 0;
    int m_value = 0;  ///< The mask minus the plain value.
};
