#pragma once
// Byte-level writers of small model files for the reader tests, written from
// the file layouts, independent of the readers.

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
