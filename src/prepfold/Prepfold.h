#pragma once
// Prepfold, the setup support library (libprepfold.so). The setup program
// calls it once, after it copied the product into the installation folder:
//
//   DoIt(root)                      creates the shared data folder, moves the
//                                   installed data files from root into it,
//                                   points the "Folder" values of both
//                                   profiles at it and opens its access
//                                   rights. 1, or 0 when it refused root,
//                                   could not make the data folder or could
//                                   not move every file.
//   ModifyAccessPermission(folder)  opens the access rights of everything
//                                   below folder. 1, or 0 at the first failed
//                                   grant.
//
// The data folder's place and access policy are the program's own
// (platform/SharedAccess.h): the setup and the program cannot disagree. A
// grant only adds mode bits, never takes any away, and never makes anything
// world-writable. No symbolic link is followed and no other file system is
// entered.

#define PREPFOLD_EXPORT __attribute__((visibility("default")))

extern "C" {
PREPFOLD_EXPORT unsigned char DoIt(const char* rootPath);
PREPFOLD_EXPORT unsigned char ModifyAccessPermission(const char* folder);
}
