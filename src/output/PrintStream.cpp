/*
 * Gives channels a base that accepts no data: text passes through WriteString to the virtual
 * Write, which a derived channel overrides.
 */
#include "output/PrintStream.h"

#include <climits>

CPrintStream::~CPrintStream() = default;

int CPrintStream::Open(const char*) {
    return 0;
}

int CPrintStream::Close() {
    return 1;
}

int CPrintStream::WriteString(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX))
        return 0;
    return Write(text.data(), static_cast<int>(text.size()));
}

int CPrintStream::Write(const char*, int) {
    return 0;
}
