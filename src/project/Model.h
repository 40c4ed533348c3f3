#pragma once
// CModel: the imported model placed on the machine. It owns the geometry
// (turned, scaled and, for rotary work, centred on the rotary axis), a copy
// of the workpiece material's library record and the parts into which the
// model is divided. Every geometry change goes through Orient followed by
// Divide; Orient always starts again from the geometry as read, so the
// top-surface code, Z rotation and scale are absolute values.

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/Geometry.h"
#include "geometry/TArray.h"
#include "geometry/Vector.h"
#include "libraries/MaterialLib.h"

class CArchive;
class CCutProc;
class CDivPart;
class IGLViewVertexBufferCtrl;
class IProgress;
struct tagOUTPUTREQUEST;

class CModel {
public:
    static constexpr int32_t kVersion = 400;
    // Most parts a division may make; a grid beyond it comes only from a
    // damaged value and is refused.
    static constexpr int kMaxParts = 4096;

    CModel();
    virtual ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    // Reads the model file into the geometry, orients it, makes its size the
    // part size, divides it and takes the remembered workpiece material. 0
    // when the file cannot be read (the reader has said why), when the model
    // is flat ("Can't open file.\nModel is not a 3D shape.") or when a step
    // fails.
    int ImportModel(const char* path);
    // Applies the angle tolerance, the top-surface code, the Z rotation and
    // the scale to the geometry as read, then CenterOnRotaryAxis.
    int Orient();
    // Builds the grid of parts (none yet) or refits the existing ones. 0
    // for a part size at or below the tolerance or an absurd grid (nothing
    // changes then), or when a part cannot be set up.
    int Divide();
    // In rotary mode moves the geometry so that the chosen end (or the middle)
    // of the model lies at x = 0 and its Y/Z centre at minus the offsets.
    int CenterOnRotaryAxis();
    // The mode, mirrored into every part.
    void SetRotaryMode(int mode);
    // The Model sheet on copies of the values; 1 when something changed.
    int EditModel();

    // The geometry backup of the reimport command: a private file of this
    // process in the temporary folder.
    int BackupGeometry();
    int RestoreGeometry();
    int DeleteGeometryBackup();

    // The model block of the project file (geometry, then the model's own
    // version and fields, then one record per part). 0 after a reported
    // failure; archive exceptions of the model's own fields pass on.
    int Serialize(CArchive& ar, IProgress* progress);

    // Commands of the project: the model's own and those it hands to the
    // current part. 1 when something changed.
    int SelectPart(int index);
    int SetMaterial(const std::string& name);
    int SetSurfaceCount(int count);
    void SetCurrentSide(int side);
    int SelectProcess(CCutProc* proc);
    // Takes the model's rotary mode into the part first.
    int EditModelingForm();
    // The part's commands with the model's material.
    int NewProcess();
    int EditCutSide();
    int EditCutArea();
    int EditTool();
    int EditPathType();
    int EditCutParam();
    int ToggleProcessOutput();
    int DuplicateProcess();
    int DeleteProcess();
    int MoveProcess(int up);
    int CreateToolPath();
    // The current part into the view's buffers, with the model's rotary
    // state taken into the part first.
    void Draw(IGLViewVertexBufferCtrl* buffers, int rebuild);
    int EditCutPosition();
    // Writes the model's material name into the request and hands it on.
    int Cut(tagOUTPUTREQUEST& request);
    CCutProc* GetCurrentProcess() const;
    int HasCurrentProcess() const;
    int IsSideEmpty() const;
    int HasEnabledProcess() const;
    int CanSetCutPosition() const;
    void SetModelColors(int colour1, int colour2);
    void SetFrameColor(int colour);
    CVector& GetModelSize(CVector& out) const;

    // Every process of every part deleted; 0 at the first part that fails.
    int DeleteAllProcesses();

