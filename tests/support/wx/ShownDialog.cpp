/*
 * Queues the check, screenshot and EndDialog before DoModal blocks, so they run inside the modal
 * loop; the captured references stay valid because DoModal returns only after the dialog has
 * ended.
 */
#include "support/wx/ShownDialog.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>

#include "ui/Dialog.h"
#include "support/wx/Screenshot.h"

void RunDialogShown(CDialog& dialog, const std::string& screenshot,
                    const std::function<void(wxWindow*)>& check, int endWith) {
    bool ran = false;
    wxTheApp->CallAfter([&] {
        auto* window = static_cast<wxDialog*>(dialog.GetNativeHandle());
        ASSERT_NE(nullptr, window);
        check(window);
        EXPECT_FALSE(SaveScreenshot(window, screenshot).empty());
        ran = true;
        dialog.EndDialog(endWith);
    });
    EXPECT_EQ(endWith, dialog.DoModal());
    EXPECT_TRUE(ran);
}
