#pragma once
// The bridge to the outside modeller Rhino 3.0, which converts the model
// files it can import (its own ".3dm" and the formats of its import
// plug-ins) into a temporary DXF file of 3D faces for the DXF reader.
//
// Both halves reach the modeller only through seams: IRhinoRegistry for its
// registry entries and IRhinoAutomation for its automation server. This
// program ships neither on this platform, so the list of Rhino file types
// stays empty and a conversion reports that Rhino is not available.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/FileType.h"

// Read access to the registry under HKEY_LOCAL_MACHINE; keys are written
// with backslashes ("SOFTWARE\McNeel\...").
class IRhinoRegistry {
public:
    virtual ~IRhinoRegistry() = default;
    // A text value; 0 when the key or the value cannot be read.
    virtual int ReadString(const std::string& key, const std::string& value, std::string& out) = 0;
    // A 32-bit number value; 0 when the key or the value cannot be read.
    virtual int ReadNumber(const std::string& key, const std::string& value, uint32_t& out) = 0;
    // The names of the key's subkeys in enumeration order; 0 when the key
    // cannot be opened.
    virtual int EnumSubkeys(const std::string& key, std::vector<std::string>& out) = 0;
    // The key's text values (name, data) in enumeration order; 0 when the
    // key cannot be opened.
    virtual int EnumValues(const std::string& key, std::vector<std::pair<std::string, std::string>>& out) = 0;
};

// One connection to the automation server "Rhino3.Application": the
// application object and its script object. Any call may throw (the server
// reports an error or has gone away); the bridge reports it and fails.
class IRhinoAutomation {
public:
    virtual ~IRhinoAutomation() = default;
    // Creates and starts the application object; 0 when it cannot be made.
    virtual int Start() = 0;
    // Asks the application object for its script object; 0 while Rhino is
    // not ready, 1 once the script object is held.
    virtual int GetScriptObject() = 0;
    // The script object's calls. RunCommand answers 0 when the command
    // failed; GetSelection 1 when something is selected.
    virtual int RunCommand(const std::string& command, int echo) = 0;
    virtual int32_t GetWindowHandle() = 0;
    virtual int GetSelection() = 0;
    virtual int IsModified() = 0;
    virtual void SetModified(int modified) = 0;
    virtual void ApplyDocumentSetting(int16_t setting, int value) = 0;
    // Brings the window of the handle to the top.
    virtual void BringWindowToTop(int32_t window) = 0;
    // Releases the script object and the application object.
    virtual void Release() = 0;
};

// Lists the file types the installed Rhino 3.0 imports into list (emptied
// first): its own ".3dm" type, then per import plug-in each "FileTypes"
// value (description: the value's name; pattern: "*." before every
// extension of the data). 1 when the plug-in key was opened, else 0; the
// list stays empty without the "MostRecent" value or without a registry.
int ScanRhinoFileTypes(std::vector<tagFILE_TYPE>& list, IRhinoRegistry* registry);

// The path in double quotes, as every path is handed to Rhino.
std::string QuoteRhinoPath(const std::string& path);

// What one conversion needs besides the file.
struct tagRHINOCONVERT {
    // The connection; null when Rhino is not available on this computer.
    IRhinoAutomation* automation = nullptr;
    // The approximation page "Convert Surface to Polygons" on the two
    // values; IDOK when the user confirmed them.
    std::function<int(double& tolerance, double& angle)> approximationPage;
    // Waits the given milliseconds; a real sleep when empty.
    std::function<void(int ms)> pause;
    // In: the model's approximation; out: the values the user confirmed,
    // which the caller writes back to the model and the settings when
    // approximationConfirmed is 1.
    double tolerance = 1.0;  // mm
    double angle = 5.0;      // degrees
    int approximationConfirmed = 0;
    // Set to 1 when the user cancelled the approximation page.
    int importCancelled = 0;
};

// How long the bridge waits for Rhino's script object before it gives up.
constexpr int kRhinoReadyTimeoutMs = 30000;

// Converts source through Rhino into a private temporary DXF file whose
// path goes to out (no quotes); the caller imports it and deletes it. 1 on
// success; 0 after the bridge's own message, or silently when the user kept
// Rhino's changed document or cancelled the approximation page.
int ConvertThroughRhino(const std::string& source, std::string& out, tagRHINOCONVERT& convert);
