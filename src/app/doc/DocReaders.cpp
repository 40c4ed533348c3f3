/*
 * Answers which model extensions can be imported, and has CKvoFile fill the caller's project from
 * a data file.
 */
#include "app/doc/DocReaders.h"

#include "project/KvoFile.h"

int HasModelReader(const std::string& ext) {
    return ext == ".stl" || ext == ".v3d" || ext == ".dxf" || ext == ".igs" || ext == ".xv3" ? 1 : 0;
}

int ReadKvoFile(CProject& project, const std::string& path) {
    CKvoFile file;
    file.m_project = &project;
    return file.Read(path.c_str());
}
