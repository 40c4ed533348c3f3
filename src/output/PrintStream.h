#pragma once
// An output channel: receives the text lines of a cutting-data writer and
// delivers them to their destination.

#include <string>

class CPrintStream {
public:
    virtual ~CPrintStream();
    // Opens the destination; the base has none and returns 0.
    virtual int Open(const char* name);
    // Ends the delivery. 1 when everything written reached the destination,
    // 0 when finishing failed (the data may not have arrived).
    virtual int Close();
    virtual int WriteString(const std::string& text);
    // Writes count bytes; 1 when all were accepted. The base returns 0.
    virtual int Write(const char* data, int count);
};
