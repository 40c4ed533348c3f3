#pragma once
// Memory failures inside the kernel are caught where they happen, reported
// once through the message sink and turned into the operation's failure
// result. The kernel shows no other message of its own.

#include <atomic>

// String id of the generic out-of-memory text.
constexpr unsigned IDS_GEO_OUT_OF_MEMORY = 61446;

// Reports a caught memory exception (an error message box through the sink).
void ReportMemoryException();

// Test hook: while one is set, the kernel's containers ask it before they
// take more memory, and an answer of 1 makes that allocation fail as if
// memory had run out. It is called on whichever thread grows a container.
// Null removes it; returns the previous hook.
using AllocationFailureHook = int (*)();
AllocationFailureHook SetAllocationFailureHook(AllocationFailureHook hook);

namespace geo_memory_detail {
extern std::atomic<AllocationFailureHook> g_allocationHook;
}

// 1 when the test hook wants the coming allocation to fail.
inline int AllocationShouldFail() {
    const AllocationFailureHook hook = geo_memory_detail::g_allocationHook.load(std::memory_order_relaxed);
    return hook != nullptr && hook() ? 1 : 0;
}
