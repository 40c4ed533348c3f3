/*
 * Scales and rounds progress values in 64 bits and brings the results back to int. The functions
 * stand alone; a CProgressScale fixes its shift when built, and Upper and Pos both rely on it.
 */
#include "platform/ProgressMath.h"

#include <climits>

int ClampToInt(int64_t v) {
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    // |a * b| < 2^62 and |c| <= 2^31: exact in 64 bits.
    int64_t product = static_cast<int64_t>(a) * b;
    int64_t divisor = c;
    bool negative = (product < 0) != (divisor < 0);
    // Negating in unsigned form is defined for every value; the sign is put back after rounding.
    uint64_t p = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    uint64_t d = divisor < 0 ? 0 - static_cast<uint64_t>(divisor) : static_cast<uint64_t>(divisor);
    // Adding half the divisor rounds: 7 / 2 gives (7 + 1) / 2 = 4, and -7 / 2 gives -4.
    uint64_t q = (p + d / 2) / d;
    if (negative) {
        // One more than INT_MAX is allowed here because INT_MIN has that magnitude.
        if (q > static_cast<uint64_t>(INT_MAX) + 1)
            return -1;
        return static_cast<int>(-static_cast<int64_t>(q));
    }
    if (q > static_cast<uint64_t>(INT_MAX))
        return -1;
    return static_cast<int>(q);
}

int ProgressPosition(int lower, int upper, int done, int total) {
    if (total == 0)
        return lower;
    // (upper - lower) * done needs up to 64 bits; C++ division truncates
    // toward zero as the 32-bit form would.
    int64_t span = static_cast<int64_t>(upper) - lower;
    int64_t product = span * done;
    return ClampToInt(lower + product / total);
}

int ProgressPercent(int position, int lower, int upper) {
    if (upper == lower)
        return -1;
    int64_t num = (static_cast<int64_t>(position) - lower) * 100;
    int64_t den = static_cast<int64_t>(upper) - lower;
    // A reversed range works too: 75 in 100..0 is -2500 / -100 = 25.
    bool negative = (num < 0) != (den < 0);
    int64_t n = num < 0 ? -num : num;
    int64_t d = den < 0 ? -den : den;
    int64_t q = (n + d / 2) / d;
    return ClampToInt(negative ? -q : q);
}

// Finds the smallest shift that fits an int: 3000000000 needs 1, so Upper is 1500000000.
CProgressScale::CProgressScale(uint64_t total) : m_total(total) {
    while ((m_total >> m_shift) > static_cast<uint64_t>(INT_MAX))
        ++m_shift;
}

int CProgressScale::Upper() const {
    return static_cast<int>(m_total >> m_shift);
}

int CProgressScale::Pos(uint64_t value) const {
    if (value > m_total)
        value = m_total;
    return static_cast<int>(value >> m_shift);
}
