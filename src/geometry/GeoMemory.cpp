#include "geometry/GeoMemory.h"

#include "platform/Messages.h"

void ReportMemoryException() {
    ShowMessage(IDS_GEO_OUT_OF_MEMORY, MB_OK | MB_ICONERROR);
}
