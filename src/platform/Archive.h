#pragma once
// Binary archive over a file: the stored form of projects, geometry blocks
// and library files. Integers and reals are little-endian whatever the host;
// strings use the length-prefixed archive form:
//   length <= 254           : 1 byte length
//   255 .. 0xFFFD           : 0xFF, then a 16-bit length
//   above 0xFFFD            : 0xFF, 0xFFFF, then a 32-bit length
// followed by the characters without terminator.
//
// Reads past the end throw CArchiveException(endOfFile); contents that cannot
// be what was stored throw CArchiveException(badFormat). Operations catch them
// at their boundary and turn them into 0.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"

class CArchive {
public:
    enum Mode { load = 1, store = 0 };
    static constexpr size_t kBufferSize = 4096;

    CArchive(CFile* file, Mode mode);
    ~CArchive();  // flushes a storing archive when not closed (errors ignored)
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_file; }

    // Raw bytes. Read returns how many bytes it could read (short at the end).
    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);
    // Reads exactly count bytes or throws endOfFile.
    void ReadExact(void* buffer, size_t count);
    // Next byte of a loading archive (0..255), or -1 at the end of the data.
    // Inline because text formats are read one character at a time.
    int GetByte() {
        if (m_cur < m_end) return m_buffer[m_cur++];
        return GetByteSlow();
    }

    void Flush();
    void Close();  // flushes a storing archive; the file stays open
    void Abort();  // drops buffered data

    // Bytes between the read position and the end of the file (loading).
    uint64_t BytesLeft() const;
    // Throws badFormat unless 0 <= count and count * elementSize bytes remain.
    // A reader never trusts a count it read: call this before allocating.
    void CheckCount(int64_t count, uint64_t elementSize) const;
    // Position in the underlying file as seen by the caller.
    uint64_t GetPosition() const;

    CArchive& operator<<(int8_t v);
    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int64_t v);
    CArchive& operator<<(uint64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const std::string& s);  // archive string
    CArchive& operator<<(const char* s);         // archive string

    CArchive& operator>>(int8_t& v);
    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(int64_t& v);
    CArchive& operator>>(uint64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(std::string& s);  // archive string

    // Archive string length prefix alone (for fixed layouts that need it).
    void WriteStringLength(uint64_t length);
    uint64_t ReadStringLength();

    [[noreturn]] void ThrowBadFormat() const;
    [[noreturn]] void ThrowEndOfFile() const;

private:
    void FillBuffer();
    void FlushBuffer();
    int GetByteSlow();
    template <typename T>
    void WriteLE(T v);
    template <typename T>
    void ReadLE(T& v);

    CFile* m_file;
    Mode m_mode;
    std::vector<uint8_t> m_buffer;
    size_t m_cur = 0;  // next byte in the buffer
    size_t m_end = 0;  // loading: valid bytes in the buffer
    bool m_closed = false;
};
