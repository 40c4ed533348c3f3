// The pictures of the library dialogs: the record states and the row and
// column icons of the cutting-parameter dialogs, the tool pictures and the
// list marks of the tool and material dialogs.

#include <gtest/gtest.h>

#include "app/pictures/PictureChecks.h"
#include "ui/res/LanguageBundle.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "dialogs/setup/LoadCutParamDlg.h"
#include "dialogs/setup/RegCutParamDlg.h"
#include "dialogs/setup/RegMaterialDlg.h"
#include "dialogs/setup/RegToolDlg.h"

using namespace picture_checks;

namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;

TEST(LibraryPictures, StripsPicturesAndMarksFitTheirControls) {
    RegisterRegCutParamTemplate();
    RegisterLoadCutParamTemplate();
    RegisterRegToolTemplate();
    RegisterRegMaterialTemplate();
    // Built-in, user-defined, no record.
    ExpectStrip(IDB_CUTPARAM_STATES, 36, 3, kMagenta, {0, 1, 2},
                {{IDD_REG_CUTPARAM, IDC_REG_STATE_ICON},
                 {IDD_LOAD_CUTPARAM, IDC_LOAD_STATE1},
                 {IDD_LOAD_CUTPARAM, IDC_LOAD_STATE2}});
    ExpectStrip(IDB_CUTPARAM_ROW_ICONS, 18, 7, kMagenta, {0, 1, 2, 3, 4, 5, 6},
                {{IDD_REG_CUTPARAM, 1247}, {IDD_REG_CUTPARAM, 1259}});
    ExpectStrip(IDB_CUTPARAM_KIND_ICONS, 15, 4, kMagenta, {0, 1, 2, 3},
                {{IDD_REG_CUTPARAM, IDC_REG_COLUMN_ICON}, {IDD_REG_CUTPARAM, IDC_REG_COLUMN_ICON + 3}});
    ExpectPicture(IDB_CUTPARAM_SECTION, {{IDD_REG_CUTPARAM, IDC_REG_PICTURE}});
    for (unsigned id : {320u, 321u, 322u, 323u, 324u})
        ExpectPicture(id, {{IDD_REG_TOOL, IDC_TOOL_PICTURE}});
    // User-defined and built-in entries of the owner-drawn lists.
    for (unsigned id : {298u, 300u}) {
        ExpectStrip(id, 18, 1, 0xFFFFFF, {0}, {});
        EXPECT_EQ(18, FindResourcePicture(PictureKind::Bitmap, id)->image.height);
    }
}

}  // namespace
