#pragma once
// Float matrix and polygon helpers shared by the camera, the vertex buffers
// and the primitives.

#include "geometry/Vector.h"

// Inverse of a 4 x 4 matrix by LU decomposition with scaled partial
// pivoting (each row scaled by 1 / its largest absolute element), then
// forward and back substitution per unit column, in single precision.
// 0 and out untouched when a row is all zero or a pivot is zero.
int InvertMatrix(const tagTMATRIX& m, tagTMATRIX& out);

// Product a b of two matrices in the row-vector reading (p (a b) = (p a) b).
tagTMATRIX MultiplyRowForm(const tagTMATRIX& a, const tagTMATRIX& b);

// (in, 1) taken through m in the row-vector reading with all four columns:
// out[j] = sum over i of in4[i] m[i * 4 + j].
void TransformRow4(const float in4[4], const tagTMATRIX& m, float out4[4]);

// Point-in-polygon test of x against the polygon pts[0 .. n-1] in x and y:
// 0 outside, 1 inside or on an edge, 7 on a corner (x and y equal). For an
// inside point with depth given, *depth is the z of the polygon's plane at
// x's x and y (the least z of the polygon when the plane contains the
// viewing direction).
int InPolygon(const tagTVECTOR<float>& x, const tagTVECTOR<float>* pts, int n, float* depth);
