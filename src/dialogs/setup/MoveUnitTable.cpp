/*
 * Picks the head's step distances by the machine series last set; count and entries are worked out
 * from it at each call.
 */
#include "dialogs/setup/MoveUnitTable.h"

namespace {

constexpr int kUnitCount = 4;
// The finer first step follows the machine's resolution.
constexpr double kSeries1Units[kUnitCount] = {0.025, 0.1, 1.0, 10.0};
constexpr double kSeries11Units[kUnitCount] = {0.01, 0.1, 1.0, 10.0};

}  // namespace

int CMoveUnitTable::SetSeries(int series) {
    m_series = series;
    return series == 1 || series == 11 ? 1 : 0;
}

int CMoveUnitTable::GetCount() const {
    return m_series == 1 || m_series == 11 ? kUnitCount : 0;
}

double CMoveUnitTable::GetAt(int i) const {
    if (i < 0 || i >= GetCount())
        return 0.0;
    // Only series 1 or 11 get here, since the count is 0 otherwise.
    return m_series == 1 ? kSeries1Units[i] : kSeries11Units[i];
}
