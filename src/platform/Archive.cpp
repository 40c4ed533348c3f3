/*
 * Turns values into bytes and back through one fixed buffer, in the single direction chosen at
 * construction. The number operators go through WriteLE or ReadLE, and strings go as a length
 * prefix followed by raw characters. While loading, m_cur to m_end holds bytes read ahead; while
 * storing, the bytes before m_cur still wait to be written. The file is not owned and must outlive
 * the archive.
 */
#include "platform/Archive.h"

#include <cstring>

CArchive::CArchive(CFile* file, Mode mode) : m_file(file), m_mode(mode), m_buffer(kBufferSize) {}

CArchive::~CArchive() {
    // An exception leaving a destructor would end the program, so a failed last write goes
    // unreported here; call Close first to learn of it.
    if (!m_closed && IsStoring()) {
        try {
            FlushBuffer();
        } catch (...) {
        }
    }
}

[[noreturn]] void CArchive::ThrowBadFormat() const {
    throw CArchiveException(CArchiveException::badFormat, m_file ? m_file->GetFilePath() : std::string());
}

[[noreturn]] void CArchive::ThrowEndOfFile() const {
    throw CArchiveException(CArchiveException::endOfFile, m_file ? m_file->GetFilePath() : std::string());
}

// Called only when the buffer is drained, since it overwrites what is there; m_end == 0 afterwards
// means the file has no more bytes.
void CArchive::FillBuffer() {
    m_cur = 0;
    m_end = m_file->Read(m_buffer.data(), m_buffer.size());
}

void CArchive::FlushBuffer() {
    if (m_cur > 0) {
        m_file->Write(m_buffer.data(), m_cur);
        m_cur = 0;
    }
}

size_t CArchive::Read(void* buffer, size_t count) {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (m_cur == m_end) {
            // Large reads go straight to the file once the buffer is drained.
            if (count - done >= m_buffer.size()) {
                // One call is enough because CFile::Read loops until count bytes or the end; the
                // buffer stays empty, so GetPosition still agrees with the file.
                size_t n = m_file->Read(out + done, count - done);
                done += n;
                break;
            }
            FillBuffer();
            if (m_end == 0) break;
        }
        size_t n = std::min(count - done, m_end - m_cur);
        std::memcpy(out + done, m_buffer.data() + m_cur, n);
        m_cur += n;
        done += n;
    }
    return done;
}

int CArchive::GetByteSlow() {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    FillBuffer();
    if (m_end == 0) return -1;
    return m_buffer[m_cur++];
}

void CArchive::ReadExact(void* buffer, size_t count) {
    if (Read(buffer, count) != count) ThrowEndOfFile();
}

void CArchive::Write(const void* buffer, size_t count) {
    if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (count >= m_buffer.size()) {
        // Pending bytes go out first so the stream keeps its order.
        FlushBuffer();
        m_file->Write(in, count);
        return;
    }
    // With 4000 bytes pending, 200 more would pass 4096, so the 4000 are written and the 200 start
    // a fresh buffer.
    if (m_cur + count > m_buffer.size()) FlushBuffer();
    std::memcpy(m_buffer.data() + m_cur, in, count);
    m_cur += count;
}

void CArchive::Flush() {
    if (IsStoring()) FlushBuffer();
}

void CArchive::Close() {
    if (IsStoring()) FlushBuffer();
    m_closed = true;
}

void CArchive::Abort() {
    // Emptying the buffer leaves a later flush nothing to write, and m_closed keeps the destructor
    // from flushing.
    m_cur = m_end = 0;
    m_closed = true;
}

uint64_t CArchive::GetPosition() const {
    uint64_t filePos = m_file->GetPosition();
    // The file is ahead of the caller: after a 4096-byte fill and 10 bytes taken, 4096 - 4086
    // gives 10.
    if (IsLoading()) return filePos - (m_end - m_cur);
    return filePos + m_cur;
}

uint64_t CArchive::BytesLeft() const {
    uint64_t length = m_file->GetLength();
    uint64_t pos = GetPosition();
    return pos < length ? length - pos : 0;
}

void CArchive::CheckCount(int64_t count, uint64_t elementSize) const {
    if (count < 0) ThrowBadFormat();
    if (elementSize == 0) return;
    // Dividing avoids an overflow in count * elementSize; with 10 bytes left and 4-byte elements,
    // 10 / 4 = 2, so a count of 3 throws.
    if (static_cast<uint64_t>(count) > BytesLeft() / elementSize) ThrowBadFormat();
}

template <typename T>
void CArchive::WriteLE(T v) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
#endif
    Write(bytes, sizeof(T));
}

template <typename T>
void CArchive::ReadLE(T& v) {
    // The value is assigned only after all its bytes arrived, so v is unchanged when ReadExact
    // throws.
    uint8_t bytes[sizeof(T)];
    ReadExact(bytes, sizeof(T));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
#endif
    std::memcpy(&v, bytes, sizeof(T));
}

CArchive& CArchive::operator<<(int8_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(uint8_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(int16_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(uint16_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(int32_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(uint32_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(int64_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(uint64_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(float v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(double v) { WriteLE(v); return *this; }

CArchive& CArchive::operator>>(int8_t& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(uint8_t& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(int16_t& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(uint16_t& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(int32_t& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(uint32_t& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(int64_t& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(uint64_t& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(float& v) { ReadLE(v); return *this; }
CArchive& CArchive::operator>>(double& v) { ReadLE(v); return *this; }

void CArchive::WriteStringLength(uint64_t length) {
    // 255 is stored as FF FF 00 and 65534 as FF FF FF FE FF 00 00; the 16-bit values 0xFFFE and
    // 0xFFFF act as markers, so the middle form stops at 0xFFFD.
    if (length <= 254) {
        *this << static_cast<uint8_t>(length);
    } else if (length <= 0xFFFD) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(length);
    } else {
        if (length > 0xFFFFFFFFull) ThrowBadFormat();
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(length);
    }
}

uint64_t CArchive::ReadStringLength() {
    uint8_t b;
    *this >> b;
    if (b < 0xFF) return b;
    uint16_t w;
    *this >> w;
    if (w < 0xFFFE) return w;
    if (w == 0xFFFE) ThrowBadFormat();  // wide-character marker: never written here
    uint32_t d;
    *this >> d;
    return d;
}

CArchive& CArchive::operator<<(const std::string& s) {
    WriteStringLength(s.size());
    Write(s.data(), s.size());
    return *this;
}

CArchive& CArchive::operator<<(const char* s) { return *this << std::string(s ? s : ""); }

CArchive& CArchive::operator>>(std::string& s) {
    uint64_t length = ReadStringLength();
    // A damaged length is refused before memory is set aside for it.
    CheckCount(static_cast<int64_t>(length), 1);
    // Filled aside and swapped in last, so s is unchanged if the read throws.
    std::string text(static_cast<size_t>(length), '\0');
    ReadExact(text.data(), text.size());
    s.swap(text);
    return *this;
}
