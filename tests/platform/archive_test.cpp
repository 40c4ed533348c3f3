#include <gtest/gtest.h>

#include "platform/Archive.h"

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
        size_t prefix;
    } cases[] = {{0, 1}, {254, 1}, {255, 3}, {0xFFFD, 3}, {0xFFFE, 7}, {70000, 7}};
    for (const Case& c : cases) {
        std::string text(c.length, 'x');
        std::vector<uint8_t> bytes = StoreString(text);
        ASSERT_EQ(bytes.size(), c.prefix + c.length) << c.length;
        if (c.prefix == 3) {
            EXPECT_EQ(bytes[0], 0xFF);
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
    const std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0x20, 0x40};
    EXPECT_EQ(file.Data(), expected);
}

TEST(Archive, ShortReadAndHugeCountsThrow) {
    CMemFile file(std::vector<uint8_t>{1, 2});
    CArchive ar(&file, CArchive::load);
    int32_t v;
    EXPECT_THROW(ar >> v, CArchiveException);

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

}  // namespace
