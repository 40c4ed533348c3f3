/*
 * Keeps the tools in the magazine's stockers in step with the profile, the setup dialog and the
 * tool library. Stockers are numbered from 1, while the arrays behind them start at 0. When a
 * spindle limit hides a tool, its entry moves to a parallel list of kept entries and its stocker
 * shows empty; it comes back when the tool is listed again, and saving writes it in place of the
 * empty stocker. Resize must set the number of stockers before LoadProfile, which reads just that
 * many.
 */
#include "libraries/Magazine.h"

#include <algorithm>
#include <new>

#include "geometry/GeoMemory.h"
#include "libraries/ToolLib.h"
#include "platform/Messages.h"
#include "platform/NumText.h"
#include "platform/Profile.h"

namespace {

// A static inside the function is built on first use, so a runner can be installed even while
// other statics are still being initialized.
MagazineSetupRunner& Runner() {
    static MagazineSetupRunner runner;
    return runner;
}

const char* const kToolEntry = "Tool";
const char* const kToolNameEntry = "ToolName";
const char* const kLenOffsetEntry = "TolLenOfs";

// The offset number is left out because an emptied stocker still has offset 1.
bool IsEmpty(const tagSTOCKER& stocker) {
    return stocker.toolId == 0 && stocker.toolName.empty();
}

bool IsListed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

MagazineSetupRunner SetMagazineSetupRunner(MagazineSetupRunner runner) {
    MagazineSetupRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

// Turns the index into a stocker number, so a match at index 2 returns 3 and 0 is free to mean
// none.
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
    // A failed allocation is reported and leaves the pointer null, which is why the other methods
    // test m_stockers first.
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
    // When the array cannot be resized, the count and the kept entries stay as they were.
    if (!m_stockers->SetSize(count))
        return;
    // Growing from 2 to 5 sets up stockers 3, 4 and 5. This is needed because a fresh tagSTOCKER
    // has offset 0, not 1.
    for (int n = old + 1; n <= count; ++n) {
        m_stockers->SetToolAndName(n, 0, std::string());
        m_stockers->SetToolLenOffset(n, 1);
    }
    m_stockerCount = count;
    // Stockers dropped here take their waiting entries with them.
    if (m_kept.size() > static_cast<size_t>(count))
        m_kept.resize(static_cast<size_t>(count));
}

int CMagazine::Setup(CToolLibArray* tools) {
    if (!m_stockers || !Runner())
        return 0;
    tagMAGAZINESETUP setup;
    setup.tools = tools;
    // The dialog edits this copy, so nothing has to be undone on Cancel.
    if (!setup.stockers.Copy(*m_stockers))
        return 0;
    setup.ncMode = m_ncMode;
    setup.lenOffsetCount = m_lenOffsetCount;
    if (Runner()(setup) != IDOK)
        return 0;
    if (!m_stockers->Copy(setup.stockers))
        return 0;
    // The count is taken from the array because the dialog's result may hold another number of
    // stockers.
    m_stockerCount = m_stockers->GetSize();
    // A stocker the user filled no longer waits for its hidden tool.
    for (int n = 1; n <= m_stockerCount && n <= static_cast<int>(m_kept.size()); ++n)
        if (!IsEmpty(m_stockers->GetAt(n - 1)))
            m_kept[static_cast<size_t>(n - 1)] = tagSTOCKER();
    return 1;
}

// Grows the list on demand, so it can be shorter than the number of stockers. n must be at least
// 1, since the index n - 1 is not checked.
void CMagazine::Keep(int n, const tagSTOCKER& entry) {
    if (m_kept.size() < static_cast<size_t>(n))
        m_kept.resize(static_cast<size_t>(n));
    m_kept[static_cast<size_t>(n - 1)] = entry;
}

tagSTOCKER CMagazine::GetKeptStocker(int n) const {
    return n >= 1 && static_cast<size_t>(n) <= m_kept.size() ? m_kept[static_cast<size_t>(n - 1)] : tagSTOCKER();
}

void CMagazine::FollowToolLimit(CToolLibArray& tools, const std::vector<std::string>& hiddenTools) {
    if (!m_stockers)
        return;
    for (int n = 1; n <= m_stockerCount && n <= m_stockers->GetSize(); ++n) {
        const tagSTOCKER stocker = m_stockers->GetAt(n - 1);
        // A name found neither in tools nor among the hidden ones leaves the stocker as it is;
        // LoadProfile would empty it.
        if (!stocker.toolName.empty() && !tools.FindByName(stocker.toolName) &&
            IsListed(hiddenTools, stocker.toolName)) {
            Keep(n, stocker);
            m_stockers->SetToolAndName(n, 0, std::string());
            m_stockers->SetToolLenOffset(n, 1);
            continue;
        }
        const tagSTOCKER kept = GetKeptStocker(n);
        // A kept entry returns only to an empty stocker, so it cannot displace a tool placed there
        // since.
        if (IsEmpty(stocker) && !kept.toolName.empty() && tools.FindByName(kept.toolName)) {
            m_stockers->SetAt(n - 1, kept);
            Keep(n, tagSTOCKER());
        }
    }
}

int CMagazine::LoadProfile(CToolLibArray& tools, const std::vector<std::string>* hiddenTools) {
    if (!m_stockers)
        return 1;
    const CProfile& profile = AppProfile();
    for (int n = 1; n <= m_stockerCount && n <= m_stockers->GetSize(); ++n) {
        const std::string section = SectionName(n);
        const int tool = profile.GetProfileInt(section, kToolEntry, 0);
        const std::string name = profile.GetProfileString(section, kToolNameEntry, "");
        const int offset = profile.GetProfileInt(section, kLenOffsetEntry, 1);
        // Drops what an earlier load kept, so that a later save cannot write an outdated entry.
        Keep(n, tagSTOCKER());
        if (!tools.FindByName(name)) {
            m_stockers->SetToolAndName(n, 0, std::string());
            m_stockers->SetToolLenOffset(n, 1);
            // Without hiddenTools the entry is not kept, and the next SaveProfile overwrites it
            // with tool 0, no name and offset 1.
            if (!name.empty() && hiddenTools && IsListed(*hiddenTools, name))
                Keep(n, tagSTOCKER{tool, name, offset});
        } else {
            // Only the name is checked against the library; the tool id is taken from the profile
            // unchanged.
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
        const tagSTOCKER kept = GetKeptStocker(n);
        // Writing the empty stocker instead would erase the hidden tool's entry, and the next
        // LoadProfile could not find it.
        const tagSTOCKER& stocker =
            IsEmpty(m_stockers->GetAt(n - 1)) && !kept.toolName.empty() ? kept : m_stockers->GetAt(n - 1);
        profile.WriteProfileInt(section, kToolEntry, stocker.toolId);
        profile.WriteProfileString(section, kToolNameEntry, stocker.toolName);
        profile.WriteProfileInt(section, kLenOffsetEntry, stocker.lenOffset);
    }
    return 1;
}

std::string CMagazine::GetStockerToolName(int n) const {
    if (!m_stockers || n < 1 || n > m_stockers->GetSize())
        return std::string();
    return m_stockers->GetToolName(n);
}
