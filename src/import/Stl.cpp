#include "import/Stl.h"

#include <cstring>
#include <new>
#include <strings.h>

#include "geometry/GeoFacet.h"
#include "import/ImportReport.h"
#include "platform/Messages.h"

namespace {

constexpr unsigned IDS_UNEXPECTED_FORMAT = 61728;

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

float FloatLE(const unsigned char* p) {
    uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

const char* ParseReal(const char* text, double* out) {
    static const double kPowers[21] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                       1e1,   1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0 && (*p <= ' ' || *p >= 128))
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
    while (*p >= '0' && *p <= '9') {
        if (value > kMantissaCap) {
            if (exponent < kExponentClamp)
                ++exponent;
        } else {
            value = value * 10 + static_cast<uint32_t>(*p - '0');
        }
        ++p;
    }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            if (value <= kMantissaCap) {
                value = value * 10 + static_cast<uint32_t>(*p - '0');
                if (exponent > -kExponentClamp)
                    --exponent;
            }
            ++p;
        }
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
    if (*p != 0)
        ++p;
    return reinterpret_cast<const char*>(p);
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

void CStlFacet::SetFromBinary(const unsigned char* record) {
    const unsigned char* p = record + kBinaryCornersOffset;
    for (CVector& c : corner) {
        c = CVector(FloatLE(p), FloatLE(p + 4), FloatLE(p + 8));
        p += 12;
    }
    count = 3;
}

int CStlFacet::ReadBinary(CStl& reader) {
    unsigned char record[kBinaryRecordSize];
    if (reader.Read(record, kBinaryRecordSize) != kBinaryRecordSize)
        throw CArchiveException(CArchiveException::endOfFile);
    SetFromBinary(record);
    return 1;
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
                const char* p = line + 6;
                double xyz[3];
                for (double& v : xyz) {
                    p = ParseReal(p, &v);
                    if (!p)
                        return 0;
                }
                corner[corners++] = CVector(xyz[0], xyz[1], xyz[2]);
            }
        } else if (StartsWith(line, "endloop")) {
            count = 3;
        } else if (StartsWith(line, "endfacet")) {
            return 1;
        }
        if (!more)
            return 0;
    }
}

std::unique_ptr<CGeoEntity> CStlFacet::ToGeo() const {
    try {
        auto facet = std::make_unique<CGeoFacet>();
        facet->count = count;
        for (int i = 0; i < 3; ++i)
            facet->vertex[i] = corner[i];
        return facet;
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return nullptr;
    }
}

CStl::CStl() = default;

CStl::~CStl() = default;

int CStl::Read() {
    return IsBinaryStl() ? ReadBinaryStl() : ReadAsciiStl();
}

int CStl::Convert(CGeometry* geometry) {
    return ConvertMesh(geometry, m_records.size(), [this](size_t i) { return m_records[i].ToGeo(); });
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
    m_records.clear();
    m_records.reserve(n);  // the length test has vouched for n
    for (uint32_t i = 0; i < n; ++i) {
        if (!StepProgress())
            return 0;
        m_records.emplace_back();
        m_records.back().ReadBinary(*this);
    }
    return 1;
}

int CStl::ReadAsciiStl() {
    char line[kLineSize];
    for (;;) {
        int more = ReadLine(line, sizeof line, 1);
        if (StartsWith(line, "solid"))
            break;
        if (!more) {
            ShowMessage(IDS_UNEXPECTED_FORMAT, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    m_records.clear();
    for (;;) {
        if (!StepProgress())
            return 0;
        int more = ReadLine(line, sizeof line, 1);
        if (StartsWith(line, "facet normal")) {
            m_records.emplace_back();
            if (!m_records.back().ReadAscii(*this)) {
                m_records.pop_back();
                break;
            }
        } else if (StartsWith(line, "endsolid") || StartsWith(line, "end solid")) {
            return 1;
        }
        if (!more)
            break;
    }
    // A damaged facet or a file that ends before its solid does: reported
    // like any other file that cannot be read.
    ShowMessage(IDS_UNEXPECTED_FORMAT, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}
