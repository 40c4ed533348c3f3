#include "import/Stl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <strings.h>

#include "geometry/GeoEntity.h"

namespace {

constexpr int kBinaryHeaderSize = 80;
constexpr int kBinaryRecordSize = 50;
constexpr int kBinaryCornersOffset = 12;

// The accumulated mantissa stops taking digits beyond 2^28 - 1, so that a
// digit more never overflows 32 bits.
constexpr uint32_t kMantissaCap = 268435455u;
// An exponent this far out gives 0 or infinity anyway; the clamp keeps a
// line of digits from overflowing it.
constexpr int kExponentClamp = 400;

bool StartsWith(const char* line, const char* word) {
    return strncasecmp(line, word, std::strlen(word)) == 0;
}

float FloatOfBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A float32 whose exponent bits are all set is an infinity or a NaN.
constexpr uint32_t kFloatExponentBits = 0x7F800000u;

bool IsSeparator(unsigned char c) {
    return c <= ' ' || c >= 128;
}

// ParseReal, also saying whether the text was a whole number: at least one
// digit, ended by a blank, a control character or the end of the text. A
// letter where a number stands reads as 0 ("abc", "nan") and "1,5" as 1:
// a vertex must take neither for a coordinate.
const char* ParseNumber(const char* text, double* out, bool* wholeNumber) {
    static const double kPowers[21] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                       1e1,   1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0 && IsSeparator(*p))
        ++p;
    if (*p == 0)
        return nullptr;

    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    uint32_t value = 0;
    int exponent = 0;
    const unsigned char* digitsStart = p;
    while (*p >= '0' && *p <= '9') {
        if (value > kMantissaCap) {
            if (exponent < kExponentClamp)
                ++exponent;
        } else {
            value = value * 10 + static_cast<uint32_t>(*p - '0');
        }
        ++p;
    }
    bool digit = p != digitsStart;
    if (*p == '.') {
        ++p;
        const unsigned char* fractionStart = p;
        while (*p >= '0' && *p <= '9') {
            if (value <= kMantissaCap) {
                value = value * 10 + static_cast<uint32_t>(*p - '0');
                if (exponent > -kExponentClamp)
                    --exponent;
            }
            ++p;
        }
        digit = digit || p != fractionStart;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negativeExponent = false;
        if (*p == '-') {
            negativeExponent = true;
            ++p;
        } else if (*p == '+') {
            ++p;
        }
        int written = 0;
        while (*p >= '0' && *p <= '9') {
            if (written < 100000)
                written = written * 10 + (*p - '0');
            ++p;
        }
        exponent += negativeExponent ? -written : written;
    }
    if (exponent > kExponentClamp)
        exponent = kExponentClamp;
    if (exponent < -kExponentClamp)
        exponent = -kExponentClamp;

    double result = value;
    while (exponent < -10) {
        result *= 0.1;
        ++exponent;
    }
    while (exponent > 10) {
        result *= 10.0;
        --exponent;
    }
    result *= kPowers[exponent + 10];
    *out = negative ? -result : result;
    *wholeNumber = digit && IsSeparator(*p);
    if (*p != 0)
        ++p;
    return reinterpret_cast<const char*>(p);
}

// The three numbers of a vertex line (the text after "vertex"). A missing
// number, a word where a number stands ("abc", "nan", "inf", "1x") or a
// number that overflows to infinity makes the corner unreadable: false.
bool ParseCorner(const char* text, CVector& corner) {
    double xyz[3];
    for (double& v : xyz) {
        bool whole = false;
        text = ParseNumber(text, &v, &whole);
        if (!text || !whole)
            return false;
    }
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
        return false;
    corner = CVector(xyz[0], xyz[1], xyz[2]);
    return true;
}

}  // namespace

const char* ParseReal(const char* text, double* out) {
    bool whole = false;
    return ParseNumber(text, out, &whole);
}

int CStlEntity::ReadAscii(CStl&) {
    return 1;
}

int CStlEntity::ReadBinary(CStl&) {
    return 1;
}

std::unique_ptr<CGeoEntity> CStlEntity::ToGeo() const {
    return nullptr;
}

int CStlFacet::SetFromBinary(const unsigned char* record) {
    uint32_t bits[9];
    std::memcpy(bits, record + kBinaryCornersOffset, sizeof bits);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (uint32_t& b : bits)
        b = __builtin_bswap32(b);
#endif
    // One test for the whole record, not a branch per number.
    uint32_t nonFinite = 0;
    for (uint32_t b : bits)
        nonFinite |= static_cast<uint32_t>((b & kFloatExponentBits) == kFloatExponentBits);
    if (nonFinite)
        return 0;
    for (int k = 0; k < 3; ++k)
        corner[k] =
            CVector(FloatOfBits(bits[3 * k]), FloatOfBits(bits[3 * k + 1]), FloatOfBits(bits[3 * k + 2]));
    count = 3;
    return 1;
}

