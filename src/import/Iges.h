#pragma once
// The IGES reader (fixed-length ASCII form). Read() takes the file section by
// section (Start, Global, Directory Entry, Parameter Data, Terminate) into an
// owned list of entity records, one per directory entry of a supported type;
// each record then reads its own parameter data through the tokenizer.
// Convert() turns the top-level records into kernel entities; records that
// others refer to are converted inside those.
//
// Every line from the Global section to the line after the Parameter Data
// section must be exactly 80 characters: anything else (a compressed or
// binary file, a file without line ends, a cut line) fails the read. No unit
// or scale from the Global section is applied, and a record's transformation
// matrix is attached to its kernel entity, never multiplied into coordinates.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "geometry/TArray.h"
#include "geometry/TMatrix.h"
#include "import/3DData.h"

class CGeoEntity;
class CIges;

// The base of every record.
class CIgesEntity {
public:
    CIgesEntity() = default;
    explicit CIgesEntity(int entityType) : type(entityType) {}
    CIgesEntity(const CIgesEntity&) = delete;
    CIgesEntity& operator=(const CIgesEntity&) = delete;
    virtual ~CIgesEntity() = default;

    // A new kernel entity for the record (no matrix attached yet), or null.
    // The base makes nothing.
    virtual std::unique_ptr<CGeoEntity> ToGeo(CIges& reader);
    // Fills the base fields from the directory entry in the reader's
    // parameter buffer; 1.
    int ReadDE(CIges& reader);
    // Reads the parameter data. The base reads the first parameter and
    // returns 1 only when it is the entity type; subclasses call it first.
    virtual int ReadParams(CIges& reader);
    // Debug lines to the trace sink, indented by level.
    virtual void Dump(CIges& reader, int level);
    // The matrix attached to the record's kernel entity: a copy of the
    // record's transformation matrix, or null.
    virtual std::unique_ptr<TMatrix<double>> MakeMatrix(CIges& reader);

    // ToGeo with the record's matrix attached, guarded against reference
    // cycles: a record met again while it is being converted gives null.
    std::unique_ptr<CGeoEntity> MakeGeo(CIges& reader);
    // The conversion of the record with that DE number; null when there is
    // none (0, -1, unsupported types) or it converts to nothing.
    static std::unique_ptr<CGeoEntity> ConvertReferenced(CIges& reader, int de);
    // A copy of the matrix of the transformation-matrix record with that DE
    // number; null when that names no such record.
    static std::unique_ptr<TMatrix<double>> CopyMatrixOf(CIges& reader, int de);
    // Appends the DE numbers of the records that ToGeo converts, one per
    // conversion (a number named twice is converted twice). The base names
    // none.
    virtual void AddReferences(std::vector<int>& des) const;
    // The kernel entities ToGeo makes of the record's own: the entity and
    // its segments, patches or members; not those of its references.
    virtual int64_t OwnEntityCount() const { return 1; }
    // Dumps the record with that DE number at level, unless it is already
    // being dumped further up (a reference cycle).
    static void DumpReferenced(CIges& reader, int de, int level);

    int type = 0;
    int form = 0;
    int deNumber = -1;
    int matrixDE = 0;
    int visible = 1;
    int physicallyDependent = 0;
    int parametricUse = 0;

private:
    int m_busy = 0;  // being converted or dumped
};

// The owning record list, with an index from DE number to record so that
// lookups do not scan the list. Find gives the first record added with that
// number.
class CIgesEntArray : public TPArray<CIgesEntity> {
public:
    CIgesEntity* Find(int de) const;
    // Appends (the list owns the record from then on); 0 when that fails and
    // the caller still owns it.
    int Add(CIgesEntity* record);
    void RemoveAll();

private:
    std::unordered_map<int, CIgesEntity*> m_index;
};

class CIges : public C3DData {
public:
    CIges();
    ~CIges() override;

    using CFileIO::Read;
    int Read() override;
    int Convert(CGeometry* geometry) override;
    void Reset();

    // Section steps; 0 ends the read.
    int ReadIgesStart();
    int SkipIgesStart();
    int ReadIgesGlobal();
    int ReadIgesDelimiters();
    int CreateIgesEntity();
    int ReadIgesParameters();
    int ReadIgesTerminate();
    // The matrix pointer of every record that Convert converts (at top
    // level or through references), and every pointer of the matrices it
    // leads to, names a matrix of the file, and no chain comes round again;
    // else 0. Records that are never converted (a lone curve, a blanked or
    // dependent entity nothing refers to) place nothing, whatever they name.
    int CheckMatrixPointers() const;
    // The records Convert converts: the drawn records of the top-level
    // types and every record they reach through references, each once.
    std::vector<const CIgesEntity*> ConvertedRecords() const;

