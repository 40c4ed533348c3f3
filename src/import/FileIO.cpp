/*
 * Wraps one file and an archive over it, and reads text lines, characters and binary values from
 * it. Open or Create pairs the two through Attach, and Close flushes the archive before closing
 * the file. Text reading runs through GetChar, with GetCharSlow handling a held character and the
 * end of the file. One pushed-back line and one pushed-back character may wait ahead of the
 * archive. The read position is kept by hand beside the archive, so each reading path has to
 * advance it itself.
 */
#include "import/FileIO.h"

#include <cstring>
#include <new>

#include "import/ImportReport.h"
#include "platform/AtomicFile.h"

CFileIO::CFileIO() = default;

CFileIO::~CFileIO() = default;

// The archive is built on the raw pointer first; moving the unique_ptr afterwards doesn't change
// the address it holds. If building it throws, the parameter still owns the file and frees it.
void CFileIO::Attach(std::unique_ptr<CFile> file, CArchive::Mode mode) {
    m_archive = std::make_unique<CArchive>(file.get(), mode);
    m_file = std::move(file);
}

void CFileIO::Open(const std::string& path, int bLoad) {
    if (m_archive)
        Close();
    try {
        unsigned flags = bLoad ? CFile::modeRead : (CFile::modeWrite | CFile::modeNoTruncate);
        auto file = std::make_unique<CFile>();
        CFileException error(CFileException::none, path);
        // A failed open throws before Attach, so neither member is set; the handler below takes
        // only memory failures and lets this one through to the caller.
        if (!file->Open(path, flags, &error))
            throw error;
        m_fileLength = static_cast<int64_t>(file->GetLength());
        if (!bLoad)
            file->Seek(0, CFile::end);
        Attach(std::move(file), bLoad ? CArchive::load : CArchive::store);
        // When writing, the position equals the length, so GetChar reports the end at once instead
        // of reading from a storing archive.
        m_readPos = bLoad ? 0 : m_fileLength;
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        m_archive.reset();
        m_file.reset();
    }
}

void CFileIO::Create(const std::string& path) {
    if (m_archive)
        Close();
    try {
        // The new content goes to a temporary file beside the target and
        // replaces it only when Close has written all of it: a save that
        // fails half-way leaves the previous file as it was.
        auto file = std::make_unique<CAtomicFile>();
        CFileException error(CFileException::none, path);
        if (!file->Open(path, CFile::modeCreate | CFile::modeWrite, &error))
            throw error;
        Attach(std::move(file), CArchive::store);
        m_fileLength = 0;
        m_readPos = 0;
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        m_archive.reset();
        m_file.reset();
    }
}

void CFileIO::Close() {
    bool flushed = true;
    if (m_archive) {
        try {
            // The archive goes first because its last buffered bytes still have to reach the file;
            // whether that worked decides below if the file is closed or abandoned.
            m_archive->Close();
        } catch (const std::exception& e) {
            m_archive->Abort();
            flushed = false;
            ReportImportException(e);
        }
    }
    if (m_file) {
        if (flushed) {
            try {
                m_file->Close();
            } catch (const std::exception& e) {
                m_file->Abort();
                ReportImportException(e);
            }
        } else {
            // Data is missing: a created file is abandoned, not committed.
            m_file->Abort();
        }
    }
    // The archive holds a raw pointer to the file, so it is released before it.
    m_archive.reset();
    m_file.reset();
}

// The position alone isn't enough: after the first line of "a\rb" all 3 bytes are counted, yet 'b'
// still waits in m_pushedChar.
int CFileIO::IsAtEnd() const {
    return !m_hasPushedLine && m_pushedChar < 0 && m_readPos >= m_fileLength ? 1 : 0;
}

int CFileIO::GetCharSlow() {
    if (m_pushedChar >= 0) {
        // Already counted when it was first taken, so the position stays as it is.
        int c = m_pushedChar;
        m_pushedChar = -1;
        return c;
    }
    if (!m_archive || m_readPos >= m_fileLength)
        return -1;
    int c;
    try {
        c = m_archive->GetByte();
    } catch (const CArchiveException&) {
        return -1;
    }
    if (c >= 0)
        ++m_readPos;
    return c;
}