int CStlFacet::ReadBinary(CStl& reader) {
    unsigned char record[kBinaryRecordSize];
    if (reader.Read(record, kBinaryRecordSize) != kBinaryRecordSize)
        throw CArchiveException(CArchiveException::endOfFile);
    return SetFromBinary(record);
}

int CStlFacet::ReadAscii(CStl& reader) {
    char line[CStl::kLineSize];
    for (;;) {
        int more = reader.ReadLine(line, sizeof line, 1);
        if (StartsWith(line, "outer loop"))
            break;
        if (!more)
            return 0;
    }
    int corners = 0;
    for (;;) {
        int more = reader.ReadLine(line, sizeof line, 1);
        if (StartsWith(line, "vertex")) {
            if (corners < 3) {
                if (!ParseCorner(line + 6, corner[corners]))
                    return 0;
                ++corners;
            }
        } else if (StartsWith(line, "endloop")) {
            // A loop closed before its third corner has no triangle to give.
            if (corners < 3)
                return 0;
            count = 3;
        } else if (StartsWith(line, "endfacet")) {
            return 1;
        }
        if (!more)
            return 0;
    }
}

std::unique_ptr<CGeoEntity> CStlFacet::ToGeo() const {
    const CVector corners[4] = {corner[0], corner[1], corner[2], CVector()};
    return MakeRecordFacet(count, corners);
}

CStl::CStl() = default;

CStl::~CStl() = default;

int CStl::Read() {
    return IsBinaryStl() ? ReadBinaryStl() : ReadAsciiStl();
}

int CStl::Convert(CGeometry* geometry) {
    // Records are asked for in order, each once: a block goes as soon as its
    // last facet is made.
    const int result = ConvertMesh(geometry, m_count, [this](size_t i) {
        Block& block = m_blocks[i / kRecordsPerBlock];
        const size_t offset = i % kRecordsPerBlock;
        std::unique_ptr<CGeoEntity> entity = block[offset].ToGeo();
        if (offset + 1 == block.size())
            Block().swap(block);
        return entity;
    });
    ClearRecords();
    return result;
}

CStlFacet& CStl::AddRecord() {
    if (m_count % kRecordsPerBlock == 0) {
        m_blocks.emplace_back();
        // A binary file says how many facets follow: the last block is
        // made no larger than it needs.
        if (m_expected > m_count)
            m_blocks.back().reserve(std::min(kRecordsPerBlock, m_expected - m_count));
    }
    m_blocks.back().emplace_back();
    ++m_count;
    return m_blocks.back().back();
}

void CStl::DropLastRecord() {
    m_blocks.back().pop_back();
    if (m_blocks.back().empty())
        m_blocks.pop_back();
    --m_count;
}

void CStl::ClearRecords() {
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_count = 0;
    m_expected = 0;
}

int CStl::IsBinaryStl() {
    Seek(kBinaryHeaderSize, CFile::begin);
    const uint32_t n = static_cast<uint32_t>(ReadInt());
    const uint64_t length = static_cast<uint64_t>(GetLength());
    SeekToBegin();
    // In 64 bits: 50 x a count near 2^32 does not fit 32, and files beyond
    // 2 GiB exist.
    return uint64_t(kBinaryHeaderSize) + 4 + uint64_t(kBinaryRecordSize) * n == length ? 1 : 0;
}

int CStl::ReadBinaryStl() {
    Seek(kBinaryHeaderSize, CFile::begin);
    const uint32_t n = static_cast<uint32_t>(ReadInt());
    ClearRecords();
    // The length test has vouched for n.
    m_blocks.reserve((n + kRecordsPerBlock - 1) / kRecordsPerBlock);
    m_expected = n;
    for (uint32_t i = 0; i < n; ++i) {
        if (!StepProgress())
            return 0;
        if (!AddRecord().ReadBinary(*this))
            return 0;
    }
    return 1;
}

int CStl::ReadAsciiStl() {
    // Exporters write an assembly as one solid after another; the model is
    // all of them. Lines outside a solid are skipped, but a facet there
    // belongs to no solid and marks the file as damaged.
    char line[kLineSize];
    ClearRecords();
    bool inSolid = false;
    bool anySolid = false;
    for (;;) {
        if (!StepProgress())
            return 0;
        const int more = ReadLine(line, sizeof line, 1);
        if (!inSolid) {
            if (StartsWith(line, "solid")) {
                inSolid = true;
                anySolid = true;
            } else if (anySolid && StartsWith(line, "facet normal")) {
                return 0;
            }
        } else if (StartsWith(line, "facet normal")) {
            if (!AddRecord().ReadAscii(*this)) {
                DropLastRecord();
                return 0;
            }
        } else if (StartsWith(line, "endsolid") || StartsWith(line, "end solid")) {
            inSolid = false;
        }
        if (!more)
            return anySolid && !inSolid ? 1 : 0;
    }
}
