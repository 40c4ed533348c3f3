#pragma once
// The faces one model import may make in all. A damaged or hostile file can
// ask for any number of faces through small numbers (an array of copies, a
// fine grid over a huge surface); every builder of a large mesh takes its
// faces from the budget before it makes them, and an import whose budget
// runs out is refused instead of taking the machine's memory. Faces a
// file stores one by one (an STL's triangles, a drawing's own faces) cost
// what the file holds and are not counted.
//
// A budget is in force for the thread while a CFaceBudget lives (the
// innermost one when they nest); without one, Take always succeeds.

#include <cstdint>

// The faces a model may have: about 1.7 GB for the heaviest kind (separate
// facets, each its own entity with its one-face mesh); meshes of a surface
// or a grid need a quarter of that.
constexpr int64_t GEO_IMPORT_FACE_LIMIT = 5000000;

class CFaceBudget {
public:
    explicit CFaceBudget(int64_t limit = GEO_IMPORT_FACE_LIMIT);
    ~CFaceBudget();
    CFaceBudget(const CFaceBudget&) = delete;
    CFaceBudget& operator=(const CFaceBudget&) = delete;

    // Takes faces from the budget in force: false, and the budget marked as
    // exceeded, when they do not fit (nothing is taken then); true without
    // a budget. A negative count takes nothing.
    static bool Take(int64_t faces);
    // true when faces more would fit the budget in force (true without
    // one); when they would not, the budget is marked as exceeded. Nothing
    // is taken: for a reader that counts what its file asks for before it
    // makes anything.
    static bool Check(int64_t faces);
    // true when the budget in force has run out.
    static bool InForceExceeded();
    // The faces the budget in force still holds (none once it has run
    // out); INT64_MAX without one. For a trial run under a budget of its
    // own that must not ask for more than the import may still make.
    static int64_t Remaining();

    bool Exceeded() const { return m_exceeded; }
    int64_t Limit() const { return m_limit; }
    int64_t Used() const { return m_used; }

private:
    int64_t m_limit;
    int64_t m_used = 0;
    bool m_exceeded = false;
    CFaceBudget* m_outer;
};

// Faces of a grid of a x b segments, saturating instead of overflowing
// (counts from damaged numbers).
int64_t GridFaces(double a, double b);
