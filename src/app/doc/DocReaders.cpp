#include "app/doc/DocReaders.h"

#include "app/doc/DocIds.h"
#include "platform/Messages.h"

int HasModelReader(const std::string& ext) {
    // DXF, IGES and XVL files wait for their readers.
    return ext == ".stl" || ext == ".v3d" ? 1 : 0;
}

int ReadKvoFile(CProject&, const std::string&) {
    ShowMessage(AFX_IDP_UNEXPECTED_FORMAT);
    return 0;
}
