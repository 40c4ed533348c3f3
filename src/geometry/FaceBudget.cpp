/*
 * Keeps a per-thread stack of face allowances, in which the newest budget answers every query. The
 * constructor links itself in front of the one in force and the destructor puts that one back, so
 * budgets must end in reverse order of creation, on the thread that made them. Faces taken from an
 * inner budget are not charged to the outer one.
 */
#include "geometry/FaceBudget.h"

#include <cmath>
#include <cstdint>

namespace {

thread_local CFaceBudget* t_budget = nullptr;

// Beyond every limit, still exact enough to compare.
constexpr double kSaturated = 9.0e18;

}  // namespace

CFaceBudget::CFaceBudget(int64_t limit) : m_limit(limit), m_outer(t_budget) {
    t_budget = this;
}

CFaceBudget::~CFaceBudget() {
    t_budget = m_outer;
}

bool CFaceBudget::Check(int64_t faces) {
    CFaceBudget* b = t_budget;
    if (b == nullptr)
        return true;
    // Comparing with the remainder avoids the overflow that m_used + faces could give: with limit
    // 100 and 90 used, 10 passes and 11 fails. Once exceeded, even a count of zero fails.
    if (!b->m_exceeded && (faces <= 0 || faces <= b->m_limit - b->m_used))
        return true;
    b->m_exceeded = true;
    return false;
}

bool CFaceBudget::Take(int64_t faces) {
    if (!Check(faces))
        return false;
    if (faces > 0 && t_budget != nullptr)
        t_budget->m_used += faces;
    return true;
}

bool CFaceBudget::InForceExceeded() {
    return t_budget != nullptr && t_budget->m_exceeded;
}

int64_t CFaceBudget::Remaining() {
    const CFaceBudget* b = t_budget;
    if (b == nullptr)
        return INT64_MAX;
    return b->m_exceeded ? 0 : b->m_limit - b->m_used;
}

int64_t GridFaces(double a, double b) {
    // The negated comparisons also send NaN here, which would otherwise reach the integer cast.
    if (!(a > 0.0) || !(b > 0.0))
        return 0;
    const double n = a * b;
    if (!(n < kSaturated))
        return static_cast<int64_t>(kSaturated);
    return static_cast<int64_t>(std::ceil(n));
}
