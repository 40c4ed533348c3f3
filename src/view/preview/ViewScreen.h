#pragma once
// The small preview of a setup or process dialog: wire-frame outlines of
// meshes, axis arrows and an overlay hook, drawn in software into an image
// through the preview's own camera. It is no window: the dialog gives it
// the placeholder control's rectangle and forwards paint, mouse and cursor
// messages. Points given by the dialog are in its client pixels; points
// handed to the overlays are relative to the preview's top-left corner.

#include <memory>
#include <vector>

#include "geometry/Vector.h"
#include "view/3DTransform.h"
#include "view/GlyphProvider.h"
#include "ui/Dialog.h"  // MK_* bits of mouse messages

class CGeometry;
class Raster2D;
class RasterSurface;

// Cursors of the mouse modes, by resource number (0: the standard arrow).
enum : unsigned {
    IDC_PREVIEW_ROTATE = 203,
    IDC_PREVIEW_PAN = 204,
    IDC_PREVIEW_ZOOMWIN = 205,
    IDC_PREVIEW_ZOOM = 206
};

// One drawable: a borrowed geometry whose entities' approximations are
// polygon meshes.
struct CDrawObject {
    CGeometry* geometry = nullptr;
    COLORREF outline = 0;
    COLORREF second = 0;  // kept for the dialogs, not drawn
    int faceMode = 1;     // 1 every face, 2 only faces turned toward the viewer
    RECT clip;            // the preview in preview pixels
    double scaleX = 1.0, scaleY = 1.0, scaleZ = 1.0;
    int applyScale = 0;
    double rotationX = 0.0;  // degrees

    // A mesh vertex as drawn: turned about X, scaled, near-zero parts 0.
    tagTVECTOR<float> Place(const CVector& v) const;
    // Calls visit(point) for every mesh vertex as drawn.
    template <class Visit>
    void ForEachVertex(Visit visit) const;
    void Draw(Raster2D& dc, const C3DTransform& camera) const;
};

// Owns its draw objects (not their geometries).
class CDrawObjectBuffer {
public:
    int GetCount() const { return static_cast<int>(m_objects.size()); }
    CDrawObject* GetAt(int i) const { return m_objects[static_cast<size_t>(i)].get(); }
    int Add(std::unique_ptr<CDrawObject> object);
    void RemoveAll() { m_objects.clear(); }

    // Box of every vertex as drawn; (-500, -500, -500) to (500, 500, 500)
    // and 0 when there is none, else 1.
    int GetModelExtents(tagTVECTOR<float>& min, tagTVECTOR<float>& max) const;
    // The projected vertices' pixel box; 0 when there is no vertex.
    int GetScreenExtents(const C3DTransform& camera, POINT& min, POINT& max) const;
    // The box of the vertices in the camera's eye space; 0 when there is none.
    int GetViewExtents(const C3DTransform& camera, tagTVECTOR<float>& min, tagTVECTOR<float>& max) const;
    // The union of the valid boxes of the geometries; 0 when none is valid.
    int GetGeometryBox(CVector& min, CVector& max) const;

    template <class Visit>
    void ForEachVertex(Visit visit) const {
        for (const auto& o : m_objects)
            o->ForEachVertex(visit);
    }

private:
    std::vector<std::unique_ptr<CDrawObject>> m_objects;
};

class CViewScreen {
public:
    explicit CViewScreen(CDialog* owner = nullptr);
    virtual ~CViewScreen();
    CViewScreen(const CViewScreen&) = delete;
    CViewScreen& operator=(const CViewScreen&) = delete;

    // The preview takes the placeholder control's rectangle (dialog client
    // pixels, from the owner's host); 0 when the control is missing.
    int InitScreen(int controlId);
    // The same with the rectangle given (right and bottom excluded).
    int InitScreen(const RECT& rect);

    int AddDrawObject(CGeometry* geometry, COLORREF outline, COLORREF second);  // index
    void RemoveAllDrawObjects();
    void SetViewDirection(int orientation);
    int EnableScale(int enable);
    int SetScale(double x, double y, double z);
    virtual void SetRotationX(double degrees);
    virtual int FitView();
    void ResetCamera();

