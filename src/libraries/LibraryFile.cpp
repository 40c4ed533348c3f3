/*
 * Encodes and checks the parts that library files have in common, and wraps loading and saving in
 * frames that end exceptions at their edge. A caller hands a frame a function that works on the
 * archive; a standard exception it throws becomes a message through ReportLibraryException and a
 * result of 0. Loading reads the file directly, while saving fills a CAtomicFile that takes the
 * target's place only at Commit.
 */
#include "libraries/LibraryFile.h"

#include <cstring>
#include <new>

#include "geometry/GeoMemory.h"
#include "libraries/LibraryIds.h"
#include "libraries/SharedDataFolder.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/File.h"
#include "platform/Messages.h"

void WriteLibraryFront(CArchive& ar, double version) {
    // The zero fill also supplies the byte after the text, which ReadLibraryHeader requires to be
    // 0 when it compares.
    unsigned char header[kLibraryHeaderSize] = {};
    std::memcpy(header, kLibraryHeaderText, kLibraryHeaderTextLength);
    std::memset(header + 48, kLibraryHeaderMarker, 4);
    ar.Write(header, sizeof header);
    ar << version;
}

void ReadLibraryHeader(CArchive& ar, bool compareText) {
    unsigned char header[kLibraryHeaderSize];
    ar.ReadExact(header, sizeof header);
    if (compareText && (std::memcmp(header, kLibraryHeaderText, kLibraryHeaderTextLength) != 0 ||
                        header[kLibraryHeaderTextLength] != 0))
        ar.ThrowBadFormat();
}

void CheckLibraryCount(CArchive& ar, int64_t count, uint64_t elementSize) {
    if (count < 0)
        ar.ThrowBadFormat();
    // Dividing avoids the overflow that count * elementSize could cause: with 100 bytes left and
    // 8-byte elements, 12 pass and 13 throw. An elementSize of 0 skips the test.
    if (elementSize != 0 && static_cast<uint64_t>(count) > ar.BytesLeft() / elementSize)
        ar.ThrowEndOfFile();
}

void SetTextField(char* field, size_t capacity, const char* text, size_t length) {
    if (capacity == 0)
        return;
    size_t end = 0;
    while (end < length && end < capacity - 1 && text[end] != '\0')
        ++end;
    // A cut inside a multi-byte character would leave an invalid name that
    // the user interface cannot show: back off to the character's start.
    if (end < length && text[end] != '\0') {
        // text[end] is the first byte dropped. With capacity 4 and the bytes a, b, C3, A9, end is
        // 3 on the continuation byte A9; the walk reaches the lead byte C3 at 2 and the field
        // keeps "ab".
        size_t start = end;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        // When the cut already falls between characters, start equals end and nothing more is
        // dropped. Continuation bytes without a lead byte are not shortened either.
        if (start < end && (static_cast<unsigned char>(text[start]) & 0xC0) == 0xC0)
            end = start;
    }
    std::memcpy(field, text, end);
    std::memset(field + end, 0, capacity - end);
}

std::string GetTextField(const char* field, size_t capacity) {
    return std::string(field, ::strnlen(field, capacity));
}

void ReadRawTextField(CArchive& ar, char* field, size_t capacity, size_t rawSize) {
    // The full raw size is read even when it exceeds the field, so the archive stands at the next
    // item afterwards.
    std::string raw(rawSize, '\0');
    ar.ReadExact(raw.data(), raw.size());
    SetTextField(field, capacity, raw.c_str(), ::strnlen(raw.c_str(), raw.size()));
}

void ReportLibraryException(const std::exception& e) {
    const unsigned type = MB_OK | MB_ICONEXCLAMATION;
    if (const auto* archive = dynamic_cast<const CArchiveException*>(&e)) {
        unsigned id = archive->m_cause == CArchiveException::endOfFile   ? IDP_ARCH_ENDOFFILE
                      : archive->m_cause == CArchiveException::badFormat ? IDP_ARCH_BADFORMAT
                                                                         : 0;
        ShowMessageText(ExceptionText(*archive), type, id);
    } else if (const auto* file = dynamic_cast<const CFileException*>(&e)) {
        ShowMessageText(ExceptionText(*file), type);
    } else if (dynamic_cast<const std::bad_alloc*>(&e)) {
        ReportMemoryException();
    } else {
        ShowMessageText(e.what(), type);
    }
}

int LoadLibraryFile(const std::string& path, const std::function<void(CArchive&)>& read) {
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return 0;
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
        ar.Close();
    } catch (const std::exception& e) {
        // Unwinding has already destroyed the archive here, so it no longer uses the file being
        // closed.
        file.Abort();
        ReportLibraryException(e);
        return 0;
    }
    file.Abort();  // read only: closing cannot lose data
    return 1;
}

int SaveLibraryFile(const std::string& path, const std::function<void(CArchive&)>& write) {
    if (path.empty())
        return 0;
    CAtomicFile file;
    if (!CSharedDataFolder::CreateSharedFile(path.c_str(), file))
        return 0;
    try {
        {
            // The inner block ends the archive's life before Commit, so nothing still writes
            // through it when the file is put in place.
            CArchive ar(&file, CArchive::store);
            write(ar);
            ar.Close();
        }
        CFileException error(CFileException::none, path);
        // Commit tells of a failure by its result; throwing the filled error sends it through the
        // same abort and message as a failed write.
        if (!file.Commit(&error))
            throw error;
    } catch (const std::exception& e) {
        file.Abort();
        ReportLibraryException(e);
        return 0;
    }
    // Must follow Commit, because only then does path name the newly written file.
    CSharedDataFolder::ApplySharedAccess(path.c_str());
    return 1;
}
