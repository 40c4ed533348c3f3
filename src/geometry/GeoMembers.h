#pragma once
// Owned member entities of the derived curves and surfaces (profiles,
// directrices, base curves and surfaces, boundary lists): their stored form
// and their deep copies.
//
// Stored form of a member: int32 present (0 or 1); when 1, int32 type code
// and the member's own block.

#include <memory>

class CArchive;
class CGeoEntArray;
class CGeoEntity;

// A new entity of one of the classes that imports make but the factory does
// not (boundary and offset curves, bounded and offset surfaces, planes); null
// for any other type. Throws std::bad_alloc.
std::unique_ptr<CGeoEntity> NewUnfactoriedEntity(int type);

// What loading a stored entity makes from its type code: the factory's
// class, else one of the classes above, so that a model imported with them
// reloads from what each stored (their base block and approximation). Null
// (a memory failure reported) when neither makes the type.
CGeoEntity* CreateStoredEntity(int type);

// A new deep copy of src (null for null). The classes the factory does not
// make for stored files (boundary and offset curves, bounded and offset
// surfaces, planes) are copied too, so that copying a composite keeps every
// member. Null when src's class cannot be made or the copy fails.
std::unique_ptr<CGeoEntity> CloneGeoEntity(const CGeoEntity* src);

// dst := deep copy of src (null for null); 0 when the copy cannot be made,
// dst then unchanged.
int CopyMember(std::unique_ptr<CGeoEntity>& dst, const CGeoEntity* src);

// dst := deep copies of src's entities, in order; 0 at the first that cannot
// be made (dst keeps those copied before).
int CopyMemberList(CGeoEntArray& dst, const CGeoEntArray& src);

// Stores or loads one member. Loading makes the member from its type code;
// a type the factory does not make or a member block that cannot be read
// gives 0. A presence flag other than 0 or 1 is a bad format: no stored file
// holds one.
int SerializeMember(CArchive& ar, std::unique_ptr<CGeoEntity>& member);

// 1 when any entity of the list answers IsFreeForm with 1 (the composites).
int AnyMemberFreeForm(const CGeoEntArray& members);

// The composites' stored block: the entity base block, then the member list
// (emptied first when loading). 0 when the base block fails.
int SerializeWithMembers(CGeoEntity& owner, CArchive& ar, CGeoEntArray& members);
