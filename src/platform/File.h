#pragma once
// Files and archive exceptions: the byte streams under every archive.
// CFile is a plain POSIX file; CMemFile keeps its bytes in memory (tests,
// staging of a load, clipboard-like copies).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown by file operations. The cause values follow the file-exception
// causes that stored error reports are worded after.
class CFileException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    CFileException(int cause, const std::string& path, int osError = 0);
    // The cause for an operating-system error number (errno).
    static int OsErrorToException(int osError);
    int m_cause;
    std::string m_fileName;
    int m_osError;
};

// Thrown by archives. Cause 3 is a read past the end of the data, cause 5 a
// stream whose contents cannot be what was stored ("bad format").
class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badFormat = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit CArchiveException(int cause, const std::string& path = std::string());
    int m_cause;
    std::string m_fileName;
};

// Standard user-facing text of an exception, in English.
std::string ExceptionText(const CFileException& e);
std::string ExceptionText(const CArchiveException& e);

class CFile {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const std::string& path, unsigned flags);  // throws CFileException
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // 1 on success; on failure 0 and, when given, *error describes why.
    virtual int Open(const std::string& path, unsigned flags, CFileException* error = nullptr);
    virtual size_t Read(void* buffer, size_t count);  // bytes read; 0 at the end
    virtual void Write(const void* buffer, size_t count);
    virtual uint64_t Seek(int64_t offset, int from);
    virtual uint64_t GetLength() const;
    virtual uint64_t GetPosition() const;
    virtual void SetLength(uint64_t length);
    virtual void Flush();  // also syncs the data to the disk
    virtual void Close();
    virtual void Abort();  // close, ignoring errors
    virtual bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetFilePath() const { return m_path; }

protected:
    int m_fd = -1;
    std::string m_path;
};

class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<uint8_t> data) : m_data(std::move(data)) {}

    int Open(const std::string& path, unsigned flags, CFileException* error = nullptr) override;
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    uint64_t Seek(int64_t offset, int from) override;
    uint64_t GetLength() const override { return m_data.size(); }
    uint64_t GetPosition() const override { return m_pos; }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

    const std::vector<uint8_t>& Data() const { return m_data; }
    std::vector<uint8_t>& Data() { return m_data; }

private:
    std::vector<uint8_t> m_data;
    uint64_t m_pos = 0;
};
