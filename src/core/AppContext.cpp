#include "core/AppContext.h"

#include <atomic>
#include <stdexcept>

#include "platform/SharedAccess.h"
#include "platform/StringTable.h"

namespace {
// Set at start-up before any worker runs; atomic so that a worker reading it
// never sees a torn value.
std::atomic<CAppContext*> g_context{nullptr};
constexpr unsigned IDS_APP_TITLE = kAppTitleStringId;
}  // namespace

CAppContext::CAppContext() : m_title(LoadString(IDS_APP_TITLE)) {}

CAppContext* GetAppContext() {
    return g_context.load();
}

CAppContext& AppContext() {
    CAppContext* context = g_context.load();
    if (!context)
        throw std::logic_error("no application context installed");
    return *context;
}

CAppContext* SetAppContext(CAppContext* context) {
    return g_context.exchange(context);
}