    // Fitting the project to the machine and the libraries
    // (ModelLibraryChecks.cpp). Each first replaces a material that has no
    // cutting parameters on the current spindle (the material check), then
    // runs the part check on every part; 1 when the project changed.
    int UpdateForMachine();
    int OnMaterialLibraryChanged();
    // Clears the tools' changed marks once every part has seen them.
    int OnToolLibraryChanged();
    int OnCutParamLibraryChanged();
    // After a load: registers a material the library lacks (renamed when a
    // different user material has its name) or fills the record of an older
    // file, then brings every part's processes into line.
    int SyncMaterialLibrary();
    // 1 when the material has cutting parameters for the current spindle.
    int IsMaterialRegistered() const;
    // A material with cutting parameters in place of the model's: the first
    // standard one of its hardness class, else material 1, else the first
    // with cutting parameters; with none of them the model keeps its own.
    void ChooseRegisteredMaterial();
    void SetMaterialRecord(const CMaterialLib& record);

    // The part at the current part index; null when there is none.
    CDivPart* GetCurrentPart() const;
    int GetPartCount() const { return m_parts ? m_parts->GetSize() : 0; }
    CDivPart* GetPart(int index) const { return m_parts->GetAt(index); }
    TPArray<CDivPart>* GetParts() const { return m_parts.get(); }

    CGeometry* GetGeometry() const { return m_geometry.get(); }
    int GetRotaryMode() const { return m_rotaryMode; }
    const CVector& GetRotaryOffsets() const { return m_rotaryOffsets; }
    CMaterialLib* GetMaterialRecord() const { return m_material.get(); }

    // The part counts of a division of size by partSize: each the quotient
    // truncated, at least 1 (a model that fits is one part). 0 when a part
    // size is at or below the tolerance, a value is not finite, or the grid
    // would exceed kMaxParts. Readers of stored divisions use it too.
    static int ComputePartCounts(const CVector& size, const CVector& partSize, int32_t counts[3]);
    // 1 when stored part counts describe a grid this model can hold.
    static int IsValidPartGrid(const int32_t counts[3]);

    int32_t m_version = kVersion;
    std::string m_sourcePath;
    std::string m_backupPath;  // empty until the first backup
    int32_t m_filterIndex = 1;
    int32_t m_readByRhino = 0;
    std::unique_ptr<CGeometry> m_geometry;
    int32_t m_materialId = 0;
    std::string m_materialName;
    CVector m_size;
    CVector m_scale{1.0, 1.0, 1.0};
    int32_t m_keepRatio = 1;
    double m_angleTolerance = 5.0;  // degrees; the geometry's resolution
    double m_chordTolerance = 0.1;  // mm
    int32_t m_xvlDivisions = 4;
    int32_t m_xvlTessellation = 1;
    double m_xvlTolerance = 0.0;
    int32_t m_topSurface = 1;  // cutting-surface number of the face that becomes the top
    double m_rotationZ = 0.0;  // degrees
    // Flat work 0..9; rotary work 0 left end, 1 right end, 4 centre of X.
    int32_t m_originCode = 0;
    int32_t m_partCounts[3] = {1, 1, 1};
    CVector m_partSize;
    std::unique_ptr<TPArray<CDivPart>> m_parts;
    int32_t m_currentPart = 0;
    std::unique_ptr<CMaterialLib> m_material;
    // 1 when the machine's rotary unit centres the work (cylindrical or
    // indexed rotary work).
    int32_t m_rotaryMode = 0;
    // Offsets of the model centre from the rotary axis; y and z are used.
    CVector m_rotaryOffsets;

    // Takes the workpiece material remembered in the settings; when the
    // library no longer has it, one that it still offers.
    void TakeRememberedMaterial();

private:
    // The material check: 1 when the material was replaced.
    int ReplaceUnregisteredMaterial();
    // The material check, then check on every part with the forced flag.
    int CheckParts(int (CDivPart::*check)(const std::string& material, int forced));
    // Adds the model's material record and its records for the default
    // tools to the libraries and remembers the material.
    void RegisterMaterial();
    int SetUpPart(CDivPart& part, const TBox<double>& box);
};
