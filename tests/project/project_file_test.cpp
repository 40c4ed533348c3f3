// Project files: a full project survives save and reload byte for byte,
// older layouts load with their conversions, damaged files are refused with
// one message and change nothing, and saves never lose the previous file.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "../import/IgesSurfaceFiles.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoTrimSurf.h"
#include "libraries/LibraryFile.h"
#include "libraries/MachineLib.h"
#include "libraries/Magazine.h"
#include "libraries/MaterialLib.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ModelFrame.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace project_file_test {

namespace {

// Message id the refused files must report. The huge process count is the exception and expects id
// 0.
constexpr unsigned kBadFormat = 61728;
// The id under which the world's tool changer is registered. Files that carry it get a real
// changer on load; one test uses 77 on purpose because no changer has that id.
constexpr int kAtcId = 5;

// The process world plus what a project file touches: a tool changer with
// 20 length offsets, a user material, a magazine and a private folder.
class FileWorld : public ProcWorld {
public:
    // The order matters: the library tools must exist before FillMagazine, which looks tool ids up
    // by name. In the other order the first stocker would get tool id 0 instead of 3610.
    FileWorld() {
        tagATCSPEC atc{};
        atc.id = kAtcId;
        atc.stocker = 6;
        // Differs from the 1 that FillMagazine puts in the magazine, so the tests can tell whether
        // a load took the count over from the changer.
        atc.lenOffsetCount = 20;
        machine->m_atcs.Add(atc);
        // The count is a separate field beside the array and has to be brought in step by hand
        // after Add.
        machine->m_atcCount = machine->m_atcs.GetSize();
        AddTool(3503, "3mm Square", 1, 3.0);
        AddTool(3610, "6mm Ball", 2, 6.0);
        AddTool(2503, "3mm Drill", 31, 3.0);
        AddMaterial(1001, "Wax");
        AddMaterial(1002, "Foam");
        context.Settings().Name = "Wax";
        context.Settings().Type = 1001;
        FillMagazine({{"6mm Ball", 3}, {"", 1}});
    }

    // Builds the record under a unique_ptr and hands it to the library list at the end, so the id
    // and name are in place before the list sees it.
    void AddMaterial(int id, const std::string& name) {
        auto record = std::make_unique<CMaterialLib>();
        record->m_materialId = id;
        SetTextField(record->m_userName, CMaterialLib::kUserNameSize, name);
        info.GetMaterials().Add(record.release());
    }

    // Replaces the whole magazine with one stocker per entry, given as tool name and length
    // offset. Tests call it again between save and load, so that values left in memory cannot pass
    // for loaded ones.
    void FillMagazine(const std::vector<std::pair<std::string, int>>& entries) {
        CMagazine* magazine = info.GetMagazine();
        magazine->Resize(static_cast<int>(entries.size()));
        magazine->m_lenOffsetCount = 1;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Stockers are numbered from 1, the entries from 0.
            const int n = static_cast<int>(i) + 1;
            const CToolLib* tool = info.FindTool(entries[i].first);
            // A name the library does not know keeps its text but gets tool id 0.
            magazine->GetStockers()->SetToolAndName(n, tool ? tool->m_toolId : 0, entries[i].first);
            magazine->GetStockers()->SetToolLenOffset(n, entries[i].second);
        }
    }

    // "name:offset" per stocker, for comparisons.
    std::string MagazineText() const {
        // Starts with the length offset count and a bar, then writes id, name and offset for each
        // stocker. A magazine with one offset and one empty stocker of offset 1 reads "1|0::1;".
        const CMagazine* magazine = info.GetMagazine();
        std::string text = std::to_string(magazine->m_lenOffsetCount) + "|";
        for (int n = 1; n <= magazine->GetStockerCount(); ++n)
            text += std::to_string(magazine->GetStockers()->GetTool(n)) + ":" +
                    magazine->GetStockers()->GetToolName(n) + ":" +
                    std::to_string(magazine->GetStockers()->GetToolLenOffset(n)) + ";";
        return text;
    }

    // Writes an ASCII STL of an axis-parallel box, two triangles per side. The file name has two
    // dots, which lets the save test check that the title loses just the last extension.
    std::string WriteBoxStl(const CVector& lo, const CVector& hi) {
        // Corners 0 to 3 run counterclockwise around the bottom and 4 to 7 do the same above them,
        // so corner k + 4 lies straight over corner k.
        const CVector c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                              {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        // Every triangle is wound counterclockwise as seen from outside. For example 0, 2, 1 on
        // the bottom gives a normal pointing down. Keep this when changing the table, because the
        // file carries no other orientation.
        const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
        std::string text = "solid box\n";
        for (const auto& f : faces) {
            // The normals are written as zero, so the direction of a face has to come from its
            // vertex order.
            text += " facet normal 0 0 0\n  outer loop\n";
            for (int k : f) {
                char line[128];
                std::snprintf(line, sizeof line, "   vertex %.6f %.6f %.6f\n", c[k].x, c[k].y, c[k].z);
                text += line;
            }
            text += "  endloop\n endfacet\n";
        }
        text += "endsolid box\n";
        return dir.Write("Bracket.v2.stl", text);
    }

    TempDir dir;
};

std::string ReadAll(const std::string& path) {
    return TempDir::Read(path);
}

// Counts the entries whose name does not start with a dot, which leaves out the folder's own "."
// and "..". Subfolders count too, and a folder that cannot be opened gives 0.
int CountFiles(const std::string& folder) {
    int count = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++count;
        closedir(d);
    }
    return count;
}

