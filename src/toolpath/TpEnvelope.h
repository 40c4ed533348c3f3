#pragma once
// CTpEnvelope: the height profile of one straight pattern segment. The
// segment's vertical plane is cut by the cutter's offset primitives of the
// mesh facets, ridges and vertices near it; the envelope keeps the upper
// envelope of all section lines above a floor, cleans small features out of
// it and appends it to a path polyline.
//
// The profile lives in the plane's own coordinates (u, z): u is x for a
// segment along X, y for a segment along Y. Its pieces are 3-D lines lying
// in the plane, each with start u < end u, in u order. Until the clean-ups
// they cover the segment's u range without gaps, though neighbouring pieces
// may differ in height at their common u (a vertical step of the path).
//
// The result depends on the order in which section lines arrive and on every
// snapping distance below: callers keep the primitive order of the pass.
//
// While lines arrive the pieces live in the envelope's own working storage:
// plain (u, z) records in one block with a movable gap at the last edit, so
// that searches read neighbouring memory and an insert or removal moves only
// the records between two edits. The 3-D pieces of `profile` are made from
// them (their third coordinate is the plane's value; Init's floor piece lies
// in the plane as well, since the segment's limits do).

#include <cstddef>
#include <vector>

#include "geometry/GeoLine.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolySeg.h"

class CGeoPolyline;
class CToolShape;
struct TSectionBound;

// One piece of a profile in plane coordinates, start u below end u.
struct CTpPiece {
    double u0;
    double z0;
    double u1;
    double z1;
    // The fast search's memory: 1 while this piece and the next are known
    // not to lie on one line.
    unsigned char apartFromNext;
};

// The pieces of a profile in u order: one block with a gap. An insert or a
// removal first moves the gap to its index, so edits close together move few
// records. Inserts report a failed allocation and return 0.
class CTpPieceList {
public:
    size_t Size() const { return m_block.size() - (m_gapEnd - m_gapStart); }
    CTpPiece& operator[](size_t i) { return m_block[i < m_gapStart ? i : i + (m_gapEnd - m_gapStart)]; }
    const CTpPiece& operator[](size_t i) const {
        return m_block[i < m_gapStart ? i : i + (m_gapEnd - m_gapStart)];
    }
    void Clear();
    int Insert(size_t index, const CTpPiece& piece);
    int Append(const CTpPiece& piece) { return Insert(Size(), piece); }
    void Erase(size_t index);

private:
    void MoveGap(size_t index);

    std::vector<CTpPiece> m_block;
    // Unused records [m_gapStart, m_gapEnd) of the block.
    size_t m_gapStart = 0;
    size_t m_gapEnd = 0;
};

class CTpEnvelope {
public:
    CTpEnvelope();
    virtual ~CTpEnvelope();
    CTpEnvelope(const CTpEnvelope&) = delete;
    CTpEnvelope& operator=(const CTpEnvelope&) = delete;

    // 1: the segment runs along X (plane y = const); else along Y.
    void SetDirection(int alongX);
    // The one floor piece over the segment's u range.
    int Init();

    // Section the primitive that tool has just prepared and raise the
    // profile to it; 0 when the section or an allocation fails.
    int AddFacet(CToolShape* tool);
    int AddEdge(CToolShape* tool);
    int AddVertex(CToolShape* tool);
    // Whether some section lines within bound could change the pieces: false
    // only when, for sure, every line AddLine would raise the profile to
    // leaves each piece it overlaps as it is (the piece is at least as high
    // there, by MergeAt's tests) and no two neighbours in its range could be
    // joined (each pair is remembered apart). Only the fast form remembers,
    // so the plain form always answers true; so do pieces behind `profile`.
    // Pairs in range not yet tested are tested here, as the join would.
    bool CanRaise(const TSectionBound& bound);
    // Raises the profile to one straight line of the plane (its box current).
    // Unlike the three above it leaves `profile` current.
    int AddLine(const CGeoLine& line);
    // The upper envelope of piece and line over their common u range; at
    // most three pieces replace piece.
    int MergePiece(CGeoLine* piece, const CGeoLine& line);
    // A copy of piece before before (appended when null).
    int InsertPiece(const CGeoLine* piece, const CGeoLine* before);
    // Height of piece's line at u.
    double GetZAt(double u, const CGeoLine& piece) const;

