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

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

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
    // Every matrix pointer, and every pointer of the matrices it leads to,
    // names a matrix of the file, and no chain comes round again; else 0.
    int CheckMatrixPointers() const;

    // Tokenizers: 1 with the next value (empty for a defaulted parameter),
    // 0 when the file is broken. NextIgesParameter reads only P lines that
    // carry the DE pointer de; past them it gives empty values.
    int NextIgesParameter(std::string& value, int de);
    int NextIgesGlobalParameter(std::string& value);
    int NextIgesDirectoryField(std::string& value);

    // Typed parameter reads for the records: 1, or 0 when the tokenizer
    // failed or the number is not finite (beyond the range of a double).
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
};

// A parameter value as a number: leading blanks skipped, conversion stops at
// the first character that does not belong to the number, no number gives 0.
int IgesToInt(const std::string& value);
double IgesToDouble(const std::string& value);
