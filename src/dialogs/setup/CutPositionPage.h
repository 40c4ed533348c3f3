#pragma once
// What the two pages of the manual cutting-position sheet share: the
// preview's mouse tools, view reset and process list, the sheet's leaving
// flag, painting and the release of the mouse. Each page gives its own
// edits, the shapes its preview shows and what it takes from the sheet on
// becoming active.

#include <initializer_list>
#include <vector>

#include "ui/PropertyPageDlg.h"
#include "geometry/Box.h"
#include "geometry/Rect2D.h"
#include "geometry/Vector.h"

class CManualCutPositionSheet;
class CXYCutPositionViewScreen;
struct POINT;  // view/ViewTypes.h

class CCutPositionPage : public CPropertyPageDlg {
public:
    ~CCutPositionPage() override;

    int m_machineSeries = 1;
    CVector m_workArea;            // mm: the machine's travel X, Y, Z
    TBox<double> m_modelBox{0.0};  // part model turned to the current side, relative to the origin
    tagRECT2D m_frameRect;         // plan rectangle of the current side's form
    tagRECT2D m_slopeRect;         // the form's outline at its base, grown by its slope
    double m_resolution = 0.025;   // mm per step
    CVector m_modelPosition;       // the part origin in machine coordinates
    int m_mouseMode = 0;           // 2 position edit, 0 pan, 1 zoom window

protected:
    // A mouse tool: its button, the page's mouse mode and the preview's.
    // The first one is chosen when the page opens.
    struct MouseTool {
        int id, page, preview, icon;  // icon: the cell in the tool strip
    };
    struct PictureCell {
        int id, cell;
    };
    CCutPositionPage(unsigned templateId, std::vector<MouseTool> tools);

    int PreTranslateMessage(const MSG& msg) override;
    int OnSetActive() override;
    void OnPaint(int id) override;
    void OnDestroy() override;

    CManualCutPositionSheet* Sheet() const;
    // The tool buttons' icons, the legend's cells and the unit after each
    // length field.
    void SetToolPictures();
    void SetLegendPictures(std::initializer_list<PictureCell> legend);
    void SetUnitTexts(std::initializer_list<int> ids);
    // Sets the preview up on the frame with the given view direction, the
    // first mouse tool and the sheet's processes; 0 without a preview.
    int InitPreview(int viewDirection);
    void Refresh();
    // A button pressed or let go on the preview when it only pans and zooms.
    void PreviewButtonDown(MouseAction action, const POINT& p, unsigned flags);
    void PreviewButtonUp(MouseAction action, const POINT& p, unsigned flags);

    // The page's preview (null when it could not be made).
    virtual CXYCutPositionViewScreen* Preview() const = 0;
    virtual void ReformatEdits() = 0;
    // The model, its form and slope and its origin where the page places them.
    virtual void UpdatePreviewShapes();
    // How far the page lowers the model below its position (mm).
    virtual double ModelLowering() const { return 0.0; }
    // What the page takes from the sheet whenever it becomes active.
    virtual void TakeFromSheet(const CManualCutPositionSheet& sheet) { (void)sheet; }

private:
    void OnMouseTool(int id);
    void OnResetView();
    void OnProcess();

    std::vector<MouseTool> m_tools;
};
