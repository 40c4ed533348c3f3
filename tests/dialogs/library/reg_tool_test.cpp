// Add/Remove Tool on working copies, driven through the headless host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "core/AppContext.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "dialogs/setup/LibraryNames.h"
#include "dialogs/setup/RegToolDlg.h"
#include "support/RecordingMessageSink.h"

namespace {

using libfix::Block;

// Tools: "3mm Square" (built-in), "My Mill" (user square 3 mm), "My Cone"
// (user conical 6 mm). Materials "Wax" and "Foam". My Mill has records for
// both materials on spindle 1 and for Wax on spindle 2.
class RegToolTest : public ::testing::Test {
protected:
    // The add order fixes the indices the tests rely on: 0 is the built-in square, 1 My Mill, 2 My
    // Cone. Tools and materials go in first because the records below are built from them.
    RegToolTest() {
        // The arrays take raw pointers, hence release(); the destructor frees the entries with
        // DeleteAllLibs.
        source.Add(libfix::MakeTool(3503, "3mm Square", TOOL_SQUARE, 3.0).release());
        source.Add(libfix::MakeTool(5011, "My Mill", TOOL_SQUARE, 3.0).release());
        auto cone = libfix::MakeTool(5012, "My Cone", TOOL_CONICAL, 6.0);
        cone->m_bladeWidth = 0.2;
        cone->m_bladeAngle = 30;
        source.Add(cone.release());
        materials.Add(libfix::MakeMaterial(1, "Wax").release());
        materials.Add(libfix::MakeMaterial(12, "Foam").release());
        sourceParams.m_machineId = 121;
        sourceParams.Add(
            libfix::MakeRecord(1, *materials[0], *source[1], Block(10, 5, 8000, 1, 1.5)).release());
        sourceParams.Add(
            libfix::MakeRecord(1, *materials[1], *source[1], Block(10, 5, 8000, 1, 1.5)).release());
        sourceParams.Add(
            libfix::MakeRecord(2, *materials[0], *source[1], Block(10, 5, 8000, 1, 1.5)).release());
        sourceParams.Add(
            libfix::MakeRecord(1, *materials[0], *source[0], Block(10, 5, 8000, 1, 1.5)).release());
        option.m_spindleId = 2;  // spindle 2: largest tool 10 mm
    }
    ~RegToolTest() override {
        // The backend is shared between tests, so a script that was queued but not run here would
        // otherwise act in a later test's dialog.
        DefaultHeadlessBackend().ClearScripts();
        DeleteAllLibs(source);
        DeleteAllLibs(materials);
        DeleteAllLibs(sourceParams);
    }
    // Runs the dialog; the script acts in it.
    int Run(CRegToolDlg& dlg, std::function<void(CHeadlessHost&)> script) {
        // The dialog's edits are read back from its own GetTools() and GetCutParams(). The
        // fixture's libraries keep their values, which lets a test run several cases on them, one
        // new dialog per case.
        dlg.SetTools(source);
        dlg.SetCutParams(sourceParams);
        // Machine, option and materials are handed over as plain pointers to fixture members, so
        // they have to outlive the dialog. The dialogs are locals of the test bodies and go first.
        dlg.m_machine = mill.get();
        dlg.m_option = &option;
        dlg.m_materials = &materials;
        // The script has to be queued before DoModal, which blocks until the dialog ends and
        // returns its result. A script therefore has to end the dialog itself, with OK or Cancel.
        DefaultHeadlessBackend().QueueDialogScript(script);
        return dlg.DoModal();
    }
    // Gives the row showing exactly this name, or -1 when there is none. The result goes straight
    // into Select, so a misspelled name shows up only in the expectations that follow.
    static int Index(CHeadlessHost& host, const std::string& name) {
        for (int i = 0; i < host.GetCount(IDC_TOOL_LIST); ++i)
            if (host.GetItemText(IDC_TOOL_LIST, i) == name)
                return i;
        return -1;
    }
    // Finds the row by its item data, the type constant, so it depends neither on the row order
    // nor on the displayed text. Returns 0 when the list does not offer the type.
    static int SelectType(CHeadlessHost& host, int type) {
        for (int i = 0; i < host.GetCount(IDC_TOOL_TYPE); ++i)
            if (host.GetItemData(IDC_TOOL_TYPE, i) == type)
                return host.Select(IDC_TOOL_TYPE, i);
        return 0;
    }
    // Counts by tool name alone, across materials and spindles: My Mill gives 3 with the fixture's
    // records. A test about one spindle has to use Find instead.
    static int Records(const CCutParamLibArray& list, const std::string& tool) {
        int count = 0;
        for (int i = 0; i < list.GetSize(); ++i)
            count += list[i]->m_toolName == tool;
        return count;
    }

