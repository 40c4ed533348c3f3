/*
 * Converts stored RGBA pictures to wx images and wraps those as bitmaps, icons or cursors. Each
 * loader finds its picture by kind and id and passes it through ToWxImage, but an id that names a
 * system cursor skips the lookup. InstallWxResourcePictures registers the bitmap and cursor
 * loaders as callbacks taking an id.
 */
#include "app/wx/WxResources.h"

#include "ui/res/LanguageBundle.h"
#include "ui/UiDefs.h"
#include "app/wx/WxControlHost.h"

wxImage ToWxImage(const CResourceImage& source) {
    if (source.IsEmpty())
        return wxImage();
    // The false argument leaves the new pixels uncleared, so the loop below has to write each of
    // them.
    wxImage image(source.width, source.height, false);
    bool translucent = false;
    unsigned char* rgb = image.GetData();
    const size_t count = static_cast<size_t>(source.width) * source.height;
    for (size_t i = 0; i < count; ++i) {
        // Four source bytes become three: pixel 2 is read from bytes 8 to 10 and written to bytes
        // 6 to 8, with its alpha tested at byte 11.
        rgb[i * 3] = source.rgba[i * 4];
        rgb[i * 3 + 1] = source.rgba[i * 4 + 1];
        rgb[i * 3 + 2] = source.rgba[i * 4 + 2];
        translucent = translucent || source.rgba[i * 4 + 3] != 255;
    }
    // Opaque pictures stay without alpha so that image lists can cut them
    // with their mask colour.
    if (translucent) {
        // Without data, SetAlpha allocates the alpha plane; GetAlpha would return null before it.
        image.SetAlpha();
        unsigned char* alpha = image.GetAlpha();
        for (size_t i = 0; i < count; ++i)
            alpha[i] = source.rgba[i * 4 + 3];
    }
    return image;
}

namespace {
// The system's own cursors (the sizing arrows and the like) by number.
wxStockCursor StockCursorOf(unsigned id) {
    switch (id) {
        case IDC_ARROW:
            return wxCURSOR_ARROW;
        case IDC_IBEAM:
            return wxCURSOR_IBEAM;
        case IDC_WAIT:
            return wxCURSOR_WAIT;
        case IDC_CROSS:
            return wxCURSOR_CROSS;
        case IDC_SIZENWSE:
            return wxCURSOR_SIZENWSE;
        case IDC_SIZENESW:
            return wxCURSOR_SIZENESW;
        case IDC_SIZEWE:
            return wxCURSOR_SIZEWE;
        case IDC_SIZENS:
            return wxCURSOR_SIZENS;
        case IDC_SIZEALL:
            return wxCURSOR_SIZING;
        default:
            // Serves as the "no system cursor" answer that sends LoadResourceCursor on to the
            // resources.
            return wxCURSOR_NONE;
    }
}

wxImage Picture(PictureKind kind, unsigned id) {
    const CResourcePicture* picture = FindResourcePicture(kind, id);
    return picture ? ToWxImage(picture->image) : wxImage();
}
}  // namespace

wxBitmap LoadResourceBitmap(unsigned id) {
    wxImage image = Picture(PictureKind::Bitmap, id);
    return image.IsOk() ? wxBitmap(image) : wxNullBitmap;
}

wxIcon LoadResourceIcon(unsigned id) {
    wxImage image = Picture(PictureKind::Icon, id);
    wxIcon icon;
    if (image.IsOk())
        icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

wxCursor LoadResourceCursor(unsigned id) {
    const wxStockCursor stock = StockCursorOf(id);
    // A system cursor wins even when the resources hold a picture under the same id.
    if (stock != wxCURSOR_NONE)
        return wxCursor(stock);
    const CResourcePicture* picture = FindResourcePicture(PictureKind::Cursor, id);
    if (!picture)
        return wxNullCursor;
    wxImage image = ToWxImage(picture->image);
    // The hot spot must be on the image before the cursor is built, because wxCursor reads it from
    // these options.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, picture->hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, picture->hotY);
    return wxCursor(image);
}

void InstallWxResourcePictures() {
    SetWxPictureLoader([](unsigned id) { return LoadResourceBitmap(id); });
    SetWxCursorLoader([](unsigned id) { return LoadResourceCursor(id); });
}
