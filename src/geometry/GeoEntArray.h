#pragma once
// CGeoEntArray: the owning entity list of a geometry container and of the
// composite entities, with its stored form and its deep append.
//
// Stored form: int32 count, then per entity its int32 type code and its
// block.

#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"

class CArchive;
class IProgress;

class CGeoEntArray : public TPArray<CGeoEntity> {
public:
    // Storing writes every entity (stopping early when progress answers a
    // cancel). Loading appends the stored entities; it stops after an entity
    // when progress answers a cancel. A block that cannot be read back (a
    // type that CreateStoredEntity does not make, a failed entity load or
    // append) raises CArchiveException(badFormat): the stored blocks carry no
    // length, so nothing after it could be read. The entities added before
    // stay in the list.
    virtual void Serialize(CArchive& ar, IProgress* progress = nullptr);

    // Deep copies of src's entities appended in order; entities whose type
    // the factory does not make are skipped. 0 at the first copy or append
    // that fails (those appended before stay).
    int Append(const CGeoEntArray& src);
};