    // Tokenizers: 1 with the next value (empty for a defaulted parameter),
    // 0 when the file is broken. NextIgesParameter reads only P lines that
    // carry the DE pointer de; past them it gives empty values.
    int NextIgesParameter(std::string& value, int de);
    int NextIgesGlobalParameter(std::string& value);
    int NextIgesDirectoryField(std::string& value);

    // Typed parameter reads for the records: 1, or 0 when the tokenizer
    // failed, the value is a string (a Hollerith string where a number
    // belongs) or the number is not finite (beyond the range of a double).
    // An integer may be written as a real with a whole value ("1.").
    // Keep leaves the variable as it is for an empty value; the Or0 forms
    // store 0 then.
    int ParamIntKeep(int de, int& v);
    int ParamDoubleKeep(int de, double& v);
    int ParamIntOr0(int de, int& v);
    int ParamDoubleOr0(int de, double& v);
    int ParamSkip(int de, int count = 1);
    // 1 when count more parameters may be present in the rest of the file;
    // counts read from parameter data are checked with it before any list
    // is sized, so that a damaged count cannot ask for gigabytes.
    int MayHoldParameters(long long count) const;

    CIgesEntArray* GetEntities() const { return m_entities.get(); }
    int GetFormat() const { return m_format; }
    const std::string& GetParameterDelimiter() const { return m_paramDelimiter; }
    const std::string& GetRecordDelimiter() const { return m_recordDelimiter; }
    std::string& Buffer() { return m_buffer; }

private:
    enum LineResult { kLineFailed = 0, kLineOk = 1, kLineOther = 2 };
    int GetIgesLine(std::string& line);
    void PushBack() { m_pushedBack = 1; }
    LineResult ReadIgesGlobalLine(std::string& data);
    LineResult ReadIgesDirectoryLine(std::string& data);
    LineResult ReadIgesParameterLine(std::string& data, int& de);
    int SkipIgesGlobalLines();
    int SkipIgesEntityLines(int de);
    // An entry of a type without a record, its fields in the buffer: kept
    // when it would be drawn. Its parameter lines, beginning with firstLine,
    // then tell whether a surface was lost with it.
    void NoteUnreadEntry();
    void NoteUnreadParameters(int de, const std::string& firstLine);
    // The shared tokenizer; de < 0 reads G lines.
    int NextToken(std::string& value, bool global, int de);
    size_t FindDelimiter(size_t from) const;

    std::unique_ptr<CIgesEntArray> m_entities;
    int m_format = -1;
    std::string m_line;
    std::string m_buffer;
    int m_pushedBack = 0;
    std::string m_paramDelimiter = ",";
    std::string m_recordDelimiter = ";";
    std::unordered_set<int> m_unreadEntries;  // DE numbers of drawn entries without a record
    int m_lostSurfaces = 0;                   // of them, the ones whose parameters are a surface's
    bool m_stringValue = false;               // the last token was a Hollerith string

    // What converting a record costs, counted before anything is made:
    // subfigures place their definitions again and again, so that a few
    // records can stand for millions of copies.
    struct tagFACES {
        int64_t taken = 0;  // faces the tessellation of the copies takes from the budget
        int64_t held = 0;   // faces the subfigures' composites hold as copies of their members' meshes
        int64_t mesh = 0;   // faces of the conversion's own mesh
    };
    int64_t EntitiesOf(const CIgesEntity& record);
    tagFACES FacesOf(const CIgesEntity& record);
    // One conversion of a record that is no subfigure, tessellated as the
    // model's will be, under a budget of its own (what is left of
    // m_trialRoom): the faces it takes and those of its own mesh.
    tagFACES SampleFaces(CIgesEntity& record);
    std::unordered_map<const CIgesEntity*, int64_t> m_entityCounts;
    std::unordered_map<const CIgesEntity*, tagFACES> m_faces;
    std::unordered_map<const CIgesEntity*, tagFACES> m_samples;
    double m_resolution = 0.0;  // of the geometry being converted into
    int64_t m_trialRoom = 0;    // faces the trial conversions of a record may still take
};

// The count at the start of a Hollerith string or a section's first field:
// leading blanks skipped, conversion stops at the first character that does
// not belong to the number, no number gives 0.
int IgesToInt(const std::string& value);
// An integer parameter or directory field: a whole number within the int
// range, also when written as a real ("1.", "1.0"), as some writers put
// flags, counts and forms; a fraction ("4.5"), trailing text ("1.0.0") or
// a word ("NaN") is damage.
bool ReadIgesInt(const std::string& value, int& out);
