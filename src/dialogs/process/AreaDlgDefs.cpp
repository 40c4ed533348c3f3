/*
 * Fetches the library manager through the application context, afresh on every call.
 */
#include "dialogs/process/AreaDlgDefs.h"

#include "core/AppContext.h"

CMachineInfo* ContextMachineInfo() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}
