#pragma once
// Pictures of the active resources as wx objects. A picture the active
// resources lack gives an invalid object (wxNullBitmap and the like).

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/icon.h>
#include <wx/image.h>

class CResourceImage;

wxImage ToWxImage(const CResourceImage& image);
wxBitmap LoadResourceBitmap(unsigned id);
wxIcon LoadResourceIcon(unsigned id);
// The cursor with the hot spot of its resource.
wxCursor LoadResourceCursor(unsigned id);

// Makes the dialog layer's picture controls show bitmaps of the active
// resources (the program calls it after InstallWxDialogLayer).
void InstallWxResourcePictures();
