#pragma once
// Byte fixtures for stored geometry blocks: a little-endian byte builder
// written independently of the archive, and helpers that store an entity
// into bytes and load one back.

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "geometry/GeoEntity.h"
#include "platform/Archive.h"
#include "platform/File.h"

class Bytes {
public:
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& F64(double v) { return Raw(&v, 8); }
    Bytes& F32(float v) { return Raw(&v, 4); }
    Bytes& Vec(double x, double y, double z) { return F64(x).F64(y).F64(z); }
    Bytes& Append(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    // The base block of a freshly initialised entity (no matrix, no
    // approximation) with the given box.
    Bytes& DefaultBase(int type, int flags, double lo = 0.0, double hi = 0.0, int valid = 0) {
        I32(100).I32(type).I32(flags);
        Vec(lo, lo, lo).Vec(hi, hi, hi).I32(valid);
        I32(0);                                   // no matrix
        F64(10.0).I32(0).I32(0).I32(0x00C08000);  // resolution, reserved, colours
        F32(1.0f).I32(0);                         // alpha, no approximation
        return *this;
    }

    std::vector<uint8_t> data;

private:
    // Little-endian whatever the host: byte by byte from the value's bits.
    Bytes& Raw(const void* p, size_t n) {
        uint64_t bits = 0;
        std::memcpy(&bits, p, n);
        for (size_t i = 0; i < n; ++i)
            data.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
};

inline std::vector<uint8_t> StoreEntity(CGeoEntity& e) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    e.Serialize(ar);
    ar.Close();
    return file.Data();
}

// Loads bytes into e; returns Serialize's result and, in left, the bytes not read.
inline int LoadEntity(CGeoEntity& e, const std::vector<uint8_t>& bytes, uint64_t* left = nullptr) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    const int result = e.Serialize(ar);
    if (left)
        *left = ar.BytesLeft();
    return result;
}

// Byte-for-byte comparison that names the first differing offset.
inline testing::AssertionResult SameBytes(const std::vector<uint8_t>& actual,
                                          const std::vector<uint8_t>& expected) {
    const size_t n = actual.size() < expected.size() ? actual.size() : expected.size();
    for (size_t i = 0; i < n; ++i)
        if (actual[i] != expected[i])
            return testing::AssertionFailure() << "first difference at byte " << i << ": " << int(actual[i])
                                               << " vs " << int(expected[i]);
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "sizes " << actual.size() << " vs " << expected.size();
    return testing::AssertionSuccess();
}