// Processes of every kind, with a computed path, holes and the fields each
// kind keeps in its tail, on the part.
void AddEveryProcess(CDivPart& part, int seed) {
    CCutProcArray& list = *part.GetProcesses();
    // Relies on the process kinds being consecutive numbers. The list ends up with kinds 1 to 4 at
    // indexes 0 to 3, and the tests address processes by these indexes.
    for (int kind = PROC_SURFACING; kind <= PROC_DRILLING; ++kind) {
        std::unique_ptr<CCutProc> proc = CCutProcArray::CreateProcess(kind);
        proc->m_name = "P" + std::to_string(seed) + "-" + std::to_string(kind);
        // The seed goes into the name and the corners, so the records of the two parts differ and
        // parts swapped on load would change the bytes of the next save.
        proc->m_corner1 = CVector(1.0 + seed, 2.0, -3.0);
        proc->m_corner2 = CVector(40.0, 30.0 + seed, 0.5);
        proc->m_areaSet = 1;
        proc->m_toolId = 3503;
        proc->m_toolName = "3mm Square";
        proc->m_pathType = kind == PROC_FINISHING ? 31 : 11;
        proc->m_startCorner = 2;
        proc->m_cutParam.xySpeed = 20.0 + kind;
        proc->m_cutParam.cutIn = 0.75;
        proc->m_cutParam.interval = 0.5;
        proc->m_cutParam.spindle = 7000;
        proc->m_toolUpHeight = 2.5;
        // CreateProcess returns the base type, so the fields that belong to one kind are reached
        // through a cast that yields null for the other kinds.
        if (auto* finish = dynamic_cast<CFinishProc*>(proc.get())) {
            finish->m_partial = 1;
            finish->m_optimizedPitch = 1;
        }
        if (auto* rough = dynamic_cast<CRoughProc*>(proc.get()))
            rough->m_cutFromTop = 1;
        if (auto* surf = dynamic_cast<CSurfProc*>(proc.get()))
            surf->m_areaKind = 1;
        if (auto* drill = dynamic_cast<CDrillProc*>(proc.get())) {
            drill->m_holes.Add(tagHOLEPROPERTY{CVector(5.0, 6.0, 0.0), 4.0});
            drill->m_holes.Add(tagHOLEPROPERTY{CVector(15.0, 6.0, 0.0), 2.5});
        }
        // One kind gets a path and the others stay without, so the file holds both forms. Later
        // tests look for the path at index 1, which is the roughing process.
        if (kind == PROC_ROUGHING)
            GiveToolPath(*proc->m_toolPath);
        list.Add(proc.release());
    }
}

// The project of the world's model file: two parts along X, each with
// processes of every kind and a cutting position of its own.
void BuildFullProject(FileWorld& w) {
    CProject& project = w.project;
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
    // a half-built project.
    ASSERT_EQ(1, project.ImportModel(w.WriteBoxStl(CVector(0, 0, 0), CVector(80, 40, 20)).c_str()));
    project.m_atcId = kAtcId;
    project.m_stockerCount = 2;
    project.m_driverName = "KX-50";
    CModel& model = *project.GetModel();
    // The box is 80 by 40 by 20, so parts of 40 by 40 by 20 give 80 / 40 = 2 parts along X and one
    // along Y and Z.
    model.m_partSize = CVector(40.0, 40.0, 20.0);
    // Dividing has to come before the processes and cutting positions are filled in, because it
    // creates the parts that hold them.
    ASSERT_EQ(1, model.Divide());
    ASSERT_EQ(2, model.GetPartCount());
    for (int i = 0; i < 2; ++i) {
        CDivPart& part = *model.GetPart(i);
        AddEveryProcess(part, i);
        // The index is worked into the position, giving 100 and 101 for the X reference, so the
        // reload can show that each part got back its own values.
        part.m_cutPosition.reference0 = tagSTEPVECTOR{100 + i, 200, 300};
        part.m_cutPosition.moveTarget = CVector(1.5, 2.5, 3.5 + i);
        part.m_cutPosition.tablePosition = CVector(10.0, 20.0, 30.0);
    }
}

