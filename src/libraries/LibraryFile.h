#pragma once
// What all library files share: the 52-byte front with the version double,
// the fixed-capacity text fields of the records, and the load and save
// frames that turn file and archive errors into a message and 0.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

class CArchive;

// Header text of every library file (and of the library CSV form).
constexpr const char* kLibraryHeaderText = "Veltor KS Corporation CutLibrary";
constexpr size_t kLibraryHeaderTextLength = 32;
constexpr size_t kLibraryHeaderSize = 52;
constexpr unsigned char kLibraryHeaderMarker = 0x49;  // bytes 48-51

// Writes the header bytes and the version double.
void WriteLibraryFront(CArchive& ar, double version);
// Reads the 52 header bytes (fewer: end-of-file exception). With compareText
// the bytes must start with the header text and a zero byte (else
// bad-format exception); bytes 33-51 are never examined.
void ReadLibraryHeader(CArchive& ar, bool compareText);

// Checks a count read from a file before anything is allocated for it: a
// negative count is a bad format, more elements of at least elementSize
// bytes than the bytes left is a file that ends early (end-of-file
// exception, as reading them would give).
void CheckLibraryCount(CArchive& ar, int64_t count, uint64_t elementSize);

// Stores text in a zero-terminated field of capacity bytes: a longer text is
// cut to capacity - 1 bytes (never inside a UTF-8 sequence) and the rest of
// the field is zero-filled, so a field is always terminated.
void SetTextField(char* field, size_t capacity, const char* text, size_t length);
inline void SetTextField(char* field, size_t capacity, const std::string& text) {
    SetTextField(field, capacity, text.data(), text.size());
}
// The text of a field up to its terminator (or its capacity).
std::string GetTextField(const char* field, size_t capacity);
// Reads a raw fixed-size name of the older layouts (rawSize bytes) into a
// field of capacity bytes.
void ReadRawTextField(CArchive& ar, char* field, size_t capacity, size_t rawSize);

// Shows the standard message of a file, archive or memory exception caught
// at an operation's boundary.
void ReportLibraryException(const std::exception& e);

// The load frame: opens path for reading (0 without a message when it cannot
// be opened), runs read on a loading archive, closes. Exceptions are reported
// and give 0.
int LoadLibraryFile(const std::string& path, const std::function<void(CArchive&)>& read);
// The save frame: writes through the shared data folder into a temporary
// file that replaces path only after a complete write, then gives the file
// the shared access rights. 0 without a message when the file cannot be
// created; exceptions are reported and give 0 with the previous file intact.
int SaveLibraryFile(const std::string& path, const std::function<void(CArchive&)>& write);
