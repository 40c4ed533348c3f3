#pragma once
// Sorts array[first .. last] in place by a float key, ascending (1) or
// descending (0), with its own work stack instead of recursion. Keys that
// are equal within the tolerance may end in any order between them; the
// sort never relies on a strict weak order, so the tolerance comparisons
// are safe here where std::sort would not be.
//
// array: anything with size() and operator[] whose elements std::swap can
// exchange; key(array, index) -> float.

#include <new>
#include <utility>
#include <vector>

#include "geometry/Tolerance.h"

template <class Array, class KeyFn>
void QuickSortByKey(Array& array, int ascending, int first, int last, KeyFn key) {
    if (first >= last || array.size() <= 1)
        return;
    std::vector<std::pair<int, int>> stack;
    try {
        stack.reserve(static_cast<size_t>(last - first + 1));
    } catch (const std::bad_alloc&) {
        return;  // no work stack, no sort
    }
    // "Before" in the order asked for, beyond the tolerance.
    auto before = [ascending](float a, float b) { return ascending ? IsLessTol(a, b) : IsGreaterTol(a, b); };
    stack.emplace_back(first, last);
    while (!stack.empty()) {
        const auto [lo, hi] = stack.back();
        stack.pop_back();
        if (lo >= hi)
            continue;
        // Median of three keys.
        float a = key(array, lo);
        float b = key(array, (lo + hi) / 2);
        const float c = key(array, hi);
        if (IsGreaterTol(a, b))
            std::swap(a, b);
        const float pivot = IsGreaterTol(b, c) ? (IsGreaterTol(a, c) ? a : c) : b;

        int i = lo, j = hi;
        for (;;) {
            while (before(key(array, i), pivot) && i < hi)
                ++i;
            // The lower end is the range's own: the pivot's key stops the
            // scan in any case, and this keeps it inside for unusual keys.
            while (before(pivot, key(array, j)) && j > lo)
                --j;
            if (i >= j)
                break;
            std::swap(array[i], array[j]);
            ++i;
            --j;
        }
        try {
            stack.emplace_back(j + 1, hi);
            stack.emplace_back(lo, i - 1);
        } catch (const std::bad_alloc&) {
            return;
        }
    }
}
