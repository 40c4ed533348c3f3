#pragma once
// "Size and Orientation", the first page of the Model sheet: the model's
// size as lengths or percentages (optionally at a fixed X:Y:Z ratio), the
// face that becomes the top, the turn about Z and the tolerances of the
// polygon conversion of free-form surfaces. Members marked io are written
// by the caller before the sheet runs and read after IDOK.

#include <memory>

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"

class CModelSheet;
class CViewScreen;

class CModelSizePage : public CPropertyPageDlg {
public:
    CModelSizePage();
    ~CModelSizePage() override;

    // The model's extents at 100 percent in the chosen orientation.
    CVector GetBaseExtents() const;
    // Field values and their range for the current length mode.
    void UpdateSizeFields();
    // 1: size and scale from the scale in model axes after a turn; 0: the
    // scale in model axes from the current scale.
    void SyncAxisScale(int apply);
    // Size and scale after the size field id was edited.
    void OnSizeFieldChanged(int id);
    // Turns the preview geometry to the orientation of code and the Z rotation.
    void TurnPreview(int code);
    // Rescales, fits and repaints the preview.
    void UpdatePreview();
    void ReformatEdits();

    unsigned m_orientationPicture = 0;              // bitmap shown in the orientation picture
    unsigned m_linkedIcon = 0;                      // shown while the ratio is kept
    unsigned m_unlinkedIcon = 0;                    // shown while the ratio is free
    std::unique_ptr<CGeometry> m_previewGeometry;   // copy the preview draws and turns
    double m_previewAngles[3] = {0.0, 0.0, 0.0};    // degrees about X, Y, Z
    int m_lengthMode = 1;                           // 1 lengths, 0 percentages
    double m_axisScale[3] = {100.0, 100.0, 100.0};  // percent per model axis
    double m_fieldValues[3] = {0.0, 0.0, 0.0};
    double m_fieldMin = 0.1;
    double m_fieldMax = 9999.9;
    int m_focusedField = 0;  // control id of the size field focused last
    CMathEdit m_sizeEdits[3];
    std::unique_ptr<CViewScreen> m_preview;  // made when the page opens
    CVector m_size;                          // io: mm along the displayed X, Y, Z
    CVector m_scale{100.0, 100.0, 100.0};    // io: percent along the displayed axes
    CVector m_previewScale{1.0, 1.0, 1.0};
    int m_keepRatio = 1;              // io
    int m_hasFreeForm = 0;            // io (in only)
    double m_surfaceTolerance = 1.0;  // io: mm
    double m_angleTolerance = 5.0;    // io: degrees
    int m_topSurface = 1;             // io: 1 top .. 6 right
    double m_rotationZ = 0.0;         // io: 0, 90, 180 or 270 degrees

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int PreTranslateMessage(const MSG& msg) override;
    int OnInitDialog() override;
    int OnApply() override;
    int OnSetActive() override;
    int OnKillActive() override;
    void OnPaint(int id) override;
    void OnDestroy() override;

private:
    CModelSheet* Sheet() const;
    const CGeometry* ModelGeometry() const;
    void OnRotateZ();
    void OnKeepRatio();
    void OnFullScale();
    void OnCurveReproduction();
    void OnSizeMode();
    void OnTopSurface();
    void OnSizeFieldKillFocus(int id);
    // The steps shared by a new top surface and a new Z rotation.
    void ApplyOrientation();
    void ShowRatioIcon();
    void SetUnitLabels();
    // Fields of an axis without extent are read-only (flat models).
    void LockFlatAxes();
    int IsFlatAxis(int i) const;
};
