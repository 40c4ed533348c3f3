/*
 * Stores an entity list as a count and typed blocks, and rebuilds or clones it by making an empty
 * object of each type and filling that. The new object stays in a unique_ptr until it is handed to
 * Add, so a failed load or copy frees it.
 */
#include "geometry/GeoEntArray.h"

#include <cstdint>
#include <memory>

#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"
#include "platform/Archive.h"
#include "platform/IProgress.h"

namespace {

// Smallest stored entity: the type code and a base block without matrix and
// approximation.
constexpr uint64_t kMinStoredEntityBytes = 4 + 96;

}  // namespace

void CGeoEntArray::Serialize(CArchive& ar, IProgress* progress) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(GetSize());
        for (int i = 0; i < GetSize(); ++i) {
            CGeoEntity* e = GetAt(i);
            ar << static_cast<int32_t>(e->GetType());
            e->Serialize(ar);
            if (progress && progress->IsCancelled())
                break;
        }
        return;
    }

    int32_t count = 0;
    ar >> count;
    // The smallest entity takes 100 bytes: 4 for the type code, then 12 for version, type and
    // flags, 52 for the box, 4 for has-matrix, 8 for the resolution, 16 for reserved, colours and
    // alpha, and 4 for has-approximation.
    ar.CheckCount(count, kMinStoredEntityBytes);
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        ar >> type;
        std::unique_ptr<CGeoEntity> e(CreateStoredEntity(type));
        if (!e || !e->Serialize(ar))
            ar.ThrowBadFormat();
        if (!Add(std::move(e)))
            ar.ThrowBadFormat();
        if (progress && progress->IsCancelled())
            break;
    }
}

int CGeoEntArray::Append(const CGeoEntArray& src) {
    const int count = src.GetSize();  // src may be this list
    for (int i = 0; i < count; ++i) {
        const CGeoEntity* s = src.GetAt(i);
        std::unique_ptr<CGeoEntity> e(CreateGeoEntity(s->GetType()));
        if (!e)
            continue;
        if (!e->CopyFrom(s))
            return 0;
        if (!Add(std::move(e)))
            return 0;
    }
    return 1;
}
