// Writes the program's built-in resources as a language bundle: every text,
// every dialog template, the pictures and the version record. Translators
// start from its output; the program itself never needs it.
//
//   kv4_export_lang <out.lang>

#include <cstdio>

#include "app/bar/CtrlDlgBar.h"
#include "app/bar/IconPickers.h"
#include "app/res/AboutDlg.h"
#include "app/shell/PreferenceDlg.h"
#include "app/shell/ViewOptionDlg.h"
#include "app/res/LanguageBundle.h"
#include "app/ui/ApproxSurfDlg.h"
#include "app/ui/OutputFileDlg.h"
#include "app/ui/ReadModelDlg.h"
#include "app/ui/XVLImpOptDlg.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/LoadCutParamDlg.h"
#include "dialogs/setup/RegCutParamDlg.h"
#include "dialogs/setup/RegMaterialDlg.h"
#include "dialogs/setup/RegToolDlg.h"
#include "dialogs/setup/SelMachineDlg.h"
#include "dialogs/setup/SetMagazineDlg.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "output/CutProgDlg.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.lang>\n", argv[0]);
        return 2;
    }
    // The templates the subsystems register at start-up.
    RegisterAboutTemplate();
    RegisterOutputFileTemplate();
    RegisterReadModelTemplate();
    RegisterXVLImpOptTemplate();
    RegisterApproxSurfTemplate();
    RegisterCutDialogTemplates();
    RegisterCutPositionTemplates();
    RegisterModelDialogTemplates();
    RegisterNewProcTemplates();
    RegisterModelFrameTemplates();
    RegisterIndexAndDrillTemplates();
    RegisterXYCutPositionTemplate();
    RegisterZCutPositionTemplate();
    RegisterRotaryCutPositionTemplates();
    RegisterRegToolTemplate();
    RegisterRegCutParamTemplate();
    RegisterLoadCutParamTemplate();
    RegisterRegMaterialTemplate();
    RegisterSetMagazineTemplate();
    RegisterSelMachineTemplate();
    RegisterCtrlBarTemplates();
    RegisterIconPickerTemplates();
    // These two register their templates when they are made.
    CPreferenceDlg preferences(nullptr);
    CViewOptionDlg viewOptions(nullptr);
    try {
        WriteLanguageBundle(argv[1], BuiltInResourceSet());
    } catch (const CBundleError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
