#pragma once
// Debug trace lines: diagnostics that developers read and users never see.
// The default sink writes nothing unless the environment variable KV4_TRACE
// is set (to anything) when the first line is traced; then the text goes to
// standard error as it stands (no newline is added). Tests and the program
// may install their own sink. Safe to call from any thread: the installed
// sink is written only by the thread that installed it; the lines of a
// worker thread are held for its run and written by that thread after the
// workers ended (see WorkerThreads.h), those of any other thread go where
// the default sink would put them.

#include <cstdarg>

class ITraceSink {
public:
    virtual ~ITraceSink() = default;
    virtual void Write(const char* text) = 0;
};

// Installs a sink (not owned; it must outlive its use); null restores the
// default. The calling thread becomes the one that writes to it. Returns the
// previous one (null for the default).
ITraceSink* SetTraceSink(ITraceSink* sink);

void TraceDebug(const char* text);
// printf-style; numbers in the C locale.
void TraceDebugF(const char* format, ...) __attribute__((format(printf, 1, 2)));
