#pragma once
// The tool-changer magazine of the current machine: which tool sits in each
// stocker (tool pot) and which tool-length offset number it uses. Its
// contents live in the application profile, one section per stocker.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/TArray.h"

class CToolLibArray;

struct tagSTOCKER {
    int toolId = 0;
    std::string toolName;
    int lenOffset = 0;  // tool-length offset number
};

// Stockers numbered from 1; callers keep n within 1..GetSize().
class CStockerArray : public TArray<tagSTOCKER, const tagSTOCKER&> {
public:
    int GetTool(int n) const { return GetAt(n - 1).toolId; }
    void SetTool(int n, int toolId) { ElementAt(n - 1).toolId = toolId; }
    std::string GetToolName(int n) const { return GetAt(n - 1).toolName; }
    void SetToolName(int n, const std::string& name) { ElementAt(n - 1).toolName = name; }
    int GetToolLenOffset(int n) const { return GetAt(n - 1).lenOffset; }
    void SetToolLenOffset(int n, int number) { ElementAt(n - 1).lenOffset = number; }
    void SetToolAndName(int n, int toolId, const std::string& name) {
        SetTool(n, toolId);
        SetToolName(n, name);
    }
    // The number of the first stocker holding exactly name, 0 when none.
    int FindTool(const std::string& name) const;
};

// What the Magazine Setup dialog is given and gives back.
struct tagMAGAZINESETUP {
    CToolLibArray* tools = nullptr;  // borrowed
    CStockerArray stockers;          // a copy; read back on IDOK
    int ncMode = 0;
    int lenOffsetCount = 1;
};

// Runs the Magazine Setup dialog modally and returns IDOK or IDCANCEL. The
// dialog lives in a layer above the libraries, which installs it here.
using MagazineSetupRunner = std::function<int(tagMAGAZINESETUP&)>;
// Installs the runner (empty: none) and returns the previous one.
MagazineSetupRunner SetMagazineSetupRunner(MagazineSetupRunner runner);

class CMagazine {
public:
    // Profile section of stocker n: "Magazine\StockerState-Stocker<n>".
    static std::string SectionName(int n);

    CMagazine();
    virtual ~CMagazine();
    CMagazine(const CMagazine&) = delete;
    CMagazine& operator=(const CMagazine&) = delete;

    // New number of stockers: those beyond count are dropped, new ones are
    // empty (tool 0, no name, offset number 1). The same count changes nothing.
    void Resize(int count);
    // Runs the Magazine Setup dialog on a copy of the stockers; 1 on OK (the
    // stockers become the dialog's), 0 on Cancel or when no dialog exists.
    int Setup(CToolLibArray* tools);
    // Reads every stocker from the profile; a stocker whose tool name is not
    // in tools is emptied. When the name is one of hiddenTools (tools the
    // current spindle's limit leaves out) the stocker shows empty but its
    // profile entry is kept for a larger spindle. 1.
    int LoadProfile(CToolLibArray& tools, const std::vector<std::string>* hiddenTools = nullptr);
    // Writes every stocker to the profile; an empty stocker with a kept
    // entry writes that entry back; sections above the number of stockers
    // are left as they are. 1.
    int SaveProfile();
    // After the tool list was reloaded for another spindle: a stocker whose
    // tool is now hidden is emptied and its entry kept; an empty stocker
    // whose kept tool is in tools again holds it again.
    void FollowToolLimit(CToolLibArray& tools, const std::vector<std::string>& hiddenTools);
    // The kept entry of stocker n (no tool name: none).
    tagSTOCKER GetKeptStocker(int n) const;

    std::string GetStockerToolName(int n) const;
    int GetStockerCount() const { return m_stockerCount; }
    // Null only when the list could not be allocated.
    CStockerArray* GetStockers() const { return m_stockers.get(); }

    int m_stockerCount = 0;
    int m_lenOffsetCount = 1;
    int m_ncMode = 1;

private:
    void Keep(int n, const tagSTOCKER& entry);

    std::unique_ptr<CStockerArray> m_stockers;
    // Per stocker (index n - 1): the entry of a tool hidden by the spindle
    // limit while the stocker shows empty.
    std::vector<tagSTOCKER> m_kept;
};