int CFileIO::ReadLine(char* buffer, int size, int tabAsBlank) {
    if (size <= 0)
        return 0;
    if (m_hasPushedLine) {
        // A pushed-back line is returned as it was given, not cleaned again.
        size_t n = std::min(m_pushedLine.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, m_pushedLine.data(), n);
        buffer[n] = '\0';
        // Undoes the subtraction in UngetLine by the full length, even when the buffer took only
        // part of the line; the part that didn't fit is dropped.
        m_readPos += static_cast<int64_t>(m_pushedLine.size());
        m_pushedLine.clear();
        m_hasPushedLine = false;
        return 1;
    }
    const int limit = size - 1;
    int counted = 0;
    int stored = 0;
    for (;;) {
        int c = GetChar();
        if (c == '\t' && tabAsBlank)
            c = ' ';
        switch (c) {
            case -1:
                // A last line without a line end also returns 0, with its text in the buffer, so
                // callers must look at the buffer before stopping.
                buffer[stored] = '\0';
                return 0;
            case 0:
            case '\n':
                buffer[stored] = '\0';
                return 1;
            case '\t':
                continue;
            case '\r': {
                int next = GetChar();
                // A lone CR ends a line too, so the byte after it belongs to the next one. At the
                // end of the file next is -1, which is also the mark for no held character.
                if (next != '\n')
                    m_pushedChar = next;
                buffer[stored] = '\0';
                return 1;
            }
            default:
                break;
        }
        if (counted == limit) {
            // The character after a full buffer is lost; the rest of the
            // line comes with the next call.
            buffer[stored] = '\0';
            return 1;
        }
        // Skipped leading blanks count towards the limit, dropped TABs don't. With size 5, "
        // abcdef" gives "ab", loses 'c', and the next call starts at 'd'.
        ++counted;
        if (stored > 0 || c > ' ')
            buffer[stored++] = static_cast<char>(c);
    }
}

// Since the result is 1 even at the end of the file, loops need IsAtEnd to stop; an empty string
// may just be a blank line.
int CFileIO::ReadString(std::string& out) {
    out.clear();
    if (m_hasPushedLine) {
        out.swap(m_pushedLine);
        m_pushedLine.clear();
        m_hasPushedLine = false;
        m_readPos += static_cast<int64_t>(out.size());
        return 1;
    }
    for (;;) {
        int c = GetChar();
        if (c == -1 || c == 0 || c == '\n')
            break;
        if (c == '\r') {
            int next = GetChar();
            if (next != '\n')
                m_pushedChar = next;
            break;
        }
        out.push_back(static_cast<char>(c));
    }
    return 1;
}

int CFileIO::UngetLine(const char* text) {
    try {
        // The copy is made before any member changes, so a memory failure leaves position and held
        // line untouched.
        std::string copy(text ? text : "");
        // Only the text is taken back, not its line end: after "HELLO\r\n" the position goes from
        // 7 to 2, and rereading the line brings it to 7 again.
        m_readPos -= static_cast<int64_t>(copy.size());
        m_pushedLine.swap(copy);
        m_hasPushedLine = true;
        return 1;
    } catch (const std::bad_alloc& e) {
        ReportImportException(e);
        return 0;
    }
}

// Takes bytes straight from the archive; a pushed-back line or character is not part of the
// result.
int CFileIO::Read(void* buffer, int count) {
    if (!m_archive || count <= 0)
        return 0;
    size_t n = m_archive->Read(buffer, static_cast<size_t>(count));
    m_readPos += static_cast<int64_t>(n);
    return static_cast<int>(n);
}

int CFileIO::ReadInt() {
    if (!m_archive)
        throw CArchiveException(CArchiveException::endOfFile);
    uint8_t b[4];
    m_archive->ReadExact(b, 4);
    m_readPos += 4;
    // Built byte by byte, so the host's byte order doesn't matter. Bytes 1, 2, 0, 0 give 513, or
    // 16908288 with the swap flag set.
    uint32_t v = m_byteSwap
                     ? (uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24)
                     : (uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return static_cast<int>(v);
}

double CFileIO::ReadDouble() {
    if (!m_archive)
        throw CArchiveException(CArchiveException::endOfFile);
    double v;
    *m_archive >> v;
    m_readPos += 8;
    return v;
}

int64_t CFileIO::GetLength() const {
    if (!m_file)
        return 0;
    return static_cast<int64_t>(m_file->GetLength());
}

int64_t CFileIO::Seek(int64_t offset, int origin) {
    if (!m_archive)
        return 0;
    int64_t target;
    if (m_archive->IsLoading()) {
        // Bytes buffered but not yet taken are given back: position from what
        // the caller has consumed, then start the buffer afresh.
        switch (origin) {
            case CFile::begin:
                target = offset;
                break;
            case CFile::current:
                // Measured from the archive's position, because the file's own runs ahead by
                // whatever is buffered.
                target = static_cast<int64_t>(m_archive->GetPosition()) + offset;
                break;
            default:
                target = static_cast<int64_t>(m_file->GetLength()) + offset;
                break;
        }
        m_archive.reset();
        int64_t pos = static_cast<int64_t>(m_file->Seek(target, CFile::begin));
        m_archive = std::make_unique<CArchive>(m_file.get(), CArchive::load);
        m_readPos = pos;
        return pos;
    }
    // Pending bytes must be written at the old position before the file moves, or they would land
    // at the new one.
    m_archive->Flush();
    int64_t pos = static_cast<int64_t>(m_file->Seek(offset, origin));
    m_readPos = pos;
    return pos;
}

void CFileIO::SeekToBegin() {
    Seek(0, CFile::begin);
}
