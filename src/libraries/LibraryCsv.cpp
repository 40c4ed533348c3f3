#include "libraries/LibraryCsv.h"

#include <charconv>

#include "libraries/LibraryFile.h"
#include "platform/File.h"
#include "platform/NumText.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t SkipBlanks(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

// The decimal number at the start of text (after blanks), as it may be
// handed to a conversion: sign, digits, and for reals a fraction and an
// exponent. Words such as "inf" or "nan" and hexadecimal forms are no
// numbers here: a machine limit must never become infinite by accident.
std::string NumberPrefix(const std::string& text, bool real) {
    size_t i = SkipBlanks(text);
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    // A point needs a digit on at least one side: "5." and ".5" are taken whole, while a lone "."
    // leaves digits at 0 and gives an empty result.
    if (real && i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        size_t fraction = 0;
        while (j < text.size() && IsDigit(text[j]))
            ++j, ++fraction;
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return std::string();
    // An exponent is taken only with digits: "2e+" gives "2", and "1.5E3x" gives "1.5E3".
    if (real && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        size_t exponent = 0;
        while (j < text.size() && IsDigit(text[j]))
            ++j, ++exponent;
        if (exponent > 0)
            i = j;
    }
    return text.substr(start, i - start);
}

}  // namespace

int CLibraryCsv::Open(const char* path) {
    m_path = path ? path : "";
    // Reset before the file is opened, so a reader reused after a failed Open delivers no lines of
    // the earlier file.
    m_text.clear();
    m_pos = 0;
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead))
        return 0;
    try {
        char buffer[4096];
        size_t n;
        while ((n = file.Read(buffer, sizeof buffer)) > 0)
            m_text.append(buffer, n);
    } catch (const CFileException&) {
        // An error midway drops the blocks already read; otherwise half a file could be parsed as
        // a complete one.
        m_text.clear();
        return 0;
    }
    return 1;
}

bool CLibraryCsv::ReadLine(std::string& line) {
    if (m_pos >= m_text.size())
        return false;
    size_t end = m_text.find('\n', m_pos);
    if (end == std::string::npos)
        end = m_text.size();
    line.assign(m_text, m_pos, end - m_pos);
    // For a last line without LF this lands one past the text size, which the >= tests here and in
    // LinesLeft take as the end.
    m_pos = end + 1;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

size_t CLibraryCsv::LinesLeft() const {
    if (m_pos >= m_text.size())
        return 0;
    size_t lines = 1;
    // The last byte is not examined, because an LF there ends the last line and starts no new one:
    // "a\nb" and "a\nb\n" both count 2.
    for (size_t i = m_pos; i + 1 < m_text.size(); ++i)
        if (m_text[i] == '\n')
            ++lines;
    return lines;
}

std::string CLibraryCsv::KeyOf(const std::string& line) {
    size_t comma = line.find(',');
    return comma == std::string::npos ? std::string() : line.substr(0, comma);
}

std::string CLibraryCsv::ValueOf(const std::string& line) {
    size_t first = line.find(',');
    if (first == std::string::npos)
        return std::string();
    size_t second = line.find(',', first + 1);
    // The second comma is required: "A,1," gives "1", but "A,1" gives an empty value.
    if (second == std::string::npos)
        return std::string();
    return line.substr(first + 1, second - first - 1);
}

// The result has at least one field: an empty line gives one empty field, and "a,b," gives three
// with the last one empty.
std::vector<std::string> CLibraryCsv::Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

int CLibraryCsv::ToInt(const std::string& text) {
    // Without the real forms the prefix stops at a point or exponent, so "3.7" gives 3 and "2e3"
    // gives 2.
    std::string number = NumberPrefix(text, false);
    return number.empty() ? 0 : StrToIntC(number.c_str());
}

double CLibraryCsv::ToDouble(const std::string& text) {
    std::string number = NumberPrefix(text, true);
    return number.empty() ? 0.0 : StrToDoubleC(number.c_str());
}

double CLibraryCsv::ToFloat(const std::string& text) {
    std::string number = NumberPrefix(text, true);
    if (number.empty())
        return 0.0;
    // Parsed straight to single precision (no double rounding on the way).
    const char* first = number.c_str();
    // from_chars accepts a leading minus but no plus, so "+1.5" would fail without this step.
    if (*first == '+')
        ++first;
    float value = 0.0f;
    auto result = std::from_chars(first, number.c_str() + number.size(), value);
    if (result.ec != std::errc())
        value = static_cast<float>(StrToDoubleC(number.c_str()));
    return static_cast<double>(value);
}

bool CLibraryCsv::HandleFrontKey(const std::string& key, const std::string& value, const char* typeWord,
                                 double csvVersion, double& version) const {
    if (key == "HEADER") {
        if (value != kLibraryHeaderText)
            ThrowBadFormat();
        return true;
    }
    if (key == "LIBRARYTYPE") {
        if (value != typeWord)
            ThrowBadFormat();
        return true;
    }
    if (key == "VERSION") {
        double read = ToDouble(value);
        // The comparison is exact, and version is set only after it passes, so a refused file
        // leaves the caller's version unchanged.
        if (read != csvVersion)
            ThrowBadFormat();
        version = read;
        return true;
    }
    return false;
}

void CLibraryCsv::ThrowBadFormat() const {
    throw CArchiveException(CArchiveException::badFormat, m_path);
}
