#pragma once
// The file channel: the lines go to a text file whose lines end with
// carriage return and line feed, the form the machine tools and the
// simulator read.

#include <cstdio>
#include <string>

#include "output/PrintStream.h"

class CPrintToFile : public CPrintStream {
public:
    CPrintToFile() = default;
    ~CPrintToFile() override;  // closes a file still open
    CPrintToFile(const CPrintToFile&) = delete;
    CPrintToFile& operator=(const CPrintToFile&) = delete;

    // Creates or truncates the file (a link followed only as a save may
    // follow it); 1 when it opened.
    int Open(const char* path) override;
    // Closes the file once; 0 when the last data could not be stored.
    int Close() override;
    int WriteString(const std::string& text) override;
    // Each line feed is stored as carriage return and line feed. 0 when no
    // file is open or not every byte was written.
    int Write(const char* data, int count) override;

    int IsOpen() const { return m_file ? 1 : 0; }

protected:
    FILE* m_file = nullptr;  // null while closed
};
