/*
 * Shows the out-of-memory message and swaps the allocation hook atomically, returning the old hook
 * so that callers can restore it.
 */
#include "geometry/GeoMemory.h"

#include "platform/Messages.h"

namespace geo_memory_detail {
std::atomic<AllocationFailureHook> g_allocationHook{nullptr};
}

void ReportMemoryException() {
    ShowMessage(IDS_GEO_OUT_OF_MEMORY, MB_OK | MB_ICONERROR);
}

AllocationFailureHook SetAllocationFailureHook(AllocationFailureHook hook) {
    return geo_memory_detail::g_allocationHook.exchange(hook);
}
