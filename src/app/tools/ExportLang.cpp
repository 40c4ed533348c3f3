// The built-in resources for translators and the build; the program itself
// never needs this tool.
//
//   kv4_export_lang <out.lang>
//       the built-in set as a bundle: every text, every dialog template,
//       the pictures and the version record
//   kv4_export_lang --sources <folder> <code>
//       writes or updates <folder>/<code>/{strings,menus,dialogs}.tsv from
//       the built-in texts, keeping translations whose English is unchanged
//   kv4_export_lang --bundle <folder> <code> <out.lang> [--draft]
//       the bundle of the language <folder>/<code>: the built-in set with
//       its translations and layout applied; fails naming file and line on
//       a faulty source (--draft: an untranslated text stays English)

#include <cstdio>
#include <cstring>
#include <string>

#include "app/bar/CtrlDlgBar.h"
#include "app/bar/IconPickers.h"
#include "ui/res/AboutDlg.h"
#include "app/shell/PreferenceDlg.h"
#include "app/shell/ViewOptionDlg.h"
#include "ui/res/LanguageBundle.h"
#include "ui/res/LanguageSources.h"
#include "ui/ApproxSurfDlg.h"
#include "ui/OutputFileDlg.h"
#include "ui/ReadModelDlg.h"
#include "ui/XVLImpOptDlg.h"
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

namespace {

// The templates the subsystems register at start-up.
void RegisterAllTemplates() {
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
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s <out.lang>\n"
                 "       %s --sources <folder> <code>\n"
                 "       %s --bundle <folder> <code> <out.lang> [--draft]\n",
                 program, program, program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int sources = argc == 4 && std::strcmp(argv[1], "--sources") == 0;
    const int bundle = (argc == 5 || (argc == 6 && std::strcmp(argv[5], "--draft") == 0)) &&
                       std::strcmp(argv[1], "--bundle") == 0;
    if (!sources && !bundle && (argc != 2 || argv[1][0] == '-'))
        return Usage(argv[0]);
    RegisterAllTemplates();
    try {
        const CResourceSet english = BuiltInResourceSet();
        if (sources) {
            UpdateLanguageSources(english, std::string(argv[2]) + "/" + argv[3]);
        } else if (bundle) {
            const CResourceSet language =
                BuildLanguageSet(english, std::string(argv[2]) + "/" + argv[3], argc == 6);
            // Written aside and renamed, so that a failed build leaves no
            // bundle the next build would take as made.
            const std::string temporary = std::string(argv[4]) + ".part";
            WriteLanguageBundle(temporary, language);
            if (std::rename(temporary.c_str(), argv[4]) != 0) {
                std::remove(temporary.c_str());
                throw CBundleError(std::string(argv[4]) + ": cannot be written");
            }
        } else {
            WriteLanguageBundle(argv[1], english);
        }
    } catch (const CBundleError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