    // A model point to a pixel relative to the preview's top-left corner.
    POINT WorldToScreen(const tagTVECTOR<float>& p) const;
    POINT WorldToScreen(const CVector& p) const;
    // The model point under a dialog point, on the plane through the view
    // target parallel to the screen.
    tagTVECTOR<float> ScreenToWorld(const POINT& dialogPoint) const;
    // World vector between two dialog points at the target's depth.
    tagTVECTOR<float> ScreenToWorldDelta(const POINT& p1, const POINT& p2) const;

    // Draws the preview into out (made the preview's size); 0 when the
    // preview has no usable size. The owner-less form is what tests use;
    // PaintScreen() hands the image to the owner's host for its control.
    int PaintScreen(RasterSurface& out);
    int PaintScreen();

    // Mouse forwards (dialog client points, MK_* flags).
    int LButtonDown(const POINT& p, unsigned flags);
    int LButtonUp(const POINT& p, unsigned flags);
    int RButtonDown(const POINT& p, unsigned flags);
    int RButtonUp(const POINT& p, unsigned flags);
    int MouseMove(const POINT& p, unsigned flags);
    int GetMouseMode(unsigned flags) const;
    // The cursor of the mode over the preview: 1 when it set one.
    int SetModeCursor(const POINT& p, unsigned flags);
    unsigned GetModeCursor(unsigned flags) const;

    // Pixels per inch of the screen the arrows are measured on (96 unless set).
    void SetPixelsPerInch(int ppi) { m_ppi = ppi > 0 ? ppi : 96; }
    // The letters' face; null for the built-in bitmap font.
    void SetFont(IGlyphProvider* font) { m_font = font; }

    int IsPtInScreen(const POINT& p) const;
    const RECT& GetScreenRect() const { return m_rect; }
    int GetWidth() const { return m_rect.right - m_rect.left; }
    int GetHeight() const { return m_rect.bottom - m_rect.top; }
    C3DSoftTransform* GetCamera() const { return m_camera.get(); }
    CDrawObjectBuffer* GetDrawObjects() const { return m_objects.get(); }
    int GetArrowPixels(int millimetres) const;
    int IsZoomRectActive() const { return m_zoomRect; }

    COLORREF m_bkColor = 0xFFFFFF;
    int m_viewDirection = 0;  // 0 perspective, 1 top, 2 front, 3 side
    int m_arrowInset = 5;     // mm
    int m_arrowLength = 5;    // mm
    int m_showArrows = 1;
    int m_mouseMode = 0;  // 0 none, 1 rotate, 2 pan, 3 zoom window, 4 zoom
    int m_enableRotate = 1;
    double m_scaleX = 1.0, m_scaleY = 1.0, m_scaleZ = 1.0;
    int m_applyScale = 0;
    double m_rotationX = 0.0;

protected:
    virtual void DrawOverlay(Raster2D& dc);
    // A level line at a model point: 2 pixels across the preview, 5 inside.
    void DrawLevelLine(Raster2D& dc, const CVector& p, COLORREF color) const;
    // Pan so that the model point's projection lands on the preview centre.
    void CenterOn(const CVector& p);
    // A dialog point in preview pixels.
    POINT ToPreview(const POINT& p) const { return POINT{p.x - m_rect.left, p.y - m_rect.top}; }
    POINT PreviewCentre() const { return POINT{GetWidth() / 2, GetHeight() / 2}; }
    int HasSize() const { return GetWidth() >= 2 && GetHeight() >= 2 ? 1 : 0; }
    CDialog* m_owner;
    int m_controlId = 0;

private:
    void DrawAxisArrows(Raster2D& dc);
    void ZoomAtPoint(const POINT& previewPoint, int zoomIn);
    void TurnAboutZ(float degrees);

    RECT m_rect;
    POINT m_dragStart;
    POINT m_lastPoint;
    std::unique_ptr<C3DSoftTransform> m_camera;
    int m_zoomRect = 0;
    int m_buttonDown = 0;
    int m_ppi = 96;
    IGlyphProvider* m_font = nullptr;
    std::unique_ptr<CDrawObjectBuffer> m_objects;
};