    // Brings `profile` in step with the pieces the section lines made: after
    // AddFacet, AddEdge and AddVertex it lags behind until this, AddLine,
    // MergePiece, InsertPiece, a clean-up or MakePolyline. Every other call
    // leaves it current, and a change made to it from outside while it is
    // current is taken up by the next call that raises the profile. 0 when
    // an allocation fails.
    int SyncProfile();

    // The clean-ups, in the order MakePolyline runs them; each returns 1
    // (0 only when `profile` cannot be brought in step).
    int RemoveSteps();
    int RemoveSmallFeatures();
    int MergeCollinear();
    // Cleans up and appends the profile's points to out (reversed with the
    // reverse flag); a first point equal to out's last is not repeated.
    int MakePolyline(CGeoPolyline* out);
    // Appends line's points to out, the first one only when it differs
    // from out's last: how MakePolyline appends a profile.
    static int JoinPoints(const CGeoPolyline& line, CGeoPolyline* out);

    // Pieces covered by a new line found by a search over the piece ends
    // (steps from the piece the line before ended in, a few of one piece and
    // then doubling, then bisection) instead of a walk from the first piece.
    // Both give the same pieces: the ends rise monotonically until the
    // clean-ups. The fast form also remembers which neighbouring pieces it
    // found not to lie on one line, so that lines that change nothing skip
    // them; a profile changed from outside makes it forget.
    int fastSearch = 0;

    // The pieces as 3-D lines; behind the working pieces after AddFacet,
    // AddEdge and AddVertex until SyncProfile.
    CGeoPolySeg profile;
    CGeoPlane plane;
    int reverse = 0;
    // The passes set it to the pitch; it bounds the small-feature clean-up.
    double tolerance = 0.1;

    // Plane coordinate and u range of the segment.
    double GetU(const CVector& p) const { return plane.kind == GEO_PLANE_X ? p.y : p.x; }
    double GetAxisValue() const { return plane.GetValue(); }
    double GetLo() const { return GetU(plane.limits.min); }
    double GetHi() const { return GetU(plane.limits.max); }

private:
    int AddSection(int (CToolShape::*section)(const CGeoPlane*, CGeoPolySeg*), CToolShape* tool);
    // AddLine on the working pieces.
    int RaiseTo(const CGeoLine& line);
    // Makes the working pieces the profile's, unless they are already.
    int TakeUpProfile();
    bool PiecesMatchProfile() const;
    // The 3-D point of plane coordinates u, z.
    CVector PointAt(double u, double z) const;
    // The 3-D line of a piece.
    void MakeLine(CGeoLine& out, const CTpPiece& piece) const;
    static double GetZAt(double u, const CTpPiece& piece);
    // Index of the first piece whose end u lies beyond g, the last piece when
    // none does. The fast search starts looking at index hint.
    int FindFirstPiece(double g, int hint) const;
    // Index of the last piece whose start u lies before m, the first piece
    // when none does. The fast search starts looking at index hint.
    int FindLastPiece(double m, int hint) const;
    // MergePiece on the piece at index; inserted counts the pieces added
    // after it.
    int MergeAt(int index, const CTpPiece& line, int& inserted);
    void SetU(CVector& p, double u) const;

    // Section lines of one primitive, emptied after each use.
    CGeoPolySeg m_lines;
    // Where the next search starts: the piece that holds the last line's end
    // (its first piece when it was too short to count).
    int m_lastPiece = 0;
    // The fast form's memory is the pieces' apartFromNext flags, valid while
    // m_memoValid is set: pieces changed without it (the plain search) or
    // taken up from `profile` make it forget.
    bool MemoReady();
    // The join's test: piece and next (its neighbour) lie on one line.
    bool OnOneLine(const CTpPiece& piece, const CTpPiece& next) const;
    // Piece index changed: its pairs with both neighbours are unknown again.
    void Touched(int index);
    bool m_memoValid = false;

    // The working pieces.
    CTpPieceList m_pieces;
    // The pieces are newer than `profile` (section lines raised them).
    bool m_piecesAhead = false;
    // The pieces were `profile`'s when it was last current; TakeUpProfile
    // checks that it has not changed since.
    bool m_piecesValid = false;
    // Working lines of MergeAt and SyncProfile, kept so that no entity is
    // made per section line; only their ends change (the rest stays as made).
    CGeoLine m_crossA;
    CGeoLine m_crossB;
    CGeoLine m_made;
};
