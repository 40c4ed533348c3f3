// The IGES file structure: lines and sections, delimiters, the tokenizer,
// directory entry fields and how parameter lines reach their records.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IgesFiles.h"
#include "import/Iges.h"
#include "import/IgesRecords.h"
#include "import/StrictNumbers.h"
#include "support/ScriptedProgress.h"
#include "support/TempDir.h"

namespace iges_reader_test {

namespace {

// Reads text as an IGES file; the result of Read, with the reader kept for
// inspection.
struct ReadResult {
    int result = -1;
    std::unique_ptr<CIges> reader = std::make_unique<CIges>();
    CIgesEntity* Find(int de) const { return reader->GetEntities()->Find(de); }
};

ReadResult ReadText(const std::string& text, IProgress* progress = nullptr) {
    TempDir dir;
    const std::string path = dir.Write("model.igs", text);
    ReadResult r;
    r.reader->Open(path, 1);
    r.reader->SetProgress(progress);
    r.result = r.reader->Read();
    r.reader->Close();
    return r;
}

// A line and a point: the base of the structure cases.
IgesTestFile LineAndPoint() {
    IgesTestFile f;
    f.entities.push_back({110, "110,1.,2.,3.,4.,5.,6.;"});
    f.entities.push_back({116, "116,7.,8.,9.;"});
    return f;
}

void ExpectVector(const CVector& v, double x, double y, double z, const std::string& where) {
    EXPECT_EQ(v.x, x) << where;
    EXPECT_EQ(v.y, y) << where;
    EXPECT_EQ(v.z, z) << where;
}

struct StructureCase {
    const char* name;
    std::function<std::string()> text;
    int expected;
    // Checks on a successful read: start and end of the line record (DE 1).
    double start[3];
    double end[3];
};

std::string Mutate(const IgesTestFile& f, const std::function<void(std::vector<std::string>&)>& change,
                   const std::string& eol = "\n") {
    std::vector<std::string> lines = f.Lines();
    change(lines);
    return IgesTestFile::Join(lines, eol);
}

// Index of the first line whose column 73 is letter.
size_t FirstOf(const std::vector<std::string>& lines, char letter) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > 72 && lines[i][72] == letter)
            return i;
    return lines.size();
}

