/*
 * Exercises CFileIO, the reader and writer that the importers use, on small files written to a
 * temporary directory. The reading tests cover cleaned lines (ReadLine), raw lines (ReadString),
 * single characters, and binary numbers, and check the read position that these calls share with
 * Seek and with a pushed-back line. The writing test follows a file from Create through Close to a
 * later Open for appending. Each test opens the object before use, and the same object may be
 * opened again once Close has been called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/FileIO.h"
#include "support/TempDir.h"

namespace {

struct LineRead {
    std::string text;
    int result;
};

// Reads the whole file with ReadLine(size) and returns every line with its result.
std::vector<LineRead> ReadLines(const std::string& path, int size, int tabAsBlank = 0, int maxLines = 10) {
    CFileIO io;
    io.Open(path, 1);
    std::vector<LineRead> lines;
    std::vector<char> buffer(static_cast<size_t>(size));
    // The line that comes with result 0 is stored before the loop stops, because it can still hold
    // text: "one\ntwo" ends with {"two", 0}. maxLines bounds the loop in case 0 never comes.
    for (int i = 0; i < maxLines; ++i) {
        int r = io.ReadLine(buffer.data(), size, tabAsBlank);
        lines.push_back({buffer.data(), r});
        if (!r)
            break;
    }
    io.Close();
    return lines;
}

TEST(FileIO, ReadLineCleansAndSplitsLines) {
    struct Case {
        const char* name;
        std::string bytes;
        int size;
        std::vector<LineRead> expected;
        int tabAsBlank = 0;
    } cases[] = {
        {"crlf", "ab\r\ncd\n", 256, {{"ab", 1}, {"cd", 1}, {"", 0}}},
        {"lone cr", "ab\rcd\n", 256, {{"ab", 1}, {"cd", 1}, {"", 0}}},
        {"tabs and leading blanks", "\t  x\ty  z", 256, {{"xy  z", 0}}},
        {"long line", "abcdefg\n", 4, {{"abc", 1}, {"efg", 1}, {"", 0}}},
        {"no final newline", "one\ntwo", 256, {{"one", 1}, {"two", 0}}},
        {"zero byte ends a line", std::string("a\0b\n", 4), 256, {{"a", 1}, {"b", 1}, {"", 0}}},
        {"control characters before the text", "\x01\x02 k\x01m\n", 256, {{"k\x01m", 1}, {"", 0}}},
        {"empty file", "", 256, {{"", 0}}},
        {"tabs as blanks", "\t\tvertex\t1\t2 3\n", 256, {{"vertex 1 2 3", 1}, {"", 0}}, 1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string path = dir.Write("lines.txt", c.bytes);
        std::vector<LineRead> got = ReadLines(path, c.size, c.tabAsBlank);
        // This has to be an ASSERT, since the loop below indexes both lists with the same i.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.expected[i].text) << c.name << " line " << i;
            EXPECT_EQ(got[i].result, c.expected[i].result) << c.name << " line " << i;
        }
    }
}

TEST(FileIO, ReadStringKeepsLinesRawAndStaysEmptyAtTheEnd) {
    TempDir dir;
    CFileIO io;
    io.Open(dir.Write("raw.txt", "\t a \r\nb\rc"), 1);
    std::string s;
    EXPECT_EQ(io.ReadString(s), 1);
    EXPECT_EQ(s, "\t a ");
    EXPECT_EQ(io.ReadString(s), 1);
    EXPECT_EQ(s, "b");
    EXPECT_EQ(io.ReadString(s), 1);
    EXPECT_EQ(s, "c");
    EXPECT_EQ(io.IsAtEnd(), 1);
    // At the end ReadString still returns 1 with an empty string, so its result cannot end a
    // reading loop; IsAtEnd has to be asked.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(io.ReadString(s), 1);
        EXPECT_EQ(s, "");
    }
    io.Close();
}

TEST(FileIO, PushedBackLineComesBackAndKeepsThePosition) {
    TempDir dir;
    CFileIO io;
    io.Open(dir.Write("push.txt", "first\nsecond\n"), 1);
    char line[64];
    ASSERT_EQ(io.ReadLine(line, sizeof line), 1);
    const int64_t before = io.GetReadPosition();
    // "first\n" is 6 bytes, so the line end counts towards the position.
    EXPECT_EQ(before, 6);
    EXPECT_EQ(io.UngetLine("0"), 1);
    EXPECT_EQ(io.GetReadPosition(), before - 1);
    // A pending pushed-back line lowers the reported position to 5 and keeps IsAtEnd at 0; reading
    // it restores 6.
    EXPECT_EQ(io.IsAtEnd(), 0);
    ASSERT_EQ(io.ReadLine(line, sizeof line), 1);
    EXPECT_STREQ(line, "0");
    EXPECT_EQ(io.GetReadPosition(), before);

    io.UngetLine("again");
    std::string s;
    io.ReadString(s);
    EXPECT_EQ(s, "again");
    EXPECT_EQ(io.GetReadPosition(), before);
    ASSERT_EQ(io.ReadLine(line, sizeof line), 1);
    EXPECT_STREQ(line, "second");
    // "second\n" adds 7 bytes to 6. Neither pushed-back line has moved the place where the file
    // goes on.
    EXPECT_EQ(io.GetReadPosition(), 13);
    EXPECT_EQ(io.IsAtEnd(), 1);
    io.Close();
}

TEST(FileIO, IntegersDoublesAndTheEndOfTheFile) {
    TempDir dir;
    CFileIO io;
    io.Open(dir.Write("empty.bin", ""), 1);
    EXPECT_EQ(io.GetChar(), -1);
    EXPECT_EQ(io.GetLength(), 0);
    // At the end GetChar answers -1, but the typed reads throw, since every int value is valid
    // data and none could mark the end.
    EXPECT_THROW(io.ReadInt(), CArchiveException);
    io.Close();

    // 256 little-endian, 65536 with the bytes reversed; then 1.0 as a double.
    const std::string bytes("\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\xF0\x3F\x7F", 17);
    io.Open(dir.Write("ints.bin", bytes), 1);
    // 17 bytes are two 4-byte ints, one 8-byte double and the single byte 0x7F.
    EXPECT_EQ(io.GetLength(), 17);
    EXPECT_EQ(io.ReadInt(), 256);
    io.SetByteSwap(1);
    EXPECT_EQ(io.ReadInt(), 65536);
    EXPECT_EQ(io.ReadDouble(), 1.0);  // doubles are never swapped
    EXPECT_EQ(io.GetReadPosition(), 16);
    EXPECT_EQ(io.GetChar(), 0x7F);
    EXPECT_EQ(io.GetChar(), -1);
    EXPECT_THROW(io.ReadDouble(), CArchiveException);
    char block[8];
    // The block read reports the end by a count of 0, unlike ReadDouble just before it.
    EXPECT_EQ(io.Read(block, 8), 0);
    io.Close();
}

TEST(FileIO, SeekGivesBackBufferedBytesAndKeepsPushBack) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += static_cast<char>('a' + i % 26);
    CFileIO io;
    io.Open(dir.Write("seek.bin", bytes), 1);
    EXPECT_EQ(io.GetChar(), 'a');  // the archive has buffered far more than one byte
    // Origin 1 counts from the logical position, 1 after one GetChar, so 1 + 5 = 6 and the next
    // byte is 'g'. Counting from the end of the buffered bytes would land elsewhere.
    EXPECT_EQ(io.Seek(5, 1), 6);
    EXPECT_EQ(io.GetReadPosition(), 6);
    EXPECT_EQ(io.GetChar(), 'g');
    // Origin 2 counts from the end: 10000 - 1 = 9999.
    EXPECT_EQ(io.Seek(-1, 2), 9999);
    EXPECT_EQ(io.GetChar(), bytes[9999]);
    io.UngetLine("kept");
    io.SeekToBegin();
    char line[16];
    io.ReadLine(line, sizeof line);
    // The pushed-back line survives the seek and is delivered first; the 'a' after it shows that
    // the seek itself took effect.
    EXPECT_STREQ(line, "kept");
    EXPECT_EQ(io.GetChar(), 'a');
    io.Close();
}

TEST(FileIO, CreateReplacesOnlyOnCloseAndOpenForWritingAppends) {
    TempDir dir;
    const std::string path = dir.Write("out.bin", "old");
    CFileIO io;
    io.Create(path);
    ASSERT_NE(io.GetArchive(), nullptr);
    *io.GetArchive() << int32_t(7);
    EXPECT_EQ(TempDir::Read(path), "old");  // not replaced before Close
    io.Close();
    EXPECT_EQ(io.GetArchive(), nullptr);
    EXPECT_EQ(TempDir::Read(path), std::string("\x07\x00\x00\x00", 4));

    io.Open(path, 0);
    EXPECT_EQ(io.GetArchive()->IsStoring(), true);
    io.GetArchive()->Write("z", 1);
    io.Close();
    // Mode 0 keeps the four bytes of the int and puts "z" behind them, where Create would have
    // started afresh.
    EXPECT_EQ(TempDir::Read(path), std::string("\x07\x00\x00\x00z", 5));
}

TEST(FileIO, MissingFileThrowsTheFileException) {
    TempDir dir;
    CFileIO io;
    try {
        io.Open(dir.File("absent.stl"), 1);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    // A failed Open leaves no archive behind.
    EXPECT_EQ(io.GetArchive(), nullptr);
}

}  // namespace
