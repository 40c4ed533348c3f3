#pragma once
// The two-dimensional array: elements row by row (element (r, c) at
// r * cols + c) with a row and a column count. As TMatrix<double> of 4 x 4 it
// is an entity's transform: a point p maps to M (p.x, p.y, p.z, 1), the
// translation in column 3, row 3 unused. Also the weight tables, control
// nets and point grids of the surfaces.
//
// Stored form: int32 rows, int32 cols, then rows x cols elements row by row.

#include <cstdint>
#include <type_traits>

#include "geometry/TArray.h"
#include "geometry/Vector.h"
#include "platform/Archive.h"
#include "platform/File.h"

// Selects the transform constructor: a 4 x 4 identity.
enum MatrixInit { MATRIX_TRANSFORM };

template <class T>
class TMatrix {
public:
    TArray<T, T> elements;
    int rows = 0;
    int cols = 0;

    TMatrix() = default;

    // The transform constructor: 4 x 4 identity (empty when the block
    // cannot be had).
    template <class U = T, std::enable_if_t<std::is_arithmetic<U>::value, int> = 0>
    explicit TMatrix(MatrixInit) {
        if (elements.SetSize(16))
            rows = cols = 4;
        if (elements.GetSize() != 0 && rows == cols)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    SetAt(r, c, r == c ? T(1) : T(0));
    }

    TMatrix(const TMatrix& src) { Copy(src); }
    TMatrix& operator=(const TMatrix& src) {
        Copy(src);
        return *this;
    }

    // 0 when the elements cannot be copied; rows and cols then describe
    // what the array still holds, so no access can run past it.
    int Copy(const TMatrix& src) {
        if (&src == this)
            return 1;
        if (!elements.Copy(src.elements))
            return 0;
        rows = src.rows;
        cols = src.cols;
        return 1;
    }

    // Sizes the array to dims[0] x dims[1]; on failure 0 with rows and cols
    // unchanged.
    int SetDimension(const int dims[2]) { return SetDimension(dims[0], dims[1]); }
    int SetDimension(int r, int c) {
        if (r < 0 || c < 0 || static_cast<int64_t>(r) * c > INT32_MAX)
            return 0;
        if (!elements.SetSize(r * c))
            return 0;
        rows = r;
        cols = c;
        return 1;
    }

    // No bounds checking.
    void SetAt(int r, int c, T v) { elements[r * cols + c] = v; }
    T GetAt(int r, int c) const { return elements[r * cols + c]; }

    // out = M (p, 1). A matrix too small to be a transform leaves the point
    // as it is rather than reading past its elements. out may be p.
    template <class U = T, std::enable_if_t<std::is_same<U, double>::value, int> = 0>
    CVector& TransformPoint(CVector& out, const CVector& p) const {
        if (rows < 3 || cols < 4) {
            out = p;
            return out;
        }
        const double x = GetAt(0, 0) * p.x + GetAt(0, 1) * p.y + GetAt(0, 2) * p.z + GetAt(0, 3);
        const double y = GetAt(1, 0) * p.x + GetAt(1, 1) * p.y + GetAt(1, 2) * p.z + GetAt(1, 3);
        const double z = GetAt(2, 0) * p.x + GetAt(2, 1) * p.y + GetAt(2, 2) * p.z + GetAt(2, 3);
        out = CVector(x, y, z);
        return out;
    }
};

// Stored elements: a double as one float64, a CVector as three.
inline void WriteMatrixElement(CArchive& ar, double v) {
    ar << v;
}
inline void WriteMatrixElement(CArchive& ar, const CVector& v) {
    ar << v.x << v.y << v.z;
}
inline void ReadMatrixElement(CArchive& ar, double& v) {
    ar >> v;
}
inline void ReadMatrixElement(CArchive& ar, CVector& v) {
    ar >> v.x >> v.y >> v.z;
}
template <class T>
constexpr uint64_t StoredMatrixElementSize() {
    return std::is_same<T, CVector>::value ? 3 * sizeof(double) : sizeof(double);
}

template <class T>
void WriteMatrix(CArchive& ar, const TMatrix<T>& m) {
    ar << static_cast<int32_t>(m.rows) << static_cast<int32_t>(m.cols);
    const int n = m.rows * m.cols;
    for (int i = 0; i < n; ++i)
        WriteMatrixElement(ar, m.elements[i]);
}

// Reads a stored matrix into m. Negative dimensions or more elements than
// the bytes left raise badFormat. When m cannot be sized the elements are
// skipped (the stream stays aligned) and the result is 0; otherwise 1.
template <class T>
int ReadMatrix(CArchive& ar, TMatrix<T>& m) {
    int32_t rows = 0, cols = 0;
    ar >> rows >> cols;
    if (rows < 0 || cols < 0)
        ar.ThrowBadFormat();
    const int64_t count = static_cast<int64_t>(rows) * cols;
    ar.CheckCount(count, StoredMatrixElementSize<T>());
    if (!m.SetDimension(rows, cols)) {
        T skipped{};
        for (int64_t i = 0; i < count; ++i)
            ReadMatrixElement(ar, skipped);
        return 0;
    }
    for (int64_t i = 0; i < count; ++i)
        ReadMatrixElement(ar, m.elements[static_cast<int>(i)]);
    return 1;
}