TEST(IgesStructure, LinesSectionsAndDelimiters) {
    const IgesTestFile base = LineAndPoint();
    auto withGlobal = [](const std::string& global, const std::string& line, char wrap = ',') {
        IgesTestFile f;
        f.global = global;
        f.delimiter = wrap;
        f.entities.push_back({110, line});
        return f.Text();
    };
    const std::vector<StructureCase> cases = {
        {"plain LF", [&] { return base.Text(); }, 1, {1, 2, 3}, {4, 5, 6}},
        {"CR LF", [&] { return base.Text("\r\n"); }, 1, {1, 2, 3}, {4, 5, 6}},
        {"CR", [&] { return base.Text("\r"); }, 1, {1, 2, 3}, {4, 5, 6}},
        {"C in column 73", [&] { return Mutate(base, [](auto& l) { l[0][72] = 'C'; }); }, 0, {}, {}},
        {"B in column 73", [&] { return Mutate(base, [](auto& l) { l[0][72] = 'B'; }); }, 0, {}, {}},
        {"other letter in column 73",
         [&] { return Mutate(base, [](auto& l) { l[0][72] = 'X'; }); },
         0,
         {},
         {}},
        {"one run without line ends", [&] { return base.Text(""); }, 0, {}, {}},
        {"G line of 79",
         [&] { return Mutate(base, [](auto& l) { l[FirstOf(l, 'G')].pop_back(); }); },
         0,
         {},
         {}},
        {"D line of 81",
         [&] { return Mutate(base, [](auto& l) { l[FirstOf(l, 'D') + 1] += "0"; }); },
         0,
         {},
         {}},
        {"P line of 79",
         [&] { return Mutate(base, [](auto& l) { l[FirstOf(l, 'P') + 1].pop_back(); }); },
         0,
         {},
         {}},
        {"T line of 81", [&] { return Mutate(base, [](auto& l) { l.back() += " "; }); }, 0, {}, {}},
        {"lines after T are never read",
         [&] { return Mutate(base, [](auto& l) { l.push_back("short"); }); },
         1,
         {1, 2, 3},
         {4, 5, 6}},
        {"no T line", [&] { return Mutate(base, [](auto& l) { l.pop_back(); }); }, 0, {}, {}},
        {"odd number of D lines",
         [&] { return Mutate(base, [](auto& l) { l.erase(l.begin() + FirstOf(l, 'P') - 1); }); },
         0,
         {},
         {}},
        {"Global starting with a blank",
         [&] { return withGlobal(" 1H,,1H;;", "110,1.,2.,3.,4.,5.,6.;"); },
         0,
         {},
         {}},
        {"Global starting with a letter",
         [&] { return withGlobal("x,,;", "110,1.,2.,3.,4.,5.,6.;"); },
         0,
         {},
         {}},
        {"Global starting with a digit and no H",
         [&] { return withGlobal("1,,;", "110,1.,2.,3.,4.,5.,6.;"); },
         0,
         {},
         {}},
        {"two commas keep the defaults",
         [&] { return withGlobal(",,4Htest;", "110,1.,2.,3.,4.,5.,6.;"); },
         1,
         {1, 2, 3},
         {4, 5, 6}},
        {"2H## makes both characters delimiters",
         [&] { return withGlobal("2H##,1H;#;", "110#1.#2.#3.#4.#5.#6.;", '#'); },
         1,
         {1, 2, 3},
         {4, 5, 6}},
        {"slash and bang split only on them",
         [&] { return withGlobal("1H//1H!/!", "110/7/8/9/10/11/12!", '/'); },
         1,
         {7, 8, 9},
         {10, 11, 12}},
        // Commas are no delimiters any more: "7,5" is one value, and no
        // number.
        {"a comma inside a value split by slashes",
         [&] { return withGlobal("1H//1H!/!", "110/7,5/8/9/10/11/12!", '/'); },
         0,
         {},
         {}},
        {"D exponents",
         [&] { return withGlobal(",,;", "110,1.5D3,1.5d3,2.E1,-0.25D-1,,;"); },
         1,
         {1500, 1500, 20},
         {-0.025, 0, 0}},
        {"empty values keep the defaults",
         [&] { return withGlobal(",,;", "110,,,,4.,,;"); },
         1,
         {0, 0, 0},
         {4, 0, 0}},
        {"too few parameters give empty values",
         [&] { return withGlobal(",,;", "110,1.,2.;"); },
         1,
         {1, 2, 0},
         {100, 0, 0}},
        {"missing P lines keep the defaults",
         [&] {
             IgesTestFile f;
             f.entities.push_back({110, "110,1.,2.,3.,4.,5.,6.;"});
             return Mutate(f, [](auto& l) { l.erase(l.begin() + FirstOf(l, 'P')); });
         },
         1,
         {0, 0, 0},
         {100, 0, 0}},
    };
    for (const StructureCase& c : cases) {
        ReadResult r = ReadText(c.text());
        EXPECT_EQ(r.result, c.expected) << c.name;
        if (r.result != 1 || c.expected != 1)
            continue;
        auto* line = dynamic_cast<CIgesLine*>(r.Find(1));
        ASSERT_NE(line, nullptr) << c.name;
        ExpectVector(line->start, c.start[0], c.start[1], c.start[2], c.name);
        ExpectVector(line->end, c.end[0], c.end[1], c.end[2], c.name);
    }
}

TEST(IgesStructure, FormAndDelimitersOfTheReader) {
    const IgesTestFile base = LineAndPoint();
    ReadResult c = ReadText(Mutate(base, [](auto& l) { l[0][72] = 'C'; }));
    EXPECT_EQ(c.reader->GetFormat(), 2);
    ReadResult b = ReadText(Mutate(base, [](auto& l) { l[0][72] = 'B'; }));
    EXPECT_EQ(b.reader->GetFormat(), 3);

    ReadResult plain = ReadText(base.Text());
    EXPECT_EQ(plain.reader->GetFormat(), 1);
    EXPECT_EQ(plain.reader->GetParameterDelimiter(), ",");
    EXPECT_EQ(plain.reader->GetRecordDelimiter(), ";");

    IgesTestFile hashes = base;
    hashes.global = "2H##,1H;#;";
    hashes.entities = {{110, "110#1.#2.#3.#4.#5.#6.;"}};
    hashes.delimiter = '#';
    EXPECT_EQ(ReadText(hashes.Text()).reader->GetParameterDelimiter(), "##");

    IgesTestFile slash = base;
    slash.global = "1H//1H!/!";
    slash.entities = {{110, "110/1/2/3/4/5/6!"}};
    slash.delimiter = '/';
    ReadResult s = ReadText(slash.Text());
    EXPECT_EQ(s.reader->GetParameterDelimiter(), "/");
    EXPECT_EQ(s.reader->GetRecordDelimiter(), "!");
}

