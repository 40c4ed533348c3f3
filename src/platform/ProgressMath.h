#pragma once
// The arithmetic behind progress bars, safe for every input: the bar works
// in int, while the quantities behind it (bytes of a file, items of a list)
// may be 64-bit and products of two ints overflow 32 bits.

#include <cstdint>

// v limited to the int range.
int ClampToInt(int64_t v);

// a * b / c rounded to the nearest integer (halves away from zero), computed
// without overflow; -1 when c is 0 or the result does not fit an int.
int MulDiv(int a, int b, int c);

// The bar position for done of total in the range lower..upper:
// lower + (upper - lower) * done / total, the quotient truncated toward
// zero, computed in 64 bits; lower when total is 0. The result is clamped to
// the int range.
int ProgressPosition(int lower, int upper, int done, int total);

// Percent of position in lower..upper, rounded; -1 when lower equals upper.
int ProgressPercent(int position, int lower, int upper);

// Maps byte counts of a file (or any 64-bit quantity) into a range that an
// int progress bar holds: SetRange(0, scale.Upper()), then SetPos(scale.Pos(n)).
// Quantities up to INT32_MAX map to themselves.
class CProgressScale {
public:
    explicit CProgressScale(uint64_t total);
    int Upper() const;
    int Pos(uint64_t value) const;  // clamped to Upper()

private:
    uint64_t m_total;
    unsigned m_shift = 0;
};
