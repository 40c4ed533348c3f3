/*
 * Offers POSIX descriptors, and a byte vector behind the same interface, as streams that report
 * failure by exception, and builds the texts of those exceptions. A failed system call has its
 * errno turned into a cause, and the message is composed from cause and path when the exception is
 * made. Open instead returns 0 and fills the caller's error, which the opening constructor then
 * throws. For descriptors, m_fd is -1 whenever no file is held, and closing and flushing then do
 * nothing.
 */
#include "platform/File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SaveTarget.h"

namespace {

int CauseFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return CFileException::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return CFileException::badPath;
        case EMFILE:
        case ENFILE:
            return CFileException::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return CFileException::accessDenied;
        case ENOSPC:
        case EDQUOT:
            return CFileException::diskFull;
        case EIO:
            return CFileException::hardIO;
        default:
            return CFileException::genericException;
    }
}

// The standard texts name the file, or "an unnamed file" when the exception
// carries no name (a stream that is not a file, an end found past the header).
std::string NameOrUnnamed(const std::string& path) {
    return path.empty() ? std::string("an unnamed file") : path;
}

std::string FileMessage(int cause, const std::string& fileName) {
    const std::string path = NameOrUnnamed(fileName);
    switch (cause) {
        case CFileException::fileNotFound:
            return path + " was not found.";
        case CFileException::badPath:
            return path + " contains an invalid path.";
        case CFileException::tooManyOpenFiles:
            return path + " could not be opened because there are too many open files.";
        case CFileException::accessDenied:
            return "Access to " + path + " was denied.";
        case CFileException::invalidFile:
            return "An unsupported operation was attempted.";
        case CFileException::badSeek:
            return "An error occurred while seeking in " + path + ".";
        case CFileException::hardIO:
            return "A hardware I/O error was reported while accessing " + path + ".";
        case CFileException::diskFull:
            return "There is not enough space on the disk.";
        case CFileException::endOfFile:
            return "An attempt was made to access " + path + " past its end.";
        // Causes without a text of their own, such as sharingViolation and removeCurrentDir, end
        // here.
        default:
            return "An unknown error occurred while accessing " + path + ".";
    }
}

std::string ArchiveMessage(int cause, const std::string& path) {
    const std::string name = NameOrUnnamed(path);
    switch (cause) {
        case CArchiveException::readOnly:
            return "Attempted to write to an archive opened for loading.";
        case CArchiveException::endOfFile:
            return "An attempt was made to access " + name + " past its end.";
        case CArchiveException::writeOnly:
            return "Attempted to read from an archive opened for storing.";
        // badIndex has the same value 5, so it gets this text too and cannot have a case label of
        // its own.
        case CArchiveException::badFormat:
            return name + " has a bad format.";
        case CArchiveException::badClass:
            return "Unexpected object type in " + name + ".";
        case CArchiveException::badSchema:
            return "Unexpected version in " + name + ".";
        default:
            return "An unknown error occurred while accessing " + name + ".";
    }
}

}  // namespace

int CFileException::OsErrorToException(int osError) {
    return CauseFromErrno(osError);
}

// The text is fixed here, so changing m_cause or m_fileName later does not alter what() returns.
CFileException::CFileException(int cause, const std::string& path, int osError)
    : std::runtime_error(FileMessage(cause, path)), m_cause(cause), m_fileName(path), m_osError(osError) {}

CArchiveException::CArchiveException(int cause, const std::string& path)
    : std::runtime_error(ArchiveMessage(cause, path)), m_cause(cause), m_fileName(path) {}

std::string ExceptionText(const CFileException& e) {
    return e.what();
}
std::string ExceptionText(const CArchiveException& e) {
    return e.what();
}