// The tokenizer straight over P lines: Hollerith strings keep their
// delimiters, D exponents become e, two delimiters give an empty value, and
// past the record's lines come empty values.
TEST(IgesStructure, ParameterTokens) {
    TempDir dir;
    std::string data = "3Ha,b,1.5D3,1.5d3,,4H;x,y,7;";
    data.resize(64, ' ');
    const std::string text = IgesLine(data + IgesField("5"), 'P', 1) + "\n" +
                             IgesLine(std::string(64, ' ') + IgesField("9"), 'P', 2) + "\n";
    CIges reader;
    reader.Open(dir.Write("p.igs", text), 1);
    std::vector<std::string> values;
    std::string v;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(reader.NextIgesParameter(v, 5), 1) << i;
        values.push_back(v);
    }
    reader.Close();
    const std::vector<std::string> expected = {"a,b", "1.5e3", "1.5e3", "", ";x,y", "7", "", ""};
    EXPECT_EQ(values, expected);
    // The numbers are read whole: the D exponent as e, nothing of a value
    // that only starts with a number.
    double number = 0.0;
    EXPECT_TRUE(ReadStrictReal(values[1], number));
    EXPECT_EQ(number, 1500.0);
    EXPECT_TRUE(ReadStrictReal(values[2], number));
    EXPECT_EQ(number, 1500.0);
    for (const char* damaged : {"", "  -2.5e1xyz", "inf"})
        EXPECT_FALSE(ReadStrictReal(damaged, number)) << damaged;
    EXPECT_EQ(IgesToInt(" 12 "), 12);
}

TEST(IgesStructure, HollerithPastItsRecordFailsTheRead) {
    IgesTestFile f;
    f.entities.push_back({110, "110,1.,2.,3.,4.,5.,40Habc;"});
    f.entities.push_back({116, "116,7.,8.,9.;"});
    EXPECT_EQ(ReadText(f.Text()).result, 0);
}

TEST(IgesStructure, UnsupportedTypeIsSkippedWithItsParameterLines) {
    IgesTestFile f;
    f.entities.push_back({212, "212,1,5,1.,1.,1,0.,0.,0,0,1.,1.,5HLABEL,0.,0.,0.;"});
    f.entities.push_back({110, "110,1.,2.,3.,4.,5.,6.;"});
    f.entities.push_back({116, "116,7.,8.,9.;"});
    ReadResult r = ReadText(f.Text());
    ASSERT_EQ(r.result, 1);
    ASSERT_EQ(r.reader->GetEntities()->GetSize(), 2);
    EXPECT_EQ(r.Find(1), nullptr);
    auto* point = dynamic_cast<CIgesPoint*>(r.Find(5));
    ASSERT_NE(point, nullptr);
    ExpectVector(point->position, 7, 8, 9, "point after the skipped entity");
}

TEST(IgesStructure, NonContiguousParameterLinesFailTheRead) {
    IgesTestFile f;
    // Long enough to take two P lines.
    f.entities.push_back({106, "106,2,6,0.,0.,0.,1.,0.,0.,2.,0.,0.,3.,0.,0.,4.,0.,0.,5.,0.,0.,6.,0.,0.;"});
    f.entities.push_back({116, "116,7.,8.,9.;"});
    ASSERT_EQ(ReadText(f.Text()).result, 1);
    const std::string text = Mutate(f, [](auto& l) {
        const size_t p = FirstOf(l, 'P');
        std::swap(l[p + 1], l[p + 2]);  // the point's line between the two of the copious data
    });
    EXPECT_EQ(ReadText(text).result, 0);
}

TEST(IgesStructure, StatusNumberAndDirectoryFields) {
    struct Case {
        const char* status;
        int visible, physical, parametric;
    } cases[] = {
        {"00000000", 1, 0, 0}, {"01000000", 0, 0, 0}, {"00010000", 1, 1, 0}, {"00020000", 1, 0, 0},
        {"00030000", 1, 1, 0}, {"00000500", 1, 0, 1}, {"00000600", 1, 0, 0}, {"", 1, 0, 0},
    };
    IgesTestFile f;
    f.entities.push_back({124, "124;"});  // the matrix the lines name (DE 1)
    for (const Case& c : cases)
        f.entities.push_back({110, "110;", 7, 1, c.status});
    ReadResult r = ReadText(f.Text());
    ASSERT_EQ(r.result, 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        CIgesEntity* e = r.Find(IgesTestFile::DE(static_cast<int>(i) + 1));
        ASSERT_NE(e, nullptr) << cases[i].status;
        EXPECT_EQ(e->visible, cases[i].visible) << cases[i].status;
        EXPECT_EQ(e->physicallyDependent, cases[i].physical) << cases[i].status;
        EXPECT_EQ(e->parametricUse, cases[i].parametric) << cases[i].status;
        EXPECT_EQ(e->form, 7);
        EXPECT_EQ(e->matrixDE, 1);
        EXPECT_EQ(e->type, 110);
    }
}

