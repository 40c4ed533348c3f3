/*
 * Checks the binary archive by writing values through it into a memory or disk file, then
 * comparing the raw bytes or reading them back through a second archive in load mode. The byte
 * tests pin the stored format, so a change there would make existing data unreadable. The rest
 * cover buffering, position tracking and the exceptions raised for short or implausible input. A
 * storing archive is closed before its file is examined, because written bytes may still sit in
 * its buffer.
 */
#include <gtest/gtest.h>

#include "platform/Archive.h"
#include "support/TempDir.h"

namespace {

std::vector<uint8_t> StoreString(const std::string& s) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << s;
        ar.Close();
    }
    return file.Data();
}

TEST(Archive, StringLengthForms) {
    struct Case {
        size_t length;
        // Bytes stored ahead of the text. Lengths up to 254 fit in one byte; 0xFF there announces
        // a two-byte length, and 0xFFFF in those two announces a four-byte one, giving 1, 1 + 2 or
        // 1 + 2 + 4. The cases sit on both sides of each switch.
        size_t prefix;
    } cases[] = {{0, 1}, {254, 1}, {255, 3}, {0xFFFD, 3}, {0xFFFE, 7}, {70000, 7}};
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        std::vector<uint8_t> bytes = StoreString(text);
        ASSERT_EQ(bytes.size(), c.prefix + c.length) << c.length;
        if (c.prefix == 3) {
            EXPECT_EQ(bytes[0], 0xFF);
            // The two-byte length is low byte first: 255 is stored as FF 00 and 0xFFFD as FD FF.
            EXPECT_EQ(bytes[1] | (bytes[2] << 8), static_cast<int>(c.length));
        }
        if (c.prefix == 7) {
            EXPECT_EQ(bytes[1], 0xFF);
            EXPECT_EQ(bytes[2], 0xFF);
        }
        CMemFile in(bytes);
        CArchive ar(&in, CArchive::load);
        std::string back;
        ar >> back;
        EXPECT_EQ(back, text);
    }
}

TEST(Archive, LittleEndianNumbers) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << int32_t(0x01020304) << 1.0 << 2.5f;
        ar.Close();
    }
    // Four bytes of integer, eight of double (1.0 is 0x3FF0000000000000) and four of float (2.5 is
    // 0x40200000), with no padding or type tags between them.
    const std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0, 0, 0,    0,
                                           0,    0,    0xF0, 0x3F, 0, 0, 0x20, 0x40};
    EXPECT_EQ(file.Data(), expected);
}

TEST(Archive, ShortReadAndHugeCountsThrow) {
    // Two bytes cannot fill a four-byte integer.
    CMemFile file(std::vector<uint8_t>{1, 2});
    CArchive ar(&file, CArchive::load);
    int32_t v;
    EXPECT_THROW(ar >> v, CArchiveException);

    // The prefix claims 0x00010000 = 65536 characters, but one follows. This counts as a bad
    // format, not as the end of the file.
    CMemFile lying(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 'a'});
    CArchive ar2(&lying, CArchive::load);
    std::string s;
    try {
        ar2 >> s;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
    }
}

TEST(Archive, MixedReadSizesOnARealFileCrossTheBuffer) {
    TempDir dir;
    std::string pattern(3 * CArchive::kBufferSize + 17, '\0');
    // The i / 251 term shifts the sequence, so it does not simply repeat every 256 bytes and a
    // misplaced block shows up.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>(i * 7 + i / 251);
    {
        CFile file(dir.File("data.bin"), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar.Write(pattern.data(), 5);                              // buffered
        ar.Write(pattern.data() + 5, 2 * CArchive::kBufferSize);  // large: straight through
        ar.Write(pattern.data() + 5 + 2 * CArchive::kBufferSize,  // the rest, buffered again
                 pattern.size() - 5 - 2 * CArchive::kBufferSize);
        ar << int64_t(-2) << std::string(300, 'q');
        // The position includes bytes still buffered: the pattern, 8 for the integer, and 3 + 300
        // for the string, whose length needs the three-byte prefix.
        EXPECT_EQ(ar.GetPosition(), pattern.size() + 8 + 3 + 300);
        ar.Close();
    }
    CFile file(dir.File("data.bin"), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // The read sizes differ from the write sizes on purpose. The second read ends at kBufferSize +
    // 2, the third is larger than two buffers, and the last takes the remaining 10 bytes.
    const size_t pieces[] = {
        3, CArchive::kBufferSize - 1, 2 * CArchive::kBufferSize + 5,
        pattern.size() - 3 - (CArchive::kBufferSize - 1) - (2 * CArchive::kBufferSize + 5)};
    std::string back;
    for (size_t n : pieces) {
        std::string part(n, '\0');
        ar.ReadExact(part.data(), n);
        back += part;
        EXPECT_EQ(ar.GetPosition(), back.size());
    }
    EXPECT_EQ(back, pattern);
    int64_t v = 0;
    std::string s;
    ar >> v >> s;
    EXPECT_EQ(v, -2);
    EXPECT_EQ(s, std::string(300, 'q'));
    EXPECT_EQ(ar.BytesLeft(), 0u);
    char extra;
    // At the end, Read reports 0 bytes instead of throwing as the extraction operator does.
    EXPECT_EQ(ar.Read(&extra, 1), 0u);
}

TEST(Archive, CountsAreCheckedAgainstTheBytesLeft) {
    CMemFile file(std::vector<uint8_t>(100, 0));
    CArchive ar(&file, CArchive::load);
    uint8_t skip[4];
    ar.ReadExact(skip, 4);  // 96 bytes left
    struct Case {
        int64_t count;
        uint64_t size;
        bool ok;
    } cases[] = {{0, 8, true},          {12, 8, true},        {13, 8, false},
                 {-1, 1, false},        {96, 1, true},        {97, 1, false},
                 {INT64_MAX, 8, false}, {INT64_MAX, 0, true}, {3, UINT64_MAX, false}};
    for (const Case& c : cases) {
        if (c.ok) {
            EXPECT_NO_THROW(ar.CheckCount(c.count, c.size)) << c.count << " x " << c.size;
        } else {
            try {
                ar.CheckCount(c.count, c.size);
                ADD_FAILURE() << c.count << " x " << c.size << " accepted";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
            }
        }
    }
}

TEST(Archive, ExceptionsCarryTheStandardTexts) {
    struct Case {
        int cause;
        const char* path;
        const char* text;
    } archive[] = {
        {CArchiveException::endOfFile, "/data/a.tol",
         "An attempt was made to access /data/a.tol past its end."},
        {CArchiveException::endOfFile, "", "An attempt was made to access an unnamed file past its end."},
        {CArchiveException::badFormat, "/data/a.cpm", "/data/a.cpm has a bad format."},
        {CArchiveException::badFormat, "", "an unnamed file has a bad format."},
    };
    for (const Case& c : archive)
        EXPECT_EQ(ExceptionText(CArchiveException(c.cause, c.path)), c.text);
    EXPECT_EQ(ExceptionText(CFileException(CFileException::fileNotFound, "x.stl")), "x.stl was not found.");
    EXPECT_EQ(ExceptionText(CFileException(CFileException::accessDenied, "x.stl")),
              "Access to x.stl was denied.");

    // A read past the end of a file names the file.
    TempDir dir;
    // Two bytes again, but from a named file: the exception must carry the path that the archive
    // got from its CFile.
    const std::string path = dir.Write("short.bin", "ab");
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    int32_t v;
    try {
        ar >> v;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e.m_fileName, path);
    }
}

}  // namespace