// A virtual call made in a constructor reaches this class's own Open, so a derived class's
// override is not run from here.
CFile::CFile(const std::string& path, unsigned flags) {
    CFileException error(CFileException::none, path);
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int CFile::Open(const std::string& path, unsigned flags, CFileException* error) {
    // An object can be reused: the file held so far is closed first, and a failure of that close
    // is thrown, not returned through error.
    if (m_fd >= 0)
        Close();
    int oflags = O_CLOEXEC;
    // modeRead is 0 and cannot be tested as a bit, so it is what remains when neither write flag
    // is set; modeReadWrite wins when both are.
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    // modeWrite | modeCreate asks for O_WRONLY, O_CREAT and O_TRUNC, which empties an existing
    // file; modeNoTruncate keeps its contents and has no effect without modeCreate.
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    // Writing goes where the link rule of saves allows, and creates a missing
    // file exclusively; reading opens as the path says.
    const bool reading = (oflags & O_ACCMODE) == O_RDONLY && !(oflags & O_CREAT);
    int fd = reading ? ::open(path.c_str(), oflags) : OpenFileForSave(path, oflags);
    if (fd < 0) {
        if (error)
            *error = CFileException(CauseFromErrno(errno), path, errno);
        return 0;
    }
    struct stat st;
    // POSIX lets a folder be opened for reading, so that open succeeds and the folder has to be
    // refused here, with the same cause that EISDIR maps to.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, path, EISDIR);
        return 0;
    }
    m_fd = fd;
    m_path = path;
    return 1;
}

// Returns fewer bytes than asked only at the end of the data, since a short read is followed by
// another; CArchive::Read depends on this for large blocks.
size_t CFile::Read(void* buffer, size_t count) {
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw CFileException(CauseFromErrno(errno), m_path, errno);
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, size_t count) {
    size_t done = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        // One call may take only part of the block, as on a nearly full disk; the next round sends
        // the rest or gets the error.
        ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw CFileException(CauseFromErrno(errno), m_path, errno);
        }
        done += static_cast<size_t>(n);
    }
}

uint64_t CFile::Seek(int64_t offset, int from) {
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (r < 0)
        throw CFileException(CFileException::badSeek, m_path, errno);
    return static_cast<uint64_t>(r);
}

uint64_t CFile::GetLength() const {
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throw CFileException(CFileException::genericException, m_path, errno);
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CFile::GetPosition() const {
    off_t r = ::lseek(m_fd, 0, SEEK_CUR);
    if (r < 0)
        throw CFileException(CFileException::badSeek, m_path, errno);
    return static_cast<uint64_t>(r);
}

void CFile::SetLength(uint64_t length) {
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        throw CFileException(CauseFromErrno(errno), m_path, errno);
}

void CFile::Flush() {
    // EINVAL means the descriptor cannot be synced, as with a pipe, and is not taken as lost data.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        throw CFileException(CauseFromErrno(errno), m_path, errno);
}

void CFile::Close() {
    if (m_fd < 0)
        return;
    int fd = m_fd;
    // Cleared before the close so that a failure cannot lead the destructor to close the same
    // number again, which may by then belong to another file.
    m_fd = -1;
    if (::close(fd) != 0)
        throw CFileException(CauseFromErrno(errno), m_path, errno);
}

void CFile::Abort() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int CMemFile::Open(const std::string&, unsigned, CFileException*) {
    // The path and flags are ignored: the bytes are kept even with modeCreate, and only the
    // position returns to the start.
    m_pos = 0;
    return 1;
}

size_t CMemFile::Read(void* buffer, size_t count) {
    // Seek may leave the position past the end; without this test the subtraction below would wrap
    // to a huge count.
    if (m_pos >= m_data.size())
        return 0;
    size_t n = static_cast<size_t>(std::min<uint64_t>(count, m_data.size() - m_pos));
    std::memcpy(buffer, m_data.data() + m_pos, n);
    m_pos += n;
    return n;
}

void CMemFile::Write(const void* buffer, size_t count) {
    // With 10 bytes held and the position at 8, writing 5 grows the data to 13; a gap left by
    // seeking past the end is filled with zeros.
    if (m_pos + count > m_data.size())
        m_data.resize(static_cast<size_t>(m_pos + count));
    std::memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
}

uint64_t CMemFile::Seek(int64_t offset, int from) {
    int64_t base = from == begin     ? 0
                   : from == current ? static_cast<int64_t>(m_pos)
                                     : static_cast<int64_t>(m_data.size());
    int64_t target = base + offset;
    // Only a place before the start is refused; one past the end is allowed and the data grows at
    // the next write.
    if (target < 0)
        throw CFileException(CFileException::badSeek, "memory");
    m_pos = static_cast<uint64_t>(target);
    return m_pos;
}

void CMemFile::SetLength(uint64_t length) {
    m_data.resize(static_cast<size_t>(length));
    if (m_pos > length)
        m_pos = length;
}