    // Has to stay above option, whose initializer uses mill.get(): members are initialized in the
    // order of their declaration.
    std::unique_ptr<CMachineLib> mill = libfix::MakeMill1();
    CMachineOption option{mill.get()};
    CToolLibArray source;
    CMaterialLibArray materials;
    CCutParamLibArray sourceParams;
    CAppContext context;
    CAppContextScope contextScope{context};
    RecordingMessageSink sink;
};

TEST_F(RegToolTest, NewCopyAndDelete) {
    // On spindle 1 My Mill has two records, Wax and Foam; on the fixture's spindle 2 it has just
    // Wax.
    option.m_spindleId = 1;
    CRegToolDlg dlg;
    ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                  EXPECT_EQ("My Cone", host.GetText(IDC_TOOL_NAME));  // the last tool
                  // The new tool shows the same diameter as My Cone, which was current at the
                  // click, but not its type: below it turns out to be square and of HSS.
                  host.Click(IDC_TOOL_NEW);
                  EXPECT_EQ("New tool -1", host.GetText(IDC_TOOL_NAME));
                  EXPECT_EQ("6", host.GetText(IDC_TOOL_DIAMETER));
                  host.Select(IDC_TOOL_LIST, Index(host, "My Mill"));
                  for (const char* expected : {"Copy of My Mill", "Copy of Copy of My Mill"}) {
                      // A copy becomes the current tool, so My Mill is selected again before the
                      // next one. The second name then shows that a taken "Copy of My Mill" gets
                      // the prefix once more instead of a number.
                      host.Select(IDC_TOOL_LIST, Index(host, "My Mill"));
                      host.Click(IDC_TOOL_COPY);
                      EXPECT_EQ(expected, host.GetText(IDC_TOOL_NAME));
                  }
                  // This third copy is made to be deleted; its records are looked for again after
                  // OK.
                  host.Select(IDC_TOOL_LIST, Index(host, "My Mill"));
                  host.Click(IDC_TOOL_COPY);
                  EXPECT_EQ("Copy of Copy of Copy of My Mill", host.GetText(IDC_TOOL_NAME));
                  // The copy is last: deleting it makes the new last one current.
                  host.Click(IDC_TOOL_DELETE);
                  EXPECT_EQ("Copy of Copy of My Mill", host.GetText(IDC_TOOL_NAME));
                  host.Click(IDOK);
              }));
    CToolLibArray& tools = dlg.GetTools();
    // Three fixture tools, the new tool and the two copies that were not deleted.
    ASSERT_EQ(6, tools.GetSize());
    EXPECT_EQ(9999, tools.FindByName("New tool -1")->m_toolId);
    EXPECT_EQ(TOOL_SQUARE, tools.FindByName("New tool -1")->m_type);
    EXPECT_EQ(TOOLMAT_HSS, tools.FindByName("New tool -1")->m_material);
    EXPECT_EQ(0, Records(dlg.GetCutParams(), "New tool -1"));
    // A copy takes the source's records of the option's spindle.
    EXPECT_EQ(2, Records(dlg.GetCutParams(), "Copy of My Mill"));
    // The copied record carries the copy's id, 9999, and not 5011 of My Mill, so it belongs to the
    // new tool by id as well as by name.
    EXPECT_EQ(9999, dlg.GetCutParams().Find(1, "Foam", "Copy of My Mill")->m_toolId);
    // Deleting a tool takes along the records it received when it was copied. The empty sink
    // checked next shows that no question was asked.
    EXPECT_EQ(0, Records(dlg.GetCutParams(), "Copy of Copy of Copy of My Mill"));
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(RegToolTest, CopyNamesStayWithinTheFieldAndUnique) {
    source[1]->m_name[0] = 0;
    // The name has 27 characters. With the 8 of "Copy of " that makes 35, so the end is cut to fit
    // 31: one prefix leaves 23 characters of the name, two leave 15 and three leave 7.
    SetTextField(source[1]->m_name, sizeof source[1]->m_name, std::string("A long tool name of 27 byte"));
    CRegToolDlg dlg;
    ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                  for (int i = 0; i < 3; ++i) {
                      host.Select(IDC_TOOL_LIST, 1);
                      host.Click(IDC_TOOL_COPY);
                  }
                  host.Click(IDOK);
              }));
    std::vector<std::string> names;
    // The copies follow the three fixture tools, so they start at index 3.
    for (int i = 3; i < dlg.GetTools().GetSize(); ++i)
        names.push_back(dlg.GetTools()[i]->GetName());
    const std::vector<std::string> expected = {"Copy of A long tool name of 27 ",
                                               "Copy of Copy of A long tool nam",
                                               "Copy of Copy of Copy of A long "};
    EXPECT_EQ(expected, names);
    for (const std::string& name : names)
        EXPECT_LE(name.size(), 31u);
}