// Saves, alters the world, loads, checks single fields and saves again. The byte comparison at the
// end also covers fields that no check names, as long as the loader and writer do not lose them on
// the first save.
TEST(ProjectFile, FullProjectSavesReloadsAndSavesAgainByteIdentically) {
    FileWorld w;
    RecordingMessageSink sink;
    BuildFullProject(w);
    EXPECT_EQ("Bracket.v2", w.project.m_title);
    const std::string first = w.dir.File("first.kvs");
    ASSERT_EQ(1, SaveProjectFile(w.project, first));
    // Taken before the magazine is refilled below, since it is the state the load has to bring
    // back.
    const std::string magazine = w.MagazineText();

    // The load, not the save, fills the magazine and the remembered material.
    w.FillMagazine({{"3mm Drill", 9}});
    w.context.Settings().Name = "Foam";
    std::unique_ptr<CProject> loaded = OpenProjectFile(first);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(0u, sink.Count());
    // The stockers come back as saved, but the length offset count in front of the bar turns from
    // 1 into 20, the value of the tool changer.
    EXPECT_EQ("20|" + magazine.substr(magazine.find('|') + 1), w.MagazineText());
    EXPECT_EQ("Wax", w.context.Settings().Name);

    EXPECT_EQ("Bracket.v2", loaded->m_title);
    EXPECT_EQ("KX-50", loaded->m_driverName);
    EXPECT_EQ(kAtcId, loaded->m_atcId);
    CModel& model = *loaded->GetModel();
    ASSERT_EQ(2, model.GetPartCount());
    for (int i = 0; i < 2; ++i) {
        CDivPart& part = *model.GetPart(i);
        EXPECT_EQ(i + 1, part.m_partNumber);
        ASSERT_EQ(4, part.GetProcesses()->GetSize());
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(k + 1, part.GetProcesses()->GetAt(k)->m_kind);
        // Index 1 is roughing, the one process that was given a path; the surfacing process at
        // index 0 must come back without one.
        EXPECT_EQ(1, part.GetProcesses()->GetAt(1)->GetToolPath()->GetCount());
        EXPECT_EQ(0, part.GetProcesses()->GetAt(0)->GetToolPath()->GetCount());
        auto* drill = dynamic_cast<CDrillProc*>(part.GetProcesses()->GetAt(3));
        ASSERT_NE(nullptr, drill);
        EXPECT_EQ(2, drill->m_holes.GetSize());
        EXPECT_EQ(100 + i, part.m_cutPosition.reference0.x);
        EXPECT_EQ(3.5 + i, part.m_cutPosition.moveTarget.z);
        EXPECT_GT(part.GetPartModelGeometry()->GetCount(), 0);
    }
    EXPECT_EQ(w.project.GetModel()->GetGeometry()->GetCount(), model.GetGeometry()->GetCount());

    const std::string second = w.dir.File("second.kvs");
    ASSERT_EQ(1, SaveProjectFile(*loaded, second));
    // Comparing inside EXPECT_TRUE keeps a failure to this short text instead of printing two
    // binary files.
    EXPECT_TRUE(ReadAll(first) == ReadAll(second)) << "the reloaded project was written differently";
}

TEST(ProjectFile, ModelImportedFromIgesReopensWithTheSameMeshes) {
    FileWorld w;
    RecordingMessageSink sink;
    // Two trimmed plates with holes, the second lifted by a matrix so that
    // the model has depth.
    IgesTestFile f;
    AppendTrimmedPlate(f.entities, 0.0, 100.0, 60.0, 40.0, 30.0, 15.0);
    AppendTrimmedPlate(f.entities, 120.0, 100.0, 60.0, 40.0, 30.0, 15.0);
    // An identity rotation with a translation of 0, 0, 25, which lifts whatever refers to it by 25
    // in Z.
    f.entities.push_back({124, "124,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,25.;"});
    // The indexes count on a plate adding ten entities: 10 is then the first entity of the second
    // plate and 20 is the matrix just appended. A change to the plate helper would shift both.
    f.entities[10].matrix = IgesTestFile::DE(20);
    const std::string model = w.dir.Write("plates.igs", f.Text());
    ASSERT_EQ(1, w.project.ImportModel(model.c_str()));
    const CGeometry& before = *w.project.GetModel()->GetGeometry();
    ASSERT_EQ(2, before.GetCount());
    const std::string path = w.dir.File("plates.kvs");
    ASSERT_EQ(1, SaveProjectFile(w.project, path));

    std::unique_ptr<CProject> loaded = OpenProjectFile(path);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(0u, sink.Count());
    const CGeometry& after = *loaded->GetModel()->GetGeometry();
    ASSERT_EQ(before.GetCount(), after.GetCount());
    for (int i = 0; i < after.GetCount(); ++i) {
        // The surfaces must stay trimmed surfaces and not come back as bare meshes; the meshes
        // compared below are their approximations.
        EXPECT_EQ(GEO_TYPE_TRIMSURF, after.GetAt(i)->GetType());
        const auto* a = dynamic_cast<const CGeoPolyMesh*>(before.GetAt(i)->GetApproximation());
        const auto* b = dynamic_cast<const CGeoPolyMesh*>(after.GetAt(i)->GetApproximation());
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        // The sizes are asserted first because the loops below index both meshes with the bounds
        // of the first.
        ASSERT_EQ(a->vertices.GetSize(), b->vertices.GetSize());
        ASSERT_EQ(a->faces.GetSize(), b->faces.GetSize());
        for (int v = 0; v < a->vertices.GetSize(); ++v)
            EXPECT_TRUE(a->vertices[v].IsEqual(b->vertices[v])) << i << ": " << v;
        for (int k = 0; k < a->faces.GetSize(); ++k) {
            ASSERT_EQ(a->faces.GetAt(k)->count, b->faces.GetAt(k)->count);
            for (int n = 0; n < a->faces.GetAt(k)->count; ++n)
                EXPECT_EQ(a->faces.GetAt(k)->index[n], b->faces.GetAt(k)->index[n]);
        }
    }
}

