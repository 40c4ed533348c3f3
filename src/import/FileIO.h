#pragma once
// The system's file access object: one file opened for reading or writing
// through an archive, with the reading operations the file formats need
// (characters, cleaned text lines with a one-line push-back, raw blocks,
// 32-bit integers with an optional byte swap, doubles). It counts the bytes
// taken from the file so that readers can report progress and tell the end
// of the file.
//
// Positions and lengths are 64-bit: model files of several GiB are real.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Archive.h"
#include "platform/File.h"

class CFileIO {
public:
    CFileIO();
    // Frees the pushed-back line. Callers Close() first; an archive still
    // open here is dropped without flushing.
    virtual ~CFileIO();
    CFileIO(const CFileIO&) = delete;
    CFileIO& operator=(const CFileIO&) = delete;

    // bLoad != 0: opens the existing file for reading. bLoad == 0: opens the
    // existing file for writing at its end without truncating it. Throws
    // CFileException when the file cannot be opened; a memory failure is
    // reported and leaves no archive.
    void Open(const std::string& path, int bLoad);
    // Creates the file, or replaces an existing one, and opens it for
    // writing. The content replaces the file only when Close succeeds.
    void Create(const std::string& path);
    // Flushes and closes; a failing flush or close is reported, the file is
    // closed all the same (a created file then keeps its previous content).
    void Close();

    // The archive over the open file, null when none is open. Callers that
    // serialize use it directly.
    CArchive* GetArchive() const { return m_archive.get(); }
    int IsOpen() const { return m_archive ? 1 : 0; }

    // Next byte (0..255), or -1 at the end of the file. Never throws for the end.
    // Inline: text formats are read a character at a time.
    int GetChar() {
        if (m_pushedChar < 0 && m_archive && m_readPos < m_fileLength) {
            const int c = m_archive->GetByte();
            if (c >= 0) {
                ++m_readPos;
                return c;
            }
        }
        return GetCharSlow();
    }
    // Next text line, cleaned (TABs dropped everywhere, leading blanks and
    // control characters dropped); 1 when it ended with an end of line or
    // filled the buffer, 0 when the file ended first. With tabAsBlank a TAB
    // is taken as a blank instead: formats whose numbers may be separated by
    // tabs must not have "1\t2" read as "12".
    int ReadLine(char* buffer, int size, int tabAsBlank = 0);
    // Next raw line, unchanged; always 1 (empty at the end of the file).
    int ReadString(std::string& out);
    // Pushes text back as the next line (only one line is held); 1.
    int UngetLine(const char* text);
    // Up to count raw bytes; the number read.
    int Read(void* buffer, int count);
    // Next 4 bytes as a little-endian int (byte-reversed with the swap flag).
    // Throws CArchiveException(endOfFile) past the end.
    int ReadInt();
    // Next 8 bytes as a little-endian IEEE double, never swapped.
    double ReadDouble();

    // Current length of the open file; 0 when none is open.
    int64_t GetLength() const;
    // origin 0 begin, 1 current, 2 end. The read position becomes the new
    // file position, which is returned.
    int64_t Seek(int64_t offset, int origin);
    void SeekToBegin();

    // Bytes taken from the file so far (see the push-back rules).
    int64_t GetReadPosition() const { return m_readPos; }
    // Length recorded when the file was opened for reading.
    int64_t GetFileLength() const { return m_fileLength; }
    // 1 when nothing is pushed back and every byte has been taken.
    int IsAtEnd() const;

    void SetByteSwap(int swap) { m_byteSwap = swap ? 1 : 0; }
    int GetByteSwap() const { return m_byteSwap; }

private:
    int GetCharSlow();
    void Attach(std::unique_ptr<CFile> file, CArchive::Mode mode);

    std::unique_ptr<CFile> m_file;
    std::unique_ptr<CArchive> m_archive;
    std::string m_pushedLine;
    bool m_hasPushedLine = false;
    int m_pushedChar = -1;
    int64_t m_readPos = 0;
    int64_t m_fileLength = 0;
    int m_byteSwap = 0;
};
