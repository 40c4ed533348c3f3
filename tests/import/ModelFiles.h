#pragma once
// Byte-level writers of small model files for the reader tests, written from
// the file layouts, independent of the readers.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct TestTriangle {
    float c[3][3];
};

inline void PutU32(std::string& out, uint32_t v, bool bigEndian = false) {
    for (int i = 0; i < 4; ++i) {
        int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

inline void PutF32(std::string& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}

inline void PutF64(std::string& out, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Triangle i of a generated model: distinct, exactly representable corners.
inline TestTriangle MakeTriangle(int i) {
    const float x = static_cast<float>(i % 100);
    const float y = static_cast<float>(i / 100);
    return TestTriangle{{{x, y, 0.5f}, {x + 1.0f, y, 0.25f}, {x, y + 1.0f, 1.0f + 0.125f * (i % 8)}}};
}

// Binary form: 80-byte header, count, 50-byte records (normal, corners, attribute).
inline std::string BinaryStl(const std::vector<TestTriangle>& triangles, const std::string& header = "") {
    std::string out(80, '\0');
    out.replace(0, std::min<size_t>(header.size(), 80), header.substr(0, 80));
    PutU32(out, static_cast<uint32_t>(triangles.size()));
    for (const TestTriangle& t : triangles) {
        for (int k = 0; k < 3; ++k)
            PutF32(out, 9.0f);  // a wrong normal, never read
        for (const auto& corner : t.c)
            for (float v : corner)
                PutF32(out, v);
        out.append(2, '\0');
    }
    return out;
}

inline std::vector<TestTriangle> Triangles(int n) {
    std::vector<TestTriangle> out;
    for (int i = 0; i < n; ++i)
        out.push_back(MakeTriangle(i));
    return out;
}

// A UV sphere about the origin: `segments` around Z, `stacks` from pole to
// pole, 2 x segments x (stacks - 1) triangles (a modeller's export of a
// ball).
inline std::vector<TestTriangle> SphereTriangles(double radius, int segments, int stacks) {
    const double pi = 3.14159265358979323846;
    auto at = [&](int stack, int segment) {
        const double polar = pi * stack / stacks, azimuth = 2.0 * pi * segment / segments;
        return std::array<float, 3>{static_cast<float>(radius * std::sin(polar) * std::cos(azimuth)),
                                    static_cast<float>(radius * std::sin(polar) * std::sin(azimuth)),
                                    static_cast<float>(radius * std::cos(polar))};
    };
    std::vector<TestTriangle> out;
    auto add = [&](const std::array<float, 3>& a, const std::array<float, 3>& b,
                   const std::array<float, 3>& c) {
        out.push_back(TestTriangle{{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}}});
    };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < segments; ++j) {
            const auto a = at(i, j), b = at(i, j + 1), c = at(i + 1, j), d = at(i + 1, j + 1);
            // Two corners of a cell at a pole are the pole: one triangle.
            if (i > 0)
                add(a, c, b);
            if (i < stacks - 1)
                add(b, c, d);
        }
    return out;
}

// The twelve triangles of the cube 0..edge, two a side.
inline std::vector<TestTriangle> CubeTriangles(float e) {
    const float c[8][3] = {{0, 0, 0}, {e, 0, 0}, {e, e, 0}, {0, e, 0},
                           {0, 0, e}, {e, 0, e}, {e, e, e}, {0, e, e}};
    const int q[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<TestTriangle> out;
    for (const auto& f : q) {
        const int halves[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& h : halves) {
            TestTriangle t;
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a)
                    t.c[k][a] = c[h[k]][a];
            out.push_back(t);
        }
    }
    return out;
}

struct V3dFile {
    bool bigEndian = false;
    std::string signature = "BIN3D VELTOR K.S. CORPORATION";
    int32_t version = 256;
    double scale = 0.001;
    int32_t word = 0;
    std::vector<int32_t> vertices;  // x, y, z per vertex
    std::vector<int32_t> faces;     // four indices per facet
    int64_t vertexCount = -1;       // -1: from vertices, else the 32 bits written
    int64_t faceCount = -1;         // -1: from faces

    std::string Bytes() const {
        std::string out(32, '\0');
        out.replace(0, signature.size(), signature);
        out.append(32, '\0');
        // The mark: "IIII" for little-endian integers, anything else swaps.
        out.append(bigEndian ? "MMMM" : "IIII");
        PutU32(out, static_cast<uint32_t>(version), bigEndian);
        PutF64(out, scale);  // little-endian in every file
        out.append(48, '\0');
        PutU32(out, static_cast<uint32_t>(word), bigEndian);
        PutU32(out, static_cast<uint32_t>(vertexCount >= 0 ? vertexCount : int64_t(vertices.size() / 3)),
               bigEndian);
        PutU32(out, static_cast<uint32_t>(faceCount >= 0 ? faceCount : int64_t(faces.size() / 4)), bigEndian);
        for (int32_t v : vertices)
            PutU32(out, static_cast<uint32_t>(v), bigEndian);
        for (int32_t f : faces)
            PutU32(out, static_cast<uint32_t>(f), bigEndian);
        return out;
    }
};
