#include "libraries/Magazine.h"

#include <new>

#include "geometry/GeoMemory.h"
#include "libraries/ToolLib.h"
#include "platform/Messages.h"
#include "platform/NumText.h"
#include "platform/Profile.h"

namespace {

MagazineSetupRunner& Runner() {
    static MagazineSetupRunner runner;
    return runner;
}

const char* const kToolEntry = "Tool";
const char* const kToolNameEntry = "ToolName";
const char* const kLenOffsetEntry = "TolLenOfs";

}  // namespace

MagazineSetupRunner SetMagazineSetupRunner(MagazineSetupRunner runner) {
    MagazineSetupRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

int CStockerArray::FindTool(const std::string& name) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i).toolName == name)
            return i + 1;
    return 0;
}

std::string CMagazine::SectionName(int n) {
    return FormatC("%s\\StockerState-Stocker%d", "Magazine", n);
}

CMagazine::CMagazine() {
    try {
        m_stockers = std::make_unique<CStockerArray>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
    }
}

CMagazine::~CMagazine() = default;

void CMagazine::Resize(int count) {
    if (count < 0)
        count = 0;
    if (count == m_stockerCount || !m_stockers)
        return;
    const int old = m_stockers->GetSize();
    if (!m_stockers->SetSize(count))
        return;
    for (int n = old + 1; n <= count; ++n) {
        m_stockers->SetToolAndName(n, 0, std::string());
        m_stockers->SetToolLenOffset(n, 1);
    }
    m_stockerCount = count;
}

int CMagazine::Setup(CToolLibArray* tools) {
    if (!m_stockers || !Runner())
        return 0;
    tagMAGAZINESETUP setup;
    setup.tools = tools;
    if (!setup.stockers.Copy(*m_stockers))
        return 0;
    setup.ncMode = m_ncMode;
    setup.lenOffsetCount = m_lenOffsetCount;
    if (Runner()(setup) != IDOK)
        return 0;
    if (!m_stockers->Copy(setup.stockers))
        return 0;
    m_stockerCount = m_stockers->GetSize();
    return 1;
}

int CMagazine::LoadProfile(CToolLibArray& tools) {
    if (!m_stockers)
        return 1;
    const CProfile& profile = AppProfile();
    for (int n = 1; n <= m_stockerCount && n <= m_stockers->GetSize(); ++n) {
        const std::string section = SectionName(n);
        const int tool = profile.GetProfileInt(section, kToolEntry, 0);
        const std::string name = profile.GetProfileString(section, kToolNameEntry, "");
        const int offset = profile.GetProfileInt(section, kLenOffsetEntry, 1);
        if (!tools.FindByName(name)) {
            m_stockers->SetToolAndName(n, 0, std::string());
            m_stockers->SetToolLenOffset(n, 1);
        } else {
            m_stockers->SetToolAndName(n, tool, name);
            m_stockers->SetToolLenOffset(n, offset);
        }
    }
    return 1;
}

int CMagazine::SaveProfile() {
    if (!m_stockers)
        return 1;
    CProfile& profile = AppProfile();
    for (int n = 1; n <= m_stockerCount && n <= m_stockers->GetSize(); ++n) {
        const std::string section = SectionName(n);
        profile.WriteProfileInt(section, kToolEntry, m_stockers->GetTool(n));
        profile.WriteProfileString(section, kToolNameEntry, m_stockers->GetToolName(n));
        profile.WriteProfileInt(section, kLenOffsetEntry, m_stockers->GetToolLenOffset(n));
    }
    return 1;
}

std::string CMagazine::GetStockerToolName(int n) const {
    if (!m_stockers || n < 1 || n > m_stockers->GetSize())
        return std::string();
    return m_stockers->GetToolName(n);
}