// Integers in the directory fields and the parameters: a whole real is the
// integer (some writers put forms, flags and counts as "2."), any other
// text fails the read, and so does a string where a number belongs ("1H2"
// is text, not 2).
TEST(IgesStructure, IntegersWrittenAsWholeRealsAndStringsAsNumbers) {
    const struct Case {
        const char* text;
        int value;  // -1: the read fails
    } cases[] = {
        {"2", 2},    {"2.", 2},     {"2.0", 2},  {"2.E0", 2},   {"20.E-1", 2},
        {"2.5", -1}, {"2.0.0", -1}, {"NaN", -1}, {"1.E10", -1}, {"2x", -1},
    };
    // Field 15 (form) of the composite's second D line, columns 33-40.
    auto withForm = [](const IgesTestFile& f, const std::string& form) {
        return Mutate(f, [&](auto& l) { l[FirstOf(l, 'D') + 3].replace(32, 8, IgesField(form)); });
    };
    for (const Case& c : cases) {
        IgesTestFile f;
        f.entities = {{124, "124;"}, {102, std::string("102,") + c.text + ",1,1;"}};
        ReadResult count = ReadText(f.Text());
        f.entities[1].params = "102,2,1,1;";
        ReadResult form = ReadText(withForm(f, c.text));
        EXPECT_EQ(count.result, c.value >= 0 ? 1 : 0) << c.text;
        EXPECT_EQ(form.result, c.value >= 0 ? 1 : 0) << c.text;
        if (c.value < 0)
            continue;
        auto* composite = dynamic_cast<CIgesCompCurve*>(count.Find(3));
        ASSERT_NE(composite, nullptr) << c.text;
        EXPECT_EQ(composite->memberDEs.GetSize(), c.value) << c.text;
        EXPECT_EQ(form.Find(3)->form, c.value) << c.text;
    }
    // The matrix pointer (field 7, columns 49-56) as a whole real.
    IgesTestFile f;
    f.entities = {{124, "124;"}, {110, "110;"}};
    ReadResult matrix =
        ReadText(Mutate(f, [](auto& l) { l[FirstOf(l, 'D') + 2].replace(48, 8, IgesField("1.")); }));
    ASSERT_EQ(matrix.result, 1);
    EXPECT_EQ(matrix.Find(3)->matrixDE, 1);

    for (const IgesTestEntity& e : {IgesTestEntity{102, "102,1H2,1,1;"}, IgesTestEntity{102, "3H102,2,1,1;"},
                                    IgesTestEntity{116, "116,1.,2H10,3.;"}}) {
        IgesTestFile strings;
        strings.entities = {{124, "124;"}, e};
        EXPECT_EQ(ReadText(strings.Text()).result, 0) << e.params;
    }
}

TEST(IgesStructure, CancelEndsTheRead) {
    IgesTestFile f = LineAndPoint();
    for (int step : {1, 2, 3}) {
        ScriptedProgress progress(step);
        EXPECT_EQ(ReadText(f.Text(), &progress).result, 0) << step;
    }
    ScriptedProgress never;
    EXPECT_EQ(ReadText(f.Text(), &never).result, 1);
}

TEST(IgesStructure, FindGivesTheFirstRecordOfANumber) {
    CIgesEntArray list;
    auto* a = new CIgesLine();
    a->deNumber = 7;
    auto* b = new CIgesPoint();
    b->deNumber = 7;
    auto* c = new CIgesPoint();
    c->deNumber = 9;
    ASSERT_EQ(list.Add(a), 1);
    ASSERT_EQ(list.Add(b), 1);
    ASSERT_EQ(list.Add(c), 1);
    EXPECT_EQ(list.Find(7), a);
    EXPECT_EQ(list.Find(9), c);
    EXPECT_EQ(list.Find(0), nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.Find(7), nullptr);
}

}  // namespace

}  // namespace iges_reader_test