TEST(ProjectFile, FailedSaveKeepsThePreviousFile) {
    FileWorld w;
    BuildFullProject(w);
    const std::string path = w.dir.File("keep.kvs");
    ASSERT_EQ(1, SaveProjectFile(w.project, path));
    const std::string before = ReadAll(path);

    // Part counts that no longer announce the parts: the model block cannot
    // be written, and nothing of the half-written file may replace the old.
    const int files = CountFiles(w.dir.Path());
    // The project has two parts along X, so announcing three contradicts the part list and makes
    // the save fail partway.
    w.project.GetModel()->m_partCounts[0] = 3;
    EXPECT_EQ(0, SaveProjectFile(w.project, path));
    EXPECT_EQ(before, ReadAll(path));
    // The folder is counted before and after, so a leftover under any name without a leading dot
    // is noticed, whatever the writer calls its temporary file.
    EXPECT_EQ(files, CountFiles(w.dir.Path())) << "the temporary file was left behind";
    // Puts the true count back so that the next save can fail for one reason alone, the missing
    // folder.
    w.project.GetModel()->m_partCounts[0] = 2;

    // A target folder that does not exist: reported, nothing written.
    RecordingMessageSink sink;
    EXPECT_EQ(0, SaveProjectFile(w.project, w.dir.File("missing/keep.kvs")));
    // The sink was created after the first failed save, so this one message belongs to the missing
    // folder.
    EXPECT_EQ(1u, sink.Count());
    EXPECT_EQ(before, ReadAll(path));
}

// ---------------------------------------------------------------------------
// Files of older versions, laid out here byte by byte.

class Bytes {
public:
    // The archive writes into the memory file through a pointer. The writing methods return the
    // object itself, so a record can be laid out as one chain in file order.
    Bytes() : m_ar(&m_file, CArchive::store) {}
    Bytes& i32(int32_t v) { return m_ar << v, *this; }
    Bytes& f64(double v) { return m_ar << v, *this; }
    // Goes through the archive's own string format, unlike raw, which puts down the characters
    // with no length.
    Bytes& str(const std::string& s) { return m_ar << s, *this; }
    Bytes& vec(double x, double y, double z) { return f64(x).f64(y).f64(z); }
    Bytes& raw(const std::string& s) { return m_ar.Write(s.data(), s.size()), *this; }
    // Geometry blocks are written by the program's own Serialize, so the hand-made layouts fix
    // where such a block stands but not what is inside it.
    Bytes& geometry(CGeometry& g) {
        g.Serialize(m_ar, nullptr);
        return *this;
    }
    // The archive buffers its output, so without the flush the last bytes would be missing from
    // the result. The data stays in the file, and a second call returns it again.
    std::string Take() {
        m_ar.Flush();
        return std::string(m_file.Data().begin(), m_file.Data().end());
    }

private:
    // Has to stay declared before the archive, so that it is constructed first and is still alive
    // when the archive is destroyed.
    CMemFile m_file;
    CArchive m_ar;
};

// The defaults describe a valid file in the newest layout: project 200, model 400, part 210. A
// test changes just the fields it is about.
struct LegacyFile {
    int32_t version = 200;
    std::string headerText = CProject::kHeaderText;
    int32_t atc = 0;
    // Written as it stands and independent of the list below, so a test can announce a number of
    // stockers that the file does not hold.
    int32_t stockerCount = 0;
    std::vector<std::pair<int32_t, std::string>> stockers;  // tool id, name
    int32_t modelVersion = 400;                             // not written up to project 100
    int32_t materialId = 1002;
    // Deliberately not the library's name for id 1002, so the tests can see that the id decides
    // the name after a load.
    std::string materialName = "Stale name";
    int32_t origin = 0;
    int32_t counts[3] = {1, 1, 1};
    int32_t partVersion = 210;
    int32_t surfaceCount = 1;
    int32_t workCoordinate = 0;  // the 72-byte block only
    // Four zero bytes are a process count of 0. The text is inserted as it is into every part
    // written.
    std::string processList = std::string(4, '\0');
};

// A small mesh spanning 10 by 10 by 10, which agrees with the model size that BuildLegacy writes.
std::unique_ptr<CGeometry> BoxMesh() {
    return MeshGeometry(
        {CVector(0, 0, 0), CVector(10, 0, 0), CVector(10, 10, 0), CVector(0, 0, 10), CVector(10, 10, 10)});
}