// Once the prefixes fill the field, copies are numbered; from " -100" on the
// number needs five bytes and the base must give way to it.
TEST(LibraryNames, NumberedCopiesStayWithinTheField) {
    // The name alone already fills the 31 characters, so any prefix or number has to push some of
    // it out.
    const std::string name(31, 'x');
    for (int takenBelow : {1, 10, 100, 1000}) {
        SCOPED_TRACE(takenBelow);
        // The callback answers whether a name is taken. It refuses all names without a number,
        // which forces numbering, and then the numbers below takenBelow, so the first free one is
        // takenBelow itself.
        const std::string copy = CopyLibraryName("Copy of ", name, [&](const std::string& n) {
            const size_t dash = n.rfind(" -");
            // std::stoi needs digits after the last " -". That holds because neither the x's nor
            // the prefix contains " -".
            return dash == std::string::npos || std::stoi(n.substr(dash + 2)) < takenBelow;
        });
        // With 100 the suffix " -100" takes five characters and leaves 26 for the base; with 1000
        // it leaves 25.
        EXPECT_LE(copy.size(), 31u);
        EXPECT_EQ(" -" + std::to_string(takenBelow), copy.substr(copy.rfind(" -")));
    }
}

TEST_F(RegToolTest, RenameChecksTheNameAndReachesEveryRecord) {
    const struct {
        // A message of 0 marks a name that is accepted. The refused ones are a name in use, one
        // with a slash, and one of 32 characters, one more than fits.
        const char* typed;
        unsigned message;
        const char* nameAfter;
    } cases[] = {
        {"3mm Square", IDS_TOOL_NAME_TAKEN, "My Mill"},
        {"My/Mill", IDS_BAD_NAME_CHARS, "My Mill"},
        {"Thirty-two bytes long tool name!", IDS_NAME_TOO_LONG, "My Mill"},
        {"Sharp Mill", 0, "Sharp Mill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sink.Clear();
        CRegToolDlg dlg;
        ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                      host.Select(IDC_TOOL_LIST, 1);
                      host.Type(IDC_TOOL_NAME, c.typed);
                      // Moving the focus to the list makes the name field lose it, as a user's
                      // click elsewhere would. The field is read before OK, so a refused name must
                      // already have been put back by then.
                      host.Focus(IDC_TOOL_LIST);
                      EXPECT_EQ(c.nameAfter, host.GetText(IDC_TOOL_NAME));
                      host.Click(IDOK);
                  }));
        EXPECT_EQ(c.message ? std::vector<unsigned>{c.message} : std::vector<unsigned>{}, sink.Ids());
        EXPECT_EQ(c.nameAfter, dlg.GetTools()[1]->GetName());
        // Wax and Foam on spindle 1 and Wax on spindle 2. The option is on spindle 2 here, so a
        // rename reaches beyond the option's spindle, unlike copying.
        EXPECT_EQ(3, Records(dlg.GetCutParams(), c.nameAfter));  // both spindles
    }
}

