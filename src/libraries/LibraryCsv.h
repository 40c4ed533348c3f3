#pragma once
// Reader of the library CSV form: one "key,value," pair per line (spreadsheet
// rows with trailing empty cells qualify). The key is the text before the
// first comma, the value the text between the first and the second comma;
// text after the second comma is ignored except where a reader takes more
// fields (cutting-condition lines). Numbers are read like atoi/atof in the C
// locale: leading blanks, then the longest decimal number; no digits give 0.

#include <string>
#include <vector>

class CLibraryCsv {
public:
    // Reads the whole file; 1, or 0 when it cannot be opened or read.
    int Open(const char* path);
    const std::string& GetPath() const { return m_path; }

    // The next line without its line end (LF, optionally preceded by CR);
    // false at the end of the file.
    bool ReadLine(std::string& line);
    // How many lines ReadLine can still deliver.
    size_t LinesLeft() const;

    static std::string KeyOf(const std::string& line);
    static std::string ValueOf(const std::string& line);
    // The fields of a line split at every comma (the text after the last
    // comma is the last field).
    static std::vector<std::string> Fields(const std::string& line);

    static int ToInt(const std::string& text);
    static double ToDouble(const std::string& text);
    // The value as the nearest single-precision number, widened again.
    static double ToFloat(const std::string& text);

    // Handles the "HEADER", "LIBRARYTYPE" and "VERSION" keys: true when key
    // is one of them; a value other than the header text, typeWord or
    // csvVersion throws the bad-format exception naming the file. VERSION
    // sets version to its value.
    bool HandleFrontKey(const std::string& key, const std::string& value, const char* typeWord,
                        double csvVersion, double& version) const;

    [[noreturn]] void ThrowBadFormat() const;

private:
    std::string m_path;
    std::string m_text;
    size_t m_pos = 0;
};
