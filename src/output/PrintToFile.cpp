/*
 * Stores the program text in a file, expanding line ends on the way. The stream pointer is the
 * single state: Open sets it, Write needs it, and Close or the destructor gives it up.
 */
#include "output/PrintToFile.h"

#include <climits>
#include <fcntl.h>
#include <unistd.h>

#include "platform/SaveTarget.h"

CPrintToFile::~CPrintToFile() {
    Close();
}

int CPrintToFile::Open(const char* path) {
    if (m_file)
        Close();
    if (!path || !*path)
        return 0;
    // Created or truncated under the link rule of every save. Binary mode:
    // the line-end translation is done in Write, identically on every system.
    int fd = OpenFileForSave(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        return 0;
    m_file = ::fdopen(fd, "wb");
    // The stream takes over the descriptor when fdopen succeeds; after a failure it still has to
    // be closed here.
    if (!m_file)
        ::close(fd);
    return m_file ? 1 : 0;
}

int CPrintToFile::Close() {
    if (!m_file)
        return 1;
    FILE* file = m_file;
    // Cleared before fclose, which ends the stream even when it fails, so that a second Close
    // cannot touch it again.
    m_file = nullptr;
    return std::fclose(file) == 0 ? 1 : 0;
}

int CPrintToFile::WriteString(const std::string& text) {
    if (text.size() > static_cast<size_t>(INT_MAX))
        return 0;
    return Write(text.data(), static_cast<int>(text.size()));
}

int CPrintToFile::Write(const char* data, int count) {
    if (!m_file || count < 0 || (count > 0 && !data))
        return 0;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(count) + 16);
    for (int i = 0; i < count; ++i) {
        if (data[i] == '\n')
            bytes.push_back('\r');
        bytes.push_back(data[i]);
    }
    if (bytes.empty())
        return 1;
    return std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size() ? 1 : 0;
}