// Writes the fields in file order and uses the project, model and part versions to decide which
// are present. Counts are written as given even when they are absurd, while the loops are bounded
// by real data, so damaged files stay small.
std::string BuildLegacy(const LegacyFile& f) {
    Bytes b;
    b.i32(f.version);
    // Project versions below 100 have no header; the title follows the version directly.
    if (f.version >= 100) {
        std::string header(44, '\0');
        // The header is 44 bytes: the text from the start, zeros up to byte 40, then the four
        // closing letters. Both replacements swap equal lengths, so the size stays 44.
        header.replace(0, f.headerText.size(), f.headerText);
        header.replace(40, 4, "IIII");
        b.raw(header);
    }
    b.str("Old job").i32(121).str("KX").i32(1).i32(1).i32(0).i32(f.atc).i32(f.stockerCount);
    for (const auto& s : f.stockers) {
        // Up to project version 100 a stocker is known by its id alone; later versions store the
        // name between id and offset. The offset is 4 for every stocker, which the tests rely on.
        b.i32(s.first);
        if (f.version > 100)
            b.str(s.second);
        b.i32(4);
    }
    b.geometry(*BoxMesh());
    // Up to project version 100 no model version is written and the model takes the version 100
    // layout. The modelVersion field has no effect then, even though its default is 400.
    const int32_t mv = f.version <= 100 ? 100 : f.modelVersion;
    if (f.version > 100)
        b.i32(mv);
    if (mv >= 300)
        b.str("/models/old.stl").i32(1).i32(0);
    b.i32(f.materialId).str(f.materialName).vec(10, 10, 10).vec(1, 1, 1).i32(1).f64(5.0);
    if (mv >= 300)
        b.f64(0.1).i32(4).i32(1).f64(0.0);
    b.i32(1).f64(0.0).i32(f.origin).i32(f.counts[0]).i32(f.counts[1]).i32(f.counts[2]).vec(10, 10, 10);
    // The embedded material record exists from model version 200 on. Files without it load with a
    // material record of id 0, even though the model's own material id is read.
    if (mv >= 200) {
        CMaterialLib material;
        material.m_materialId = 1002;
        Bytes m;
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        material.Serialize(ar);
        ar.Flush();
        b.raw(std::string(file.Data().begin(), file.Data().end()));
    }
    if (mv >= 400)
        b.i32(0).vec(0, 0, 0);
    const int parts = f.counts[0] * f.counts[1] * f.counts[2];
    // At most four parts are written, whatever the counts say. With counts of 64, 1 and 1 the file
    // announces 64 parts and ends after the fourth.
    for (int p = 0; p < parts && p < 4; ++p) {
        b.i32(f.partVersion).i32(f.surfaceCount);
        for (int m = 1; m <= 6; ++m)
            b.f64(m);
        b.i32(0).i32(1).i32(0).i32(7).i32(8).i32(9).i32(10);
        // From part version 200 on the part model is stored inline. Before that it lies in a
        // folder beside the project, which WriteLegacy creates.
        if (f.partVersion >= 200)
            b.geometry(*BoxMesh());
        for (int s = 1; s <= f.surfaceCount && s <= 4; ++s)
            b.i32(s).vec(0, 0, 10).vec(10, 10, 10).f64(0.0).f64(0.0);
        b.raw(f.processList);
        // After the first vector, 4, 5, 6 are the reference at 0 degrees and 7, 8, 9 the one at
        // 90. The tests look for the 4 and the 7.
        b.vec(1, 2, 3).i32(4).i32(5).i32(6).i32(7).i32(8).i32(9);
        if (f.partVersion <= 100) {
            // The short block has 24 + 24 + 16 + 8 = 72 bytes. It holds one depth and one tool-up
            // height, so after loading 2.5 appears in both depth fields and 3.5 in both tool-up
            // fields.
            b.f64(2.5).f64(3.5).i32(f.workCoordinate).i32(0);
        } else {
            // The long block keeps the values apart: 2.5 and 3.5 are the upper depth and the
            // rotary tool-up height, 4.5 and 5.5 the top edge depth and the other tool-up height.
            b.f64(2.5).f64(3.5).i32(0).i32(0).f64(1.0).vec(11, 12, 13).f64(4.5).f64(5.5);
            // The move target was added with part version 210; earlier parts are expected to load
            // with zero there.
            if (f.partVersion >= 210)
                b.vec(14, 15, 16);
        }
    }
    return b.Take();
}

// An old-layout surfacing record (version 150) whose tool path is kept in
// "Level.tlp" beside the part model.
std::string OldSurfacingList() {
    Bytes b;
    // Starts with a process count of 1, the record version 150 and kind 1. The name matters,
    // because the path file is found as "Level.tlp".
    b.i32(1).i32(150).i32(1).str("Level").i32(1).i32(1).vec(0, 0, 0).vec(10, 10, 0).i32(1);
    b.i32(3503).str("3mm Square").f64(0.0).i32(1).i32(1).i32(1);
    b.f64(20).f64(10).f64(0.5).f64(1.0).i32(7000).i32(0).f64(0.1).f64(0.0);
    b.i32(0).i32(0).f64(0).f64(0).f64(0);
    b.i32(0).i32(1);  // area kind, set-Z0
    return b.Take();
}

// Writes the project and, for parts before the inline layout, its folder
// "Part#1" with the part model and the old tool-path file.
std::string WriteLegacy(FileWorld& w, const LegacyFile& f, const std::string& name) {
    const std::string path = w.dir.Write(name, BuildLegacy(f));
    // Part versions 90, 100 and 150 need the folder; from 200 on the project file is complete by
    // itself.
    if (f.partVersion < 200) {
        const std::string folder = w.dir.File("Part#1");
        // The folder must exist before the two files are written into it.
        mkdir(folder.c_str(), 0700);
        Bytes model;
        w.dir.Write("Part#1/data.prt", model.geometry(*BoxMesh()).Take());
        // Hides the outer path inside this block; the function still returns the name of the
        // project file.
        CGeometry path;
        GiveToolPath(path);
        Bytes tlp;
        w.dir.Write("Part#1/Level.tlp", tlp.geometry(path).Take());
    }
    return path;
}