TEST_F(RegToolTest, TypeChangeAcrossDrillAsksOnceAndRemovesTheRecords) {
    option.m_spindleId = 1;
    const struct {
        // Square to ball stays outside the drills and asks nothing. Square to drill asks: No puts
        // the type back and keeps both records, Yes changes the type and drops them.
        int type;
        int answer;
        std::vector<unsigned> asked;
        int recordsAfter;  // of My Mill on spindle 1
        int typeAfter;
    } cases[] = {
        {TOOL_BALL, 0, {}, 2, TOOL_BALL},
        {TOOL_DRILL, IDNO, {IDS_DRILL_TYPE_CHANGE}, 2, TOOL_SQUARE},
        {TOOL_DRILL, IDYES, {IDS_DRILL_TYPE_CHANGE}, 0, TOOL_DRILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " answer " << c.answer);
        sink.Clear();
        // An answer is supplied just for the cases that expect the question; 0 stands for no
        // question.
        if (c.answer)
            sink.Answer(c.answer);
        CRegToolDlg dlg;
        ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                      host.Select(IDC_TOOL_LIST, 1);
                      SelectType(host, c.type);
                      EXPECT_EQ(c.typeAfter, host.GetItemData(IDC_TOOL_TYPE, host.GetCurSel(IDC_TOOL_TYPE)));
                      host.Click(IDOK);
                  }));
        EXPECT_EQ(c.asked, sink.Ids());
        EXPECT_EQ(c.typeAfter, dlg.GetTools()[1]->m_type);
        int records = 0;
        // Find is asked per material on spindle 1, because Records would also count the Wax record
        // of spindle 2, which has to survive in all three cases.
        for (const char* material : {"Wax", "Foam"})
            records += dlg.GetCutParams().Find(1, material, "My Mill") != nullptr;
        EXPECT_EQ(c.recordsAfter, records);
        EXPECT_NE(nullptr, dlg.GetCutParams().Find(2, "Wax", "My Mill"));  // another spindle's
    }
}

// The materials the chosen tool has records for on the option's spindle,
// one entry each, in a list (a library's materials can outnumber the lines
// the dialog has room for).
TEST_F(RegToolTest, MaterialListNamesEveryMaterialWithRecords) {
    // Spindle 1 gives three different results: two materials for My Mill, one for the square tool
    // and none for the cone. The empty case comes last and shows that the previous tool's entries
    // are removed.
    option.m_spindleId = 1;
    CRegToolDlg dlg;
    Run(dlg, [&](CHeadlessHost& host) {
        const struct {
            const char* tool;
            std::vector<std::string> listed;
        } cases[] = {{"My Mill", {"Wax", "Foam"}}, {"3mm Square", {"Wax"}}, {"My Cone", {}}};
        for (const auto& c : cases) {
            host.Select(IDC_TOOL_LIST, Index(host, c.tool));
            std::vector<std::string> listed;
            for (int i = 0; i < host.GetCount(IDC_TOOL_MATERIALS); ++i)
                listed.push_back(host.GetItemText(IDC_TOOL_MATERIALS, i));
            EXPECT_EQ(c.listed, listed) << c.tool;
        }
        host.Click(IDCANCEL);
    });
}

