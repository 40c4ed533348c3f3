#include "dialogs/process/AreaDlgDefs.h"

#include "app/core/AppContext.h"

CMachineInfo* ContextMachineInfo() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}