// Each case lists the file it writes and the values expected after conversion. Whatever the file's
// age, the loaded project, model and part must carry the newest version numbers.
TEST(ProjectFile, OlderVersionsLoadWithTheirConversions) {
    struct Case {
        const char* what;
        LegacyFile file;
        int32_t workCoordinate;      // expected
        double upperDepth, topEdge;  // expected
        double rotaryToolUp, toolUp;
        CVector moveTarget;
        std::string stocker1;  // expected first stocker tool name
    };
    std::vector<Case> cases;
    {
        Case c{"version 90, short cut position, work coordinate 0", {}, 1, 2.5, 2.5, 3.5, 3.5, {}, ""};
        c.file.version = 90;
        c.file.partVersion = 90;
        // A stored work coordinate of 0 is expected to become 1, while the 3 of the next case is
        // kept.
        c.file.workCoordinate = 0;
        cases.push_back(c);
    }
    {
        Case c{"version 100, stockers by id, work coordinate 3", {}, 3, 2.5, 2.5, 3.5, 3.5, {}, "6mm Ball"};
        c.file.version = 100;
        c.file.partVersion = 100;
        c.file.workCoordinate = 3;
        c.file.atc = kAtcId;
        c.file.stockerCount = 2;
        // With no names in the file the ids decide: 3610 is found as "6mm Ball", and 4444 is not
        // in the library and leaves its stocker empty.
        c.file.stockers = {{3610, ""}, {4444, ""}};
        cases.push_back(c);
    }
    {
        Case c{"version 200, model 300, old part folder", {}, 1, 2.5, 4.5, 3.5, 5.5, {}, "3mm Drill"};
        c.file.modelVersion = 300;
        c.file.partVersion = 150;
        c.file.atc = kAtcId;
        c.file.stockerCount = 2;
        // Here the name decides and not the id. Id 1 does not exist but "3mm Drill" does, so the
        // stocker is filled; id 3610 exists but "Gone tool" does not, so that stocker ends up
        // empty.
        c.file.stockers = {{1, "3mm Drill"}, {3610, "Gone tool"}};
        c.file.processList = OldSurfacingList();
        cases.push_back(c);
    }
    {
        Case c{"version 200, part 200 without move target", {}, 1, 2.5, 4.5, 3.5, 5.5, {}, ""};
        c.file.partVersion = 200;
        cases.push_back(c);
    }
    {
        // The model is divided again, which sets the part up anew.
        Case c{"rotary origin of older files", {}, 1, 0, 0, 0, 0, {}, ""};
        // Origin 11 is converted to 1, and the part's stored values are not kept, so the checks on
        // part fields are skipped for this case.
        c.file.origin = 11;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for every case, so the magazine, settings and part folder of one cannot
        // affect the next.
        FileWorld w;
        RecordingMessageSink sink;
        std::unique_ptr<CProject> project = OpenProjectFile(WriteLegacy(w, c.file, "old.kvs"));
        ASSERT_NE(nullptr, project);
        EXPECT_EQ(0u, sink.Count());
        EXPECT_EQ(CProject::kVersion, project->m_version);
        CModel& model = *project->GetModel();
        EXPECT_EQ(CModel::kVersion, model.m_version);
        // The name comes from the library record of the id.
        EXPECT_EQ("Foam", model.m_materialName);
        // Both conditions are needed: the files of version 90 and 100 still have 400 in
        // modelVersion, but no model version and no material record were written for them.
        EXPECT_EQ(c.file.modelVersion >= 200 && c.file.version > 100 ? 1002 : 0,
                  model.GetMaterialRecord()->m_materialId);
        EXPECT_EQ(c.file.origin == 11 ? 1 : 0, model.m_originCode);
        ASSERT_EQ(1, model.GetPartCount());
        CDivPart& part = *model.GetPart(0);
        EXPECT_EQ(CDivPart::kVersion, part.m_version);
        if (c.file.origin != 0)
            continue;
        EXPECT_GT(part.GetPartModelGeometry()->GetCount(), 0);
        EXPECT_EQ(c.workCoordinate, part.m_workCoordinate);
        const tagCUTPOSITION& cp = part.m_cutPosition;
        EXPECT_EQ(c.upperDepth, cp.upperDepth);
        EXPECT_EQ(c.topEdge, cp.topEdgeDepth);
        EXPECT_EQ(c.rotaryToolUp, cp.rotaryToolUp);
        EXPECT_EQ(c.toolUp, cp.toolUpHeight);
        EXPECT_EQ(4, cp.reference0.x);
        EXPECT_EQ(7, cp.reference90.x);
        EXPECT_EQ(c.moveTarget.x, cp.moveTarget.x);
        if (c.file.partVersion > 100) {
            EXPECT_EQ(0, cp.spindleRotation);
        }
        // More than four bytes means the list holds more than its count, so a process is expected.
        if (c.file.processList.size() > 4) {
            ASSERT_EQ(1, part.GetProcesses()->GetSize());
            // The path comes from the separate "Level.tlp" in the part folder.
            EXPECT_EQ(1, part.GetProcesses()->GetAt(0)->GetToolPath()->GetCount());
        }
        if (c.file.atc) {
            CStockerArray& st = *w.info.GetMagazine()->GetStockers();
            ASSERT_EQ(2, w.info.GetMagazine()->GetStockerCount());
            EXPECT_EQ(c.stocker1, st.GetToolName(1));
            EXPECT_EQ(4, st.GetToolLenOffset(1));
            // A tool the library does not know: an empty stocker.
            EXPECT_EQ(0, st.GetTool(2));
            EXPECT_EQ("", st.GetToolName(2));
            // The offset 4 from the file is dropped together with the unknown tool, and the empty
            // stocker gets 1.
            EXPECT_EQ(1, st.GetToolLenOffset(2));
            EXPECT_EQ(20, w.info.GetMagazine()->m_lenOffsetCount);
        }
    }
}

