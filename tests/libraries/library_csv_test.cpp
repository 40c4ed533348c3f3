/*
 * Checks the import of library records from CSV text, from splitting a line and reading a number
 * up to whole material, tool, machine and cutting-parameter files. Most tests write a small file
 * into a temporary folder, starting with the lines from Front, and import it into a fresh record
 * or array. An import can fail by throwing an archive exception or by returning 0, and CauseOf
 * turns both into a value that a case table can hold. After a failure the target must still have
 * the values it had before.
 */
#include <gtest/gtest.h>

#include "libraries/CutParamLib.h"
#include "libraries/LibraryCsv.h"
#include "libraries/MachineLib.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"
#include "platform/File.h"
#include "support/ScopedNumericLocale.h"
#include "support/TempDir.h"

namespace {

// Builds the three lines that open a library file; a test passes another type or version to get a
// front that must be refused. Each value is followed by a comma because a value without one reads
// as empty. These lines end in CR LF while the bodies added by the tests end in LF, so both line
// ends are read within one file.
std::string Front(const char* type, const char* version) {
    return std::string("HEADER,Veltor KS Corporation CutLibrary,\r\nLIBRARYTYPE,") + type + ",\r\nVERSION," +
           version + ",\r\n";
}

// Runs f and returns the cause of the archive exception it throws (-1: none).
template <class F>
int CauseOf(F f) {
    // Only archive exceptions are turned into a cause; one of another type leaves this function
    // and fails the test.
    try {
        f();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

}  // namespace

TEST(LibraryCsv, KeysValuesAndNumbers) {
    // The key is the text before the first comma and the value the text between the first and
    // second. Without the second comma the value is empty, without the first both are.
    struct LineCase {
        const char* line;
        const char* key;
        const char* value;
    } lines[] = {
        {"ID,12,", "ID", "12"},
        {"ID,12", "ID", ""},  // no comma after the value
        {"NAME,a b,ignored,more", "NAME", "a b"},
        {"no comma", "", ""},
        {",value,", "", "value"},
        {"", "", ""},
    };
    for (const LineCase& c : lines) {
        EXPECT_EQ(CLibraryCsv::KeyOf(c.line), c.key) << c.line;
        EXPECT_EQ(CLibraryCsv::ValueOf(c.line), c.value) << c.line;
    }
    // Parsing takes the longest numeric start and ignores the rest, and text without one gives 0.
    // "2.5e2," is 2 as an integer, which stops at the point, but 250 as a real. In "1e" the
    // unfinished exponent is dropped. The words inf and nan and the hexadecimal form, which strtod
    // would accept, count as 0.
    struct NumberCase {
        const char* text;
        int integer;
        double real;
    } numbers[] = {
        {"12", 12, 12.0}, {"  -7xyz", -7, -7.0}, {"+3.75mm", 3, 3.75}, {"2.5e2,", 2, 250.0},
        {"1e", 1, 1.0},   {".5", 0, 0.5},        {"abc", 0, 0.0},      {"", 0, 0.0},
        {"inf", 0, 0.0},  {"nan", 0, 0.0},       {"0x1A", 0, 0.0},     {"\t42", 42, 42.0},
    };
    for (const NumberCase& c : numbers) {
        EXPECT_EQ(CLibraryCsv::ToInt(c.text), c.integer) << c.text;
        EXPECT_EQ(CLibraryCsv::ToDouble(c.text), c.real) << c.text;
    }
    // 650.1 has no exact float; the nearest one, widened to double, is the value expected here. A
    // parser that kept double precision would fail this line.
    EXPECT_EQ(CLibraryCsv::ToFloat("650.1"), 650.0999755859375);

    // With a decimal comma in force the C library's strtod would stop at the point and read 10
    // from "10.5". The format has to read the same under either setting.
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    EXPECT_EQ(CLibraryCsv::ToDouble("10.5"), 10.5);
    EXPECT_EQ(CLibraryCsv::ToFloat("0.25"), 0.25);
}

TEST(LibraryCsv, MaterialAndTool) {
    TempDir dir;
    CMaterialLib material;
    std::string path =
        dir.Write("m.csv", Front("mtl", "2") + "ID,2,\nHARDNESS,21,\nRESOURCEID,2016,\nAPPEARANCE,clear,\n");
    ASSERT_EQ(material.ImportCSV(path.c_str()), 1);
    EXPECT_EQ(material.m_materialId, 2);
    EXPECT_EQ(material.m_hardness, 21);
    // The file gives no name, only RESOURCEID 2016, and the name shown is derived from that.
    EXPECT_EQ(material.GetName(), "Acrylic");
    EXPECT_STREQ(material.m_appearance, "clear");
    // Importing a material does not record the CSV path, whereas a machine import below does.
    EXPECT_EQ(material.GetFilePath(), "");

    CToolLib tool;
    path = dir.Write("t.csv",
                     Front("tol", "2") +
                         "ID,3610,\nNAME,1mm Ball,\nTYPE,2,\nMATERIAL,1,\nDIAMETER,1.0,\nTIPRADIUS,0.5,\n"
                         "TIPDIAMETER,0,\nTIPANGLE,0,\nLENOFFSETNUMBER,3,\n");
    ASSERT_EQ(tool.ImportCSV(path.c_str()), 1);
    EXPECT_EQ(tool.m_toolId, 3610);
    EXPECT_EQ(tool.GetName(), "1mm Ball");
    // TYPE and MATERIAL are stored in the file as the numbers of their constants, here 2 and 1,
    // and TIPRADIUS ends up in m_cornerRadius.
    EXPECT_EQ(tool.m_type, TOOL_BALL);
    EXPECT_EQ(tool.m_material, TOOLMAT_HSS);
    EXPECT_EQ(tool.m_cornerRadius, 0.5);
    EXPECT_EQ(tool.m_lenOffsetNumber, 3);

    // Refusals: cause 5 for a wrong front or key, 0 (record unchanged) for a
    // file that ends first or cannot be opened.
    struct Case {
        std::string text;
        int cause;
    } cases[] = {
        {"HEADER,Veltor KS Corporation CutLibrary\nLIBRARYTYPE,tol,\n", CArchiveException::badFormat},
        {Front("mtl", "2") + "ID,1,\n", CArchiveException::badFormat},
        {Front("tol", "2.5") + "ID,1,\n", CArchiveException::badFormat},
        {Front("tol", "2") + "ID,1,\nWIDTH,3,\n", CArchiveException::badFormat},
        {Front("tol", "2") + "ID,1,\n\n", CArchiveException::badFormat},
        {Front("tol", "2") + "ID,1,\nNAME,x,\n", -1},
    };
    for (const Case& c : cases) {
        CToolLib record;
        std::string file = dir.Write("bad.csv", c.text);
        // Starts at 1 so that a returned 0 can be told from a call that never assigned it.
        int result = 1;
        EXPECT_EQ(CauseOf([&] { result = record.ImportCSV(file.c_str()); }), c.cause) << c.text;
        if (c.cause == -1) {
            EXPECT_EQ(result, 0);
        }
        // Several of these files give ID 1 before they fail, so the id still being 0 shows that
        // values are not stored until the import has succeeded.
        EXPECT_EQ(record.m_toolId, 0) << c.text;
        EXPECT_EQ(record.GetName(), "") << c.text;
    }
    EXPECT_EQ(CToolLib().ImportCSV(dir.File("missing.csv").c_str()), 0);
    // Written out instead of using CauseOf because the file name inside the exception is checked
    // too.
    try {
        CToolLib().ImportCSV(dir.Write("named.csv", Front("mcn", "2")).c_str());
        // Reached only when the import returns normally, which would otherwise let the test pass
        // without a check.
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_fileName, dir.File("named.csv"));
    }
}

TEST(LibraryCsv, Machine) {
    TempDir dir;
    // The second spindle leaves out its diameters and its lowest speed on purpose.
    const std::string lists =
        "COMMANDMODECOUNT,1,\nCOMMANDMODE,11,\n"
        "SPINDLECOUNT,2,\nSPINDLEID,1,\nSPINDLENAME,Low,\nMINDIAMETER,1,\nMAXDIAMETER,6,\nMINSPINDLEREV,1000,"
        "\n"
        "MAXSPINDLEREV,8000,\nSPINDLEID,2,\nSPINDLENAME,High,\nMAXSPINDLEREV,20000,\n";
    // A count of 0 for the rotary units or the tool changers is followed by filler lines, seven
    // and four here. Their text is no valid key, so the import has to pass over them without
    // looking at it.
    std::string path =
        dir.Write("mill.csv", Front("mcn", "3") +
                                  "MACHINEID,300,\nMACHINENAME,Mill 300,\n"
                                  "WORKAREAX,650.1,\nRESOLUTION,0.005,\n3DSPEEDLIMIT,0,\n" +
                                  lists + "ROTARYCOUNT,0,\n1\n2\n3\n4\n5\n6\n7\nATCCOUNT,0,\na\nb\nc\nd\n");
    CMachineLib machine;
    ASSERT_EQ(machine.ImportCSV(path.c_str()), 1);
    EXPECT_EQ(machine.GetFilePath(), path);
    EXPECT_EQ(machine.m_machineId, 300);
    EXPECT_EQ(machine.GetName(), "Mill 300");
    // The work area goes through single precision, hence the odd digits, while the resolution
    // below keeps the full double value.
    EXPECT_EQ(machine.m_workX, 650.0999755859375);
    EXPECT_EQ(machine.m_workY, 450.0);  // not given: the built-in value stays
    EXPECT_EQ(machine.m_resolution, 0.005);
    EXPECT_EQ(machine.m_speedLimit3D, 0);
    // A new machine starts with two command modes, so a count of 1 shows that the file's list
    // replaces the built-in one instead of adding to it.
    EXPECT_EQ(machine.m_commandModeCount, 1);
    EXPECT_EQ(machine.m_commandModes[0], CMDMODE_NC);
    ASSERT_EQ(machine.m_spindleCount, 2);
    // The second entry takes over the fields it does not give.
    ASSERT_NE(machine.FindSpindle(2), nullptr);
    // 6.0 comes from the spindle entry before it in the file. The built-in second spindle has
    // 10.0, so falling back to the defaults would be noticed.
    EXPECT_EQ(machine.FindSpindle(2)->maxDiameter, 6.0);
    EXPECT_EQ(machine.FindSpindle(2)->minRev, 1000);
    EXPECT_STREQ(machine.FindSpindle(2)->name, "High");
    EXPECT_EQ(machine.m_rotaryCount, 0);
    EXPECT_EQ(machine.m_atcCount, 0);
    EXPECT_EQ(machine.GetCutParamFileName(), "mill.cpr");

    // Lists with entries complete on their last key; the name of the
    // cutting-parameter file comes from the CSV file's base name.
    path =
        dir.Write("x.y.csv", Front("mcn", "3") +
                                 "ROTARYCOUNT,1,\nROTARYID,1,\nROTARYNAME,R,\nMAXWORKDIA,80,\nROTARYAXIS,2,\n"
                                 "ATCCOUNT,1,\nATCID,4,\nATCNAME,Changer,\nSTOCKER,6,\nTOOLLENOFFSET,6,\n");
    // This file has neither a machine id nor a spindle list, and the import still succeeds.
    CMachineLib withUnits;
    ASSERT_EQ(withUnits.ImportCSV(path.c_str()), 1);
    ASSERT_NE(withUnits.FindRotary(1), nullptr);
    EXPECT_EQ(withUnits.FindRotary(1)->maxWorkDiameter, 80.0);
    EXPECT_EQ(withUnits.FindRotary(1)->rotaryAxis, 2);
    ASSERT_NE(withUnits.FindAtc(4), nullptr);
    EXPECT_EQ(withUnits.FindAtc(4)->stocker, 6);
    // Only the last extension is replaced, so the inner dot of "x.y.csv" survives.
    EXPECT_EQ(withUnits.GetCutParamFileName(), "x.y.cpr");

    // An entry under a count of 0, a negative count and an empty key are format errors, while a
    // list or file that ends too soon gives 0. The count of 2000000000 with a single entry must
    // end in the same quiet way, so a count cannot be taken as proof that its entries exist.
    struct Case {
        std::string body;
        int cause;  // -1: returns 0 without an exception
    } cases[] = {
        {"SPINDLECOUNT,0,\nSPINDLEID,1,\n", CArchiveException::badFormat},
        {"SPINDLECOUNT,1,\nSPINDLEID,1,\nROTARYID,1,\n", -1},
        {"COMMANDMODECOUNT,2,\nCOMMANDMODE,1,\nSPINDLECOUNT,0,\n", -1},
        {"COMMANDMODECOUNT,2000000000,\nCOMMANDMODE,1,\n", -1},
        {"SPINDLECOUNT,-1,\n", CArchiveException::badFormat},
        {"MACHINEID,5,\n", -1},
        {"ROTARYCOUNT,0,\n1\n2\n", -1},
        {",5,\n", CArchiveException::badFormat},
    };
    for (const Case& c : cases) {
        std::string file = dir.Write("bad.csv", Front("mcn", "3") + c.body);
        CMachineLib record;
        int result = 1;
        EXPECT_EQ(CauseOf([&] { result = record.ImportCSV(file.c_str()); }), c.cause) << c.body;
        if (c.cause == -1) {
            EXPECT_EQ(result, 0) << c.body;
        }
        // 121, 2 and 2 are the values of a new machine. One case supplies MACHINEID 5 and others
        // supply counts before they stop, and none of that may show.
        EXPECT_EQ(record.m_machineId, 121) << c.body;  // unchanged
        EXPECT_EQ(record.m_commandModeCount, 2) << c.body;
        EXPECT_EQ(record.m_spindleCount, 2) << c.body;
    }
}

TEST(LibraryCsv, CuttingParameters) {
    TempDir dir;
    // MACHINEID, SPINDLEID and MATERIALID set the context, TOOLID opens a record and its DRILL
    // line closes it. The second record repeats only the material. END stops the reading, so the
    // malformed TOOLID line after it does no harm.
    std::string text = Front("cpr", "2") +
                       "MACHINEID,121,\nSPINDLEID,2,\nMATERIALID,11,\n"
                       "TOOLID,3503,\n"
                       "SURFACE,20,6,8000,2,2.5,0,0,\n"
                       ",comment line inside a record,\n"
                       "ROUGH,20,6,8000,2,2.5,0.3,0,trailing text,\n"
                       "DRILL,0,4,7000,1.5,0,0,0.5,\n"
                       "SURFACE,1,1,1,1,1,1,1,\n"  // after the record: ignored
                       "MATERIALID,12,\nTOOLID,3601,\nDRILL,0,1,5000,1,0,0,1,\n"
                       "END,\nTOOLID,garbage\n";
    CCutParamLibArray array;
    ASSERT_EQ(array.ImportCSV(dir.Write("p.csv", text).c_str()), 1);
    EXPECT_EQ(array.m_machineId, 121);
    ASSERT_EQ(array.GetSize(), 2);
    const CCutParamLib* first = array[0];
    EXPECT_EQ(first->m_machineId, 121);
    EXPECT_EQ(first->m_spindleId, 2);
    EXPECT_EQ(first->m_materialId, 11);
    EXPECT_EQ(first->m_toolId, 3503);
    // The seven numbers of a line fill xySpeed, zSpeed, spindle, cutIn, interval, margin and stay
    // in that order. So the 0.3 in the ROUGH line is its margin and the last 0.5 in the DRILL line
    // its stay.
    const tagCUTPARAM& surface = first->m_params[CCutParamLib::kSurface];
    EXPECT_EQ(surface.xySpeed, 20.0);
    EXPECT_EQ(surface.zSpeed, 6.0);
    EXPECT_EQ(surface.spindle, 8000);
    EXPECT_EQ(surface.cutIn, 2.0);
    EXPECT_EQ(surface.interval, 2.5);
    EXPECT_EQ(first->m_params[CCutParamLib::kRough].margin, 0.3);
    EXPECT_EQ(first->m_params[CCutParamLib::kFinish].cutIn, 1.5);  // no line: the default
    EXPECT_EQ(first->m_params[CCutParamLib::kDrill].stay, 0.5);
    const CCutParamLib* second = array[1];
    EXPECT_EQ(second->m_materialId, 12);
    // 15.0 is the default. It is neither the 20 of the first record nor the 1 of the stray SURFACE
    // line, so a new record starts from the defaults and inherits no parameters.
    EXPECT_EQ(second->m_params[CCutParamLib::kSurface].xySpeed, 15.0);  // the DRILL line ended it
    EXPECT_EQ(second->m_params[CCutParamLib::kDrill].stay, 1.0);

    struct Case {
        std::string body;
        int cause;  // -1: 0 without an exception
    } cases[] = {
        {"TOOLID,1,\nSURFACE,1,2,3,4,5,6,7\n", CArchiveException::badFormat},  // no comma after the seventh
        {"TOOLID,1,\nSURFACE,1,2,3,\n", CArchiveException::badFormat},
        {"TOOLID,1,\nSIDE,1,2,3,4,5,6,7,\n", CArchiveException::badFormat},
        {"TOOLID,1,\n\n", CArchiveException::badFormat},
        {"TOOLID,1,\nSURFACE,1,2,3,4,5,6,7,\n", CArchiveException::badFormat},  // file ends in the record
        {"TOOLID,1,\nDRILL,1,2,3,4,5,6,7,\n", -1},                              // no END
        {Front("cpr", "1") + "END,\n", CArchiveException::badFormat},
    };
    for (const Case& c : cases) {
        CCutParamLibArray target;
        // One record is put in beforehand, so that a failed import which cleared the array would
        // be caught as well as one that added to it.
        target.AddCopy(CCutParamLib());
        std::string file = dir.Write("bad.csv", Front("cpr", "2") + "MACHINEID,5,\n" + c.body);
        int result = 1;
        EXPECT_EQ(CauseOf([&] { result = target.ImportCSV(file.c_str()); }), c.cause) << c.body;
        if (c.cause == -1) {
            EXPECT_EQ(result, 0) << c.body;
        }
        EXPECT_EQ(target.GetSize(), 1) << c.body;  // nothing of a failed import stays
        // Each of these files sets MACHINEID 5 before its fault, so the array's own 101 must
        // survive.
        EXPECT_EQ(target.m_machineId, 101) << c.body;
        DeleteAllLibs(target);
    }
    DeleteAllLibs(array);
}
