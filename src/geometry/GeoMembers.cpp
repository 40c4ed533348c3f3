/*
 * Creates, copies, stores and loads the entities that composites own. Creation joins two sources,
 * the factory and NewUnfactoriedEntity, and both copying and loading build on it. New objects stay
 * in a local unique_ptr until they are complete, so a failure part way destroys the partial object
 * instead of handing it to the owner.
 */
#include "geometry/GeoMembers.h"

#include <cstdint>
#include <new>

#include "geometry/GeoBoundCurve.h"
#include "geometry/GeoBoundSurf.h"
#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoOfsCurve.h"
#include "geometry/GeoOfsSurf.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoRidgeSurf.h"
#include "platform/Archive.h"

namespace {

std::unique_ptr<CGeoEntity> MakeUnstored(const CGeoEntity* src) {
    // Tested by class before the type code is looked at, so a ridge surface is copied into its own
    // class. A null result sends CloneGeoEntity on to the factory.
    if (dynamic_cast<const CGeoRidgeSurf*>(src))
        return std::make_unique<CGeoRidgeSurf>();
    return NewUnfactoriedEntity(src->GetType());
}

}  // namespace

std::unique_ptr<CGeoEntity> NewUnfactoriedEntity(int type) {
    switch (type) {
        case GEO_TYPE_BOUNDCURVE:
            return std::make_unique<CGeoBoundCurve>();
        case GEO_TYPE_OFSCURVE:
            return std::make_unique<CGeoOfsCurve>();
        case GEO_TYPE_PLANE:
            return std::make_unique<CGeoPlane>();
        case GEO_TYPE_BOUNDSURF:
            return std::make_unique<CGeoBoundSurf>();
        case GEO_TYPE_OFSSURF:
            return std::make_unique<CGeoOfsSurf>();
        default:
            return nullptr;
    }
}

CGeoEntity* CreateStoredEntity(int type) {
    if (CGeoEntity* e = CreateGeoEntity(type))
        return e;
    try {
        // release hands ownership to the caller as a raw pointer, matching what the factory
        // returns above.
        return NewUnfactoriedEntity(type).release();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

std::unique_ptr<CGeoEntity> CloneGeoEntity(const CGeoEntity* src) {
    if (src == nullptr)
        return nullptr;
    std::unique_ptr<CGeoEntity> copy;
    try {
        copy = MakeUnstored(src);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
    if (!copy)
        copy.reset(CreateGeoEntity(src->GetType()));
    if (!copy || !copy->CopyFrom(src))
        return nullptr;
    return copy;
}

int CopyMember(std::unique_ptr<CGeoEntity>& dst, const CGeoEntity* src) {
    if (src == nullptr) {
        dst.reset();
        return 1;
    }
    // The copy is finished before dst lets go of its old entity, so src may even be the entity dst
    // holds now.
    std::unique_ptr<CGeoEntity> copy = CloneGeoEntity(src);
    if (!copy)
        return 0;
    dst = std::move(copy);
    return 1;
}

int CopyMemberList(CGeoEntArray& dst, const CGeoEntArray& src) {
    // Without this test, RemoveAll would empty the source of a self-copy.
    if (&dst == &src)
        return 1;
    dst.RemoveAll();
    for (int i = 0; i < src.GetSize(); ++i) {
        std::unique_ptr<CGeoEntity> copy = CloneGeoEntity(src.GetAt(i));
        if (!copy || !dst.Add(std::move(copy)))
            return 0;
    }
    return 1;
}

int SerializeMember(CArchive& ar, std::unique_ptr<CGeoEntity>& member) {
    if (ar.IsStoring()) {
        if (member) {
            ar << int32_t(1) << static_cast<int32_t>(member->GetType());
            member->Serialize(ar);
        } else {
            ar << int32_t(0);
        }
        return 1;
    }
    int32_t present = 0;
    ar >> present;
    if (present != 0 && present != 1)
        ar.ThrowBadFormat();
    // From here on a failed load leaves the member null, not holding its former entity.
    member.reset();
    if (present == 0)
        return 1;
    int32_t type = 0;
    ar >> type;
    std::unique_ptr<CGeoEntity> loaded(CreateStoredEntity(type));
    if (!loaded || !loaded->Serialize(ar))
        return 0;
    member = std::move(loaded);
    return 1;
}

int AnyMemberFreeForm(const CGeoEntArray& members) {
    for (int i = 0; i < members.GetSize(); ++i)
        if (members.GetAt(i)->IsFreeForm() == 1)
            return 1;
    return 0;
}

int SerializeWithMembers(CGeoEntity& owner, CArchive& ar, CGeoEntArray& members) {
    // The qualified call bypasses virtual dispatch; a plain one would enter the owner's own
    // override, and recurse without end if that override calls this function.
    if (!owner.CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsLoading())
        members.RemoveAll();
    members.Serialize(ar, nullptr);
    return 1;
}