TEST(ProjectFile, NewestLayoutIsWrittenAsLaidOutByHand) {
    FileWorld w;
    RecordingMessageSink sink;
    LegacyFile f;
    // The loader takes the name from the library, so any other name here would be replaced and the
    // files would differ. The stockers below likewise use ids and names that agree with the
    // library.
    f.materialName = "Foam";
    f.atc = kAtcId;
    f.stockerCount = 2;
    f.stockers = {{3503, "3mm Square"}, {3610, "6mm Ball"}};
    // Two parts and, below, two surfaces per part make the writer repeat both inner records, so a
    // mistake in their order or number shows up.
    f.counts[0] = 2;
    f.surfaceCount = 2;
    const std::string bytes = BuildLegacy(f);
    std::unique_ptr<CProject> project = OpenProjectFile(w.dir.Write("hand.kvs", bytes));
    ASSERT_NE(nullptr, project);
    const std::string again = w.dir.File("again.kvs");
    ASSERT_EQ(1, SaveProjectFile(*project, again));
    EXPECT_TRUE(bytes == ReadAll(again)) << "the writer differs from the hand-made layout";
    EXPECT_EQ(0u, sink.Count());
}

TEST(ProjectFile, MissingToolChangerStillOpensWithEmptyStockers) {
    FileWorld w;
    RecordingMessageSink sink;
    LegacyFile f;
    f.atc = 77;  // not a tool changer of the machine
    f.stockerCount = 1;
    f.stockers = {{3610, "6mm Ball"}};
    std::unique_ptr<CProject> project = OpenProjectFile(w.dir.Write("noatc.kvs", BuildLegacy(f)));
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(0u, sink.Count());
    // The stocker is emptied although its tool is in the library, and with no changer to ask the
    // length offset count is 1 instead of 20.
    EXPECT_EQ("1|0::1;", w.MagazineText());
}

// ---------------------------------------------------------------------------
// Damaged files.

struct Untouched {
    // Takes its copy of the magazine and material when constructed, so it has to be created after
    // the world is set up and before the file is opened. It keeps a reference, so the world must
    // outlive it.
    explicit Untouched(FileWorld& w)
        : world(w), magazine(w.MagazineText()), material(w.context.Settings().Name) {}
    void Check() const {
        EXPECT_EQ(magazine, world.MagazineText());
        EXPECT_EQ(material, world.context.Settings().Name);
    }
    FileWorld& world;
    std::string magazine;
    std::string material;
};

TEST(ProjectFile, DamagedFilesAreRefusedWithOneMessageAndChangeNothing) {
    struct Case {
        const char* what;
        LegacyFile file;
        unsigned id;  // expected message id, 0: a framework text
    };
    std::vector<Case> cases;
    // Starts from a valid file and lets the edit spoil one thing, so the refusal can be traced to
    // that field.
    auto add = [&](const char* what, auto edit, unsigned id) {
        Case c{what, {}, id};
        c.file.atc = kAtcId;
        c.file.stockerCount = 1;
        // Not what the world's magazine holds, so a loader that filled the stockers before finding
        // the damage would be caught by Check.
        c.file.stockers = {{3503, "3mm Square"}};
        edit(c.file);
        cases.push_back(c);
    };
    add(
        "version above the newest", [](LegacyFile& f) { f.version = 201; }, kBadFormat);
    add(
        "version below the oldest", [](LegacyFile& f) { f.version = 89; }, kBadFormat);
    add(
        "foreign header", [](LegacyFile& f) { f.headerText = "Veltor KS Corporation KV4 Projecu"; },
        kBadFormat);
    // Seven more characters bring the text to the full 40 bytes of its field, leaving no zero to
    // end it before the closing letters.
    add(
        "header text filling its field",
        [](LegacyFile& f) { f.headerText = std::string(CProject::kHeaderText) + std::string(7, 'x'); },
        kBadFormat);
    add(
        "huge stocker count", [](LegacyFile& f) { f.stockerCount = 0x7FFFFFFF; }, kBadFormat);
    add(
        "negative stocker count", [](LegacyFile& f) { f.stockerCount = -1; }, kBadFormat);
    add(
        "huge part count", [](LegacyFile& f) { f.counts[1] = 100000; }, kBadFormat);
    add(
        "zero part count", [](LegacyFile& f) { f.counts[2] = 0; }, kBadFormat);
    // Just four parts are written, so the count is within reason by itself but the data cannot
    // match it.
    add(
        "more parts than the file holds", [](LegacyFile& f) { f.counts[0] = 64; }, kBadFormat);
    add(
        "model version above the newest", [](LegacyFile& f) { f.modelVersion = 401; }, kBadFormat);
    add(
        "part version above the newest", [](LegacyFile& f) { f.partVersion = 211; }, kBadFormat);
    add(
        "surface count 3", [](LegacyFile& f) { f.surfaceCount = 3; }, kBadFormat);
    add(
        "process kind 5",
        [](LegacyFile& f) {
            Bytes b;
            // One process of version 230 with kind 5. The zeros behind it provide enough data that
            // the kind, and not an early end of the file, is what the loader meets first.
            f.processList = b.i32(1).i32(230).i32(5).raw(std::string(300, '\0')).Take();
        },
        kBadFormat);
    add(
        "huge process count",
        [](LegacyFile& f) {
            Bytes b;
            // Announces 268435456 processes with no process data behind the number. The refusal
            // comes as a framework text, hence id 0.
            f.processList = b.i32(0x10000000).Take();
        },
        0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileWorld w;
        const Untouched before(w);
        RecordingMessageSink sink;
        EXPECT_EQ(nullptr, OpenProjectFile(w.dir.Write("bad.kvs", BuildLegacy(c.file))));
        // Asserted, because the next line reads the first message and must not do so on an empty
        // list.
        ASSERT_EQ(1u, sink.Count());
        EXPECT_EQ(c.id, sink.Messages()[0].request.id);
        before.Check();
    }
}