TEST_F(RegToolTest, SizeBoundsFollowTheTypeAndUnit) {
    const struct {
        // The cone's width may reach 5.90, just below its 6 mm diameter, and the bound itself is
        // accepted. The diameter limit of 10 mm comes from spindle 2. In inches the same limits
        // are divided by 25.4: 0.10 becomes 0.0039 and 10.00 becomes 0.3937.
        int inch;
        int tool;  // index in the list
        int field;
        const char* typed;
        const char* bounds;  // the message's text, empty when accepted
    } cases[] = {
        {0, 2, IDC_TOOL_WIDTH, "0", "Please enter a number between 0.01 and 5.90."},
        {0, 2, IDC_TOOL_WIDTH, "5.9", ""},
        {0, 2, IDC_TOOL_ANGLE, "51", "Please enter a number between 1.0 and 50.0."},
        {0, 1, IDC_TOOL_DIAMETER, "10.5", "Please enter a number between 0.10 and 10.00."},
        {1, 1, IDC_TOOL_DIAMETER, "0.4", "Please enter a number between 0.0039 and 0.3937."},
        {0, 1, IDC_TOOL_RADIUS, "5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sink.Clear();
        // The unit has to be set before the dialog opens, since the typed numbers and the bounds
        // in the message are both in it.
        context.Settings().Unit = c.inch;
        CRegToolDlg dlg;
        Run(dlg, [&](CHeadlessHost& host) {
            host.Select(IDC_TOOL_LIST, c.tool);
            // My Mill is a square tool, so it is turned into a radius tool before a radius is
            // typed.
            if (c.field == IDC_TOOL_RADIUS)
                SelectType(host, TOOL_RADIUS);
            host.Type(c.field, c.typed);
            host.Focus(IDC_TOOL_LIST);
            host.Click(IDCANCEL);
        });
        if (*c.bounds) {
            // ASSERT rather than EXPECT, because the next line reads the first message and needs
            // it to exist.
            ASSERT_EQ(1u, sink.Count());
            EXPECT_EQ(c.bounds, sink.Messages()[0].request.text);
        } else {
            EXPECT_EQ(0u, sink.Count());
        }
    }
}

TEST_F(RegToolTest, OkNarrowsTooWideIntervalsOnceThenCloses) {
    option.m_spindleId = 1;
    // 4.0 is wider than the 3 mm tool. It is set in the source before Run hands the records to the
    // dialog.
    sourceParams.Find(1, "Foam", "My Mill")->m_params[2].interval = 4.0;
    CRegToolDlg dlg;
    ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                  host.Click(IDOK);
                  // The first OK corrects the interval, reports it and leaves the dialog open so
                  // the user can look at the result. The second finds nothing left to correct and
                  // closes.
                  EXPECT_EQ(0, host.IsEnded());
                  EXPECT_EQ(std::vector<unsigned>{IDS_INTERVAL_CHANGED}, sink.Ids());
                  host.Click(IDOK);
              }));
    // The interval of 4.0 comes back as 1.8, while the neighbouring block's 1.5 was narrow enough
    // and stays untouched.
    EXPECT_DOUBLE_EQ(1.8, dlg.GetCutParams().Find(1, "Foam", "My Mill")->m_params[2].interval);
    EXPECT_EQ(1.5, dlg.GetCutParams().Find(1, "Foam", "My Mill")->m_params[1].interval);
    EXPECT_EQ(1u, sink.Count());
}

TEST_F(RegToolTest, BuiltInToolIsShownButNotEditable) {
    CRegToolDlg dlg;
    ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                  host.Select(IDC_TOOL_LIST, 0);
                  EXPECT_EQ(1, host.IsReadOnly(IDC_TOOL_NAME));
                  EXPECT_EQ(1, host.IsReadOnly(IDC_TOOL_DIAMETER));
                  // For a built-in tool the type list gives way to a plain text at its place;
                  // selecting the user tool below has to bring the list back.
                  EXPECT_EQ(0, host.IsControlVisible(IDC_TOOL_TYPE));
                  EXPECT_EQ(1, host.IsControlVisible(IDC_TOOL_TYPE_TEXT));
                  EXPECT_EQ("Square", host.GetText(IDC_TOOL_TYPE_TEXT));
                  EXPECT_EQ("Cemented Carbide", host.GetText(IDC_TOOL_MATERIAL_TEXT));
                  EXPECT_EQ(0, host.IsControlEnabled(IDC_TOOL_DELETE));
                  // Type returns 0 because the field is read-only; the diameter checked after OK
                  // confirms that nothing got through.
                  EXPECT_EQ(0, host.Type(IDC_TOOL_DIAMETER, "4"));
                  host.Select(IDC_TOOL_LIST, 1);
                  EXPECT_EQ(1, host.IsControlVisible(IDC_TOOL_TYPE));
                  EXPECT_EQ(0, host.IsControlVisible(IDC_TOOL_TYPE_TEXT));
                  host.Click(IDOK);
              }));
    EXPECT_EQ(3.0, dlg.GetTools()[0]->m_diameter);
}

TEST_F(RegToolTest, MissingSpindleUnitRefusesTheDialog) {
    // Mill 1 has no spindle 7, so the dialog has no unit to work with.
    option.m_spindleId = 7;
    CRegToolDlg dlg;
    DefaultHeadlessBackend().ClearScripts();
    // The script would click OK, so a result of IDCANCEL shows that the dialog gave up before the
    // script could decide. A script left in the queue is cleared by the fixture's destructor.
    EXPECT_EQ(IDCANCEL, Run(dlg, [](CHeadlessHost& host) { host.Click(IDOK); }));
    EXPECT_EQ(std::vector<unsigned>{IDS_NO_SPINDLE_UNIT}, sink.Ids());
}

}  // namespace
