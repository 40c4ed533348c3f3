#pragma once
// Private temporary files and folders. Names are unpredictable and created
// exclusively (no other user can plant or read them): files with mode 0600,
// folders with mode 0700. Paths use '/'.

#include <string>

// $TMPDIR when it names a folder, else "/tmp"; without a trailing '/'.
std::string SystemTempDir();

// Creates dir/prefixXXXXXXsuffix (dir empty: SystemTempDir()) and returns its
// path, or an empty string on failure. Links on the way to dir are followed
// only as CSaveTarget allows. With fd the open descriptor (read and
// write, close-on-exec) is handed to the caller, who closes it; without, the
// file is closed and left empty.
std::string MakePrivateTempFile(const std::string& dir, const std::string& prefix, const std::string& suffix,
                                int* fd = nullptr);

// As MakePrivateTempFile, inside a folder already open (folderFd, a
// descriptor as CSaveTarget gives); returns the new file's name in it, or an
// empty string with errno set.
std::string MakePrivateTempFileIn(int folderFd, const std::string& prefix, const std::string& suffix,
                                  int* fd = nullptr);

// Creates parent/prefixXXXXXX (parent empty: SystemTempDir()) and returns its
// path, or an empty string on failure.
std::string MakePrivateTempDir(const std::string& parent, const std::string& prefix);