TEST(ProjectFile, TruncatedFilesAreRefusedWithOneMessageAndChangeNothing) {
    FileWorld w;
    BuildFullProject(w);
    // The lambda saves the project and passes on the path in one step. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    const std::string full = ReadAll([&] {
        const std::string path = w.dir.File("full.kvs");
        EXPECT_EQ(1, SaveProjectFile(w.project, path));
        return path;
    }());
    // Changed after the save, so a load that applied part of a cut file would bring back the saved
    // stockers and be noticed.
    w.FillMagazine({{"3mm Drill", 9}});
    const Untouched before(w);
    // Inside the version, the header, the stocker table, the model geometry,
    // the model's fields, the first part, its processes and the last bytes.
    // A sweep with a stride that is no multiple of any record size, so that
    // cuts land inside every kind of field.
    const size_t size = full.size();
    // Chosen positions near the start and the end; size - 1 drops a single byte, so even the last
    // field has to be read in full.
    std::vector<size_t> cuts = {2, 30, 100, size - 150, size - 1};
    for (size_t cut = 7; cut < size; cut += 97)
        cuts.push_back(cut);
    for (size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(size));
        // A new sink for every cut, so exactly one message is required per file and not one in
        // total.
        RecordingMessageSink sink;
        EXPECT_EQ(nullptr, OpenProjectFile(w.dir.Write("cut.kvs", full.substr(0, cut))));
        ASSERT_EQ(1u, sink.Count());
        before.Check();
    }
}

// ---------------------------------------------------------------------------
// Commands forwarded through the project.

TEST(ProjectCommands, PartChoiceAndMaterial) {
    FileWorld w;
    BuildFullProject(w);
    CProject& project = w.project;
    RecordingMessageSink sink;

    // Index 2 is the finishing process of the first part, which is the current part at this point.
    CCutProc* proc = project.GetModel()->GetPart(0)->GetProcesses()->GetAt(2);
    EXPECT_EQ(1, project.SelectProcess(proc));
    EXPECT_EQ(proc, project.GetCurrentProcess());
    // The part that is already current: nothing changes, the selection stays.
    EXPECT_EQ(0, project.SelectPart(0));
    EXPECT_EQ(proc, project.GetCurrentProcess());
    // The project has two parts, so index 5 is out of range and refused without moving the choice.
    EXPECT_EQ(0, project.SelectPart(5));
    EXPECT_EQ(1, project.SelectPart(1));
    EXPECT_EQ(project.GetModel()->GetPart(1), project.GetCurrentPart());
    // Changing to another part drops the selected process, which belonged to the old part.
    EXPECT_EQ(0, project.HasCurrentProcess());

    // Returns 0 both for the material already set and for a name the library does not have; the
    // model keeps "Wax" in either case.
    EXPECT_EQ(0, project.SetMaterial("Wax"));
    EXPECT_EQ(0, project.SetMaterial("Unobtainium"));
    EXPECT_EQ("Wax", project.GetModel()->m_materialName);
    EXPECT_EQ(1, project.SetMaterial("Foam"));
    EXPECT_EQ(1002, project.GetModel()->m_materialId);
    EXPECT_EQ(1002, project.GetModel()->GetMaterialRecord()->m_materialId);
    EXPECT_EQ("Foam", w.context.Settings().Name);
    // Only the current part's processes take the new material: nothing is
    // listed for it, so they get the machine's default tool.
    EXPECT_EQ(std::vector<unsigned>{3034}, sink.Ids());
    // Part 1 is current and its roughing path is discarded with the change of material. The same
    // process in part 0 had a path too and keeps it.
    EXPECT_TRUE(project.GetModel()->GetPart(1)->GetProcesses()->GetAt(1)->GetToolPath()->IsEmpty());
    EXPECT_FALSE(project.GetModel()->GetPart(0)->GetProcesses()->GetAt(1)->GetToolPath()->IsEmpty());

    // A tool-path run takes the model's rotary state into the part first.
    CModel& model = *project.GetModel();
    // Set on the model alone, so the 4.0 found in the part below can only have arrived through
    // CreateToolPath.
    model.m_rotaryOffsets = CVector(0.0, 3.0, 4.0);
    CDivPart& part = *model.GetPart(1);
    project.SelectProcess(part.GetProcesses()->GetAt(3));
    project.CreateToolPath();
    EXPECT_EQ(4.0, part.m_rotaryOffsets.z);
}

// The title is the file name without its last extension. A dot in a folder name does not count, so
// "/work/jobs.d/Bracket" gives "Bracket", and a name with no dot is kept whole.
TEST(ProjectCommands, TitleFromModelFileName) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/work/jobs/Bracket.stl", "Bracket"}, {"/work/jobs/Bracket.v2.stl", "Bracket.v2"},
        {"/work/jobs/Bracket", "Bracket"},     {"Bracket.stl", "Bracket"},
        {"/work/jobs.d/Bracket", "Bracket"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.title, ProjectTitleFromPath(c.path)) << c.path;
}

}  // namespace

}  // namespace project_file_test
