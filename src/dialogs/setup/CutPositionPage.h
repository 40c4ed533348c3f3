#pragma once
// What the two pages of the manual cutting-position sheet share: the
// preview's mouse tools, view reset and process list, the sheet's leaving
// flag, painting and the release of the mouse. Each page gives its own
// edits, the shapes its preview shows and what it takes from the sheet on
// becoming active.

#include <vector>

#include "app/ui/PropertyPageDlg.h"

class CManualCutPositionSheet;
class CVector;
class CXYCutPositionViewScreen;

class CCutPositionPage : public CPropertyPageDlg {
public:
    ~CCutPositionPage() override;

    int m_mouseMode = 0;  // 2 position edit, 0 pan, 1 zoom window

protected:
    // A mouse tool: its button, the page's mouse mode and the preview's.
    // The first one is chosen when the page opens.
    struct MouseTool {
        int id, page, preview;
    };
    CCutPositionPage(unsigned templateId, std::vector<MouseTool> tools);

    int PreTranslateMessage(const MSG& msg) override;
    int OnSetActive() override;
    void OnPaint(int id) override;
    void OnDestroy() override;

    CManualCutPositionSheet* Sheet() const;
    // Sets the preview up on the frame with the given view direction, the
    // first mouse tool and the sheet's processes; 0 without a preview.
    int InitPreview(int viewDirection, int machineSeries, const CVector& workArea);
    void Refresh();

    // The page's preview (null when it could not be made).
    virtual CXYCutPositionViewScreen* Preview() const = 0;
    virtual void ReformatEdits() = 0;
    virtual void UpdatePreviewShapes() = 0;
    // What the page takes from the sheet whenever it becomes active.
    virtual void TakeFromSheet(const CManualCutPositionSheet& sheet) { (void)sheet; }

private:
    void OnMouseTool(int id);
    void OnResetView();
    void OnProcess();

    std::vector<MouseTool> m_tools;
};
