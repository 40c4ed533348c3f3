// Machine Selection, driven through the headless host as a user would, with
// a fake printer system and two hand-made machines.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LibraryFixture.h"
#include "core/AppContext.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/setup/LibraryCommandDialogs.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "libraries/LibraryDialogs.h"
#include "dialogs/setup/SelMachineDlg.h"
#include "libraries/MachineInfo.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"

namespace {

// A printer system whose printers are listed but whose details cannot be read.
class NoDetailsPrinterSystem : public FakePrinterSystem {
public:
    // Returning 0 reports failure and leaves the PrinterInfo as it was. Listing still works
    // through the inherited class, so a printer can be chosen without its details.
    int GetPrinterInfo(const std::string&, PrinterInfo&) override { return 0; }
};

// Installs the fake printers and the context through scope objects that last as long as the test.
// Run opens the dialog on one option per mill; the tests then read the choice from the dialog's
// fields, the options and the messages in the sink.
class SelMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Added out of order on purpose: the dialog has to sort them. The lower-case "beta raw"
        // shows that case is ignored, as a plain byte comparison would put it after "Zeta".
        printers.AddPrinter("Zeta");
        printers.AddPrinter("beta raw");
        printers.AddPrinter("Alpha");
        // Index 1 is the order of adding, so this is "beta raw". State 1 is displayed as
        // "Processing"; the other two printers show "Ready".
        printers.printers[1].comment = "Mill in room 2";
        printers.printers[1].state = 1;
    }
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // An option for a machine with the given values.
    CMachineOption* Option(CMachineLib* machine, int mode, int spindle, int rotary, int atc, int stocks) {
        // A rotary or ATC id of 0 means that there is none, and the two flags are derived from the
        // ids so they cannot disagree. The raw pointer is meant to be added to an options list.
        auto* option = new CMachineOption(machine);
        option->m_commandMode = mode;
        option->m_spindleId = spindle;
        option->m_rotaryId = rotary;
        option->m_hasRotary = rotary != 0;
        option->m_atcId = atc;
        option->m_hasAtc = atc != 0;
        option->m_stockCount = stocks;
        return option;
    }
    // Runs the dialog on options for both mills (mill 1's given), the script
    // acting in it; the dialog's result.
    int Run(CSelMachineDlg& dlg, CMachineOption* mill1Option, std::function<void(CHeadlessHost&)> script) {
        // Mill 1 becomes row 0 of the model list and mill 2 row 1, which the tests count on when
        // they select a model. The options point at the fixture's mills, so the mills must outlive
        // the dialog.
        dlg.GetOptions().Add(mill1Option);
        dlg.GetOptions().Add(Option(mill2.get(), CMDMODE_QPL1_2, 1, 0, 0, 0));
        DefaultHeadlessBackend().QueueDialogScript(script);
        return dlg.DoModal();
    }

    std::unique_ptr<CMachineLib> mill1 = libfix::MakeMill1();
    std::unique_ptr<CMachineLib> mill2 = libfix::MakeMill2();
    FakePrinterSystem printers;
    // Declared after the printers it refers to, so it is destroyed before them; the context and
    // its scope below follow the same order.
    FakePrinterSystemScope printerScope{printers};
    CAppContext context;
    CAppContextScope contextScope{context};
    RecordingMessageSink sink;
};

TEST_F(SelMachineTest, PrinterIsChosenByPrefixFromTheSortedList) {
    const struct {
        const char* driver;
        const char* chosen;
    } cases[] = {
        {"", "Alpha"},         // no driver: the first printer
        {"Gamma", "Alpha"},    // nobody begins with it: the first printer
        {"BETA", "beta raw"},  // a prefix, case ignored
        {"zeta", "Zeta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        CSelMachineDlg dlg;
        dlg.m_machineId = 121;
        dlg.m_driverName = c.driver;
        // Filled inside the script and checked afterwards, because the controls can be read only
        // while the dialog is open.
        std::string entries, status, type;
        ASSERT_EQ(IDOK, Run(dlg, Option(mill1.get(), 1, 1, 0, 0, 0), [&](CHeadlessHost& host) {
                      for (int i = 0; i < host.GetCount(IDC_SEL_PRINTER); ++i)
                          entries += host.GetItemText(IDC_SEL_PRINTER, i) + ";";
                      EXPECT_EQ(c.chosen, host.GetItemText(IDC_SEL_PRINTER, host.GetCurSel(IDC_SEL_PRINTER)));
                      status = host.GetText(IDC_SEL_PRINTER_STATUS);
                      type = host.GetText(IDC_SEL_PRINTER_TYPE);
                      host.Click(IDOK);
                  }));
        EXPECT_EQ("Alpha;beta raw;Zeta;", entries);
        // The driver name comes back as the printer's full name: "BETA" goes in and "beta raw"
        // comes out.
        EXPECT_EQ(c.chosen, dlg.m_driverName);
        // The std::string makes this a comparison of text; two char pointers would compare
        // addresses.
        EXPECT_EQ(c.chosen == std::string("beta raw") ? "Processing" : "Ready", status);
        EXPECT_EQ("Raw", type);
    }
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(SelMachineTest, PrinterChoiceShowsItsDetails) {
    CSelMachineDlg dlg;
    dlg.m_machineId = 121;
    dlg.m_driverName = "Zeta";
    ASSERT_EQ(IDOK, Run(dlg, Option(mill1.get(), 1, 1, 0, 0, 0), [&](CHeadlessHost& host) {
                  // Row 1 of the sorted list is "beta raw". The dialog opened on "Zeta", so the
                  // comment read next can come only from this choice.
                  host.Select(IDC_SEL_PRINTER, 1);
                  EXPECT_EQ("Mill in room 2", host.GetText(IDC_SEL_PRINTER_COMMENT));
                  EXPECT_EQ("socket://127.0.0.1:9100", host.GetText(IDC_SEL_PRINTER_WHERE));
                  host.Click(IDOK);
              }));
    EXPECT_EQ("beta raw", dlg.m_driverName);
}

TEST_F(SelMachineTest, WithoutPrintersTheMachineCanStillBeChanged) {
    // Emptied before the dialog opens, so the printer list has nothing to show from the start.
    printers.printers.clear();
    CSelMachineDlg dlg;
    dlg.m_machineId = 121;
    dlg.m_driverName = "Zeta";
    ASSERT_EQ(IDOK, Run(dlg, Option(mill1.get(), 1, 1, 0, 0, 0), [&](CHeadlessHost& host) {
                  EXPECT_EQ(0, host.GetCount(IDC_SEL_PRINTER));
                  host.Select(IDC_SEL_MODEL, 1);
                  // A further change after the model switch, giving the dialog another chance to
                  // repeat its message; the sink must still hold just one.
                  host.Select(IDC_SEL_SPINDLE, 0);
                  host.Click(IDOK);
              }));
    EXPECT_EQ(431, dlg.m_machineId);
    // With no printer to choose, the "Zeta" passed in is not kept: OK returns an empty driver
    // name.
    EXPECT_EQ("", dlg.m_driverName);
    // Said once, not at every refresh.
    EXPECT_EQ(std::vector<unsigned>{IDS_NO_DRIVER_INFO}, sink.Ids());
}

TEST_F(SelMachineTest, UnreadablePrinterDetailsAreReportedAtEveryRefresh) {
    NoDetailsPrinterSystem noDetails;
    noDetails.AddPrinter("Alpha");
    // Replaces the fixture's printers for this test. As a local it ends before the fixture's own
    // scope, so the two are undone in reverse order.
    FakePrinterSystemScope scope(noDetails);
    CSelMachineDlg dlg;
    dlg.m_machineId = 121;
    ASSERT_EQ(IDOK, Run(dlg, Option(mill1.get(), 1, 1, 0, 0, 0), [&](CHeadlessHost& host) {
                  // The first message comes from opening the dialog. Changing the spindle
                  // refreshes the printer details and adds the second, unlike the missing
                  // printers, which are reported once.
                  EXPECT_EQ(1u, sink.Count());
                  host.Select(IDC_SEL_SPINDLE, 1);
                  EXPECT_EQ(2u, sink.Count());
                  EXPECT_EQ("", host.GetText(IDC_SEL_PRINTER_STATUS));
                  host.Click(IDOK);
              }));
    // The printer is still chosen and returned, since its name is known even though its details
    // are not.
    EXPECT_EQ("Alpha", dlg.m_driverName);
    EXPECT_EQ(2, dlg.GetOptions()[0]->m_spindleId);
}

TEST_F(SelMachineTest, CommandSetRadiosWorkTheSameInEveryLanguage) {
    // Only 1 and 11 come back; the radios are shown only with the Japanese
    // resources but checked and read either way.
    const struct {
        // On mill 2, QPL1_2 goes in and QPL1 comes out without any click, because OK reads the
        // mode back from the radios. NC survives on mill 1 unless QPL-1 is clicked.
        int japanese;
        int machineId;
        int modeIn;
        int clickQpl1;  // the user clicks QPL-1 (possible only when shown)
        int modeOut;
        int shown;
    } cases[] = {
        {0, 431, CMDMODE_QPL1_2, 0, CMDMODE_QPL1, 0}, {1, 431, CMDMODE_QPL1_2, 0, CMDMODE_QPL1, 1},
        {0, 121, CMDMODE_NC, 0, CMDMODE_NC, 0},       {1, 121, CMDMODE_NC, 0, CMDMODE_NC, 1},
        {1, 121, CMDMODE_NC, 1, CMDMODE_QPL1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "japanese " << c.japanese << " machine " << c.machineId);
        // The language has to be set before the dialog is opened, as it decides whether the radios
        // or the plain text are visible.
        context.SetJapanese(c.japanese);
        CSelMachineDlg dlg;
        dlg.m_machineId = c.machineId;
        CMachineOption* mill1Option = Option(mill1.get(), CMDMODE_NC, 1, 0, 0, 0);
        ASSERT_EQ(IDOK, Run(dlg, mill1Option, [&](CHeadlessHost& host) {
                      EXPECT_EQ(c.shown, host.IsControlVisible(IDC_SEL_QPL1));
                      EXPECT_EQ(c.shown, host.IsControlVisible(IDC_SEL_NC));
                      EXPECT_EQ(!c.shown, host.IsControlVisible(IDC_SEL_QPL1_TEXT));
                      // Any mode other than NC checks the QPL-1 radio, so QPL1_2 is shown as QPL-1
                      // too.
                      EXPECT_EQ(c.modeIn != CMDMODE_NC, host.GetCheck(IDC_SEL_QPL1));
                      // Mill 2 knows no NC code.
                      EXPECT_EQ(c.machineId == 121, host.IsControlEnabled(IDC_SEL_NC));
                      if (c.clickQpl1) {
                          EXPECT_EQ(1, host.Click(IDC_SEL_QPL1));
                      }
                      host.Click(IDOK);
                  }));
        // The current option is the one of the machine in the case: for 431 it is mill 2's from
        // Run and not mill1Option.
        EXPECT_EQ(c.modeOut, dlg.GetCurrentOption()->m_commandMode);
    }
}

TEST_F(SelMachineTest, ToolChangerRules) {
    const struct {
        const char* what;
        // Checking ATC 1 moves the option to spindle 2, locks the spindle list and starts with 4
        // of the possible 4 or 8 stocks. With a rotary unit the stocks are locked at 4, so 8 drops
        // to 4. ATC 2 allows 8 stocks only and its box stays checked but locked. Without an ATC
        // the list holds a single 0.
        int rotary, atc, stocks;  // option at opening
        std::function<void(CHeadlessHost&)> act;
        // An option that opens with ATC 1 on spindle 1 keeps that spindle in the rotary and stocks
        // cases: the move to spindle 2 belongs to checking the box, not to opening the dialog.
        int spindleAfter, stocksAfter, hasAtcAfter, atcAfter;
        const char* stockEntries;
        int spindleListEnabled, stocksEnabled, atcBoxEnabled, atcBoxChecked;
    } cases[] = {
        {"ATC 1 checked", 0, 0, 0, [](CHeadlessHost& h) { h.Click(IDC_SEL_ATC_CHECK); }, 2, 4, 1, 1, "4;8;",
         0, 1, 1, 1},
        {"ATC 1 with the rotary unit on", 2, 0, 0, [](CHeadlessHost& h) { h.Click(IDC_SEL_ATC_CHECK); }, 2, 4,
         1, 1, "4;8;", 0, 0, 1, 1},
        {"rotary 1 checked with ATC 1 takes s stocks", 0, 1, 8,
         [](CHeadlessHost& h) { h.Click(IDC_SEL_ROTARY_CHECK); }, 1, 4, 1, 1, "4;8;", 0, 0, 1, 1},
        {"ATC 2 chosen", 0, 1, 4, [](CHeadlessHost& h) { h.Select(IDC_SEL_ATC, 1); }, 1, 8, 1, 2, "8;", 1, 0,
         0, 1},
        {"ATC off", 0, 1, 8, [](CHeadlessHost& h) { h.Click(IDC_SEL_ATC_CHECK); }, 1, 0, 0, 0, "0;", 1, 0, 1,
         0},
        {"stocks chosen", 0, 1, 4, [](CHeadlessHost& h) { h.Select(IDC_SEL_STOCKS, 1); }, 1, 8, 1, 1, "4;8;",
         0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSelMachineDlg dlg;
        dlg.m_machineId = 121;
        // Kept as a pointer because the dialog edits this very object; the checks after OK read
        // the result from it while dlg still exists.
        CMachineOption* option = Option(mill1.get(), 1, 1, c.rotary, c.atc, c.stocks);
        ASSERT_EQ(IDOK, Run(dlg, option, [&](CHeadlessHost& host) {
                      c.act(host);
                      std::string entries;
                      for (int i = 0; i < host.GetCount(IDC_SEL_STOCKS); ++i)
                          entries += host.GetItemText(IDC_SEL_STOCKS, i) + ";";
                      EXPECT_EQ(c.stockEntries, entries);
                      EXPECT_EQ(c.spindleListEnabled, host.IsControlEnabled(IDC_SEL_SPINDLE));
                      EXPECT_EQ(c.stocksEnabled, host.IsControlEnabled(IDC_SEL_STOCKS));
                      EXPECT_EQ(c.atcBoxEnabled, host.IsControlEnabled(IDC_SEL_ATC_CHECK));
                      EXPECT_EQ(c.atcBoxChecked, host.GetCheck(IDC_SEL_ATC_CHECK));
                      // Compares the text of the selected row, so the list has to show the same
                      // number the option ends up with.
                      EXPECT_EQ(std::to_string(c.stocksAfter),
                                host.GetItemText(IDC_SEL_STOCKS, host.GetCurSel(IDC_SEL_STOCKS)));
                      host.Click(IDOK);
                  }));
        EXPECT_EQ(c.spindleAfter, option->m_spindleId);
        EXPECT_EQ(c.stocksAfter, option->m_stockCount);
        EXPECT_EQ(c.hasAtcAfter, option->m_hasAtc);
        EXPECT_EQ(c.atcAfter, option->m_atcId);
    }
}

TEST_F(SelMachineTest, ChangedWorkCenteringWithProcessesAsksFirst) {
    // The manager's current rotary unit is rotary 1 (work centering 1).
    CMachineInfo info;
    // A separate mill 1 for the manager, released into its machine list; the dialog below works on
    // the fixture's mill.
    CMachineLib* managed = libfix::MakeMill1().release();
    info.GetMachines().Add(managed);
    info.GetOptions()->Add(Option(managed, 1, 1, 1, 0, 0));
    info.SetCurrentMachineId(121);
    context.SetMachineInfo(&info);

    const struct {
        const char* what;
        // The question depends on two things together: processes must exist and the centering must
        // differ from the manager's. The first two cases each leave out one of them.
        int processes;
        int switchRotary;  // 1: the user switches to rotary 2 (no centering)
        std::vector<int> answers;
        std::vector<unsigned> asked;
        int endedAfterFirstOk;
    } cases[] = {
        {"no processes", 0, 1, {}, {}, 1},
        {"same centering", 1, 0, {}, {}, 1},
        {"changed, yes", 1, 1, {IDYES}, {IDS_EQUIPMENT_CHANGED}, 1},
        {"changed, no keeps the dialog",
         1,
         1,
         {IDNO, IDYES},
         {IDS_EQUIPMENT_CHANGED, IDS_EQUIPMENT_CHANGED},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.Clear();
        // Queued in the order of the questions: in the last case No meets the first OK and Yes the
        // second.
        for (int answer : c.answers)
            sink.Answer(answer);
        CSelMachineDlg dlg;
        dlg.m_machineId = 121;
        dlg.m_processesExist = c.processes;
        CMachineOption* option = Option(mill1.get(), 1, 1, 1, 0, 0);
        ASSERT_EQ(IDOK, Run(dlg, option, [&](CHeadlessHost& host) {
                      if (c.switchRotary)
                          host.Select(IDC_SEL_ROTARY, 1);
                      host.Click(IDOK);
                      EXPECT_EQ(c.endedAfterFirstOk, host.IsEnded());
                      // Reached after No. The script has to click OK again, or the dialog would
                      // not end with the IDOK expected above.
                      if (!host.IsEnded()) {
                          EXPECT_EQ(2, option->m_rotaryId);  // the choice stays
                          host.Click(IDOK);
                      }
                  }));
        // The value at the start comes from the manager's current rotary unit and stays 1 even
        // when the user switches to rotary 2.
        EXPECT_EQ(1, dlg.m_workCenteringAtStart);
        EXPECT_EQ(c.asked, sink.Ids());
    }
    // The context belongs to the fixture and outlives the local info, so it must not keep a
    // pointer to it.
    context.SetMachineInfo(nullptr);
}

TEST_F(SelMachineTest, NoOptionsOpensEmpty) {
    CSelMachineDlg dlg;
    dlg.m_machineId = 121;
    // Run is not used here because it adds an option for each mill, and this test needs the list
    // empty.
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        EXPECT_EQ(0, host.GetCount(IDC_SEL_MODEL));
        // The fixture's three printers are not listed either: without an option the dialog fills
        // nothing.
        EXPECT_EQ(0, host.GetCount(IDC_SEL_PRINTER));
        // With no option behind the controls, these actions and OK have to pass without effect and
        // without a message.
        host.Select(IDC_SEL_SPINDLE, 0);
        host.Click(IDC_SEL_ATC_CHECK);
        host.Click(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(nullptr, dlg.GetCurrentOption());
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(SelMachineTest, ModelListSwitchesTheOptionOnShow) {
    CSelMachineDlg dlg;
    dlg.m_machineId = 999;  // unknown: the last option is current
    ASSERT_EQ(IDOK, Run(dlg, Option(mill1.get(), 1, 1, 0, 0, 0), [&](CHeadlessHost& host) {
                  EXPECT_EQ("Mill 2", host.GetItemText(IDC_SEL_MODEL, host.GetCurSel(IDC_SEL_MODEL)));
                  // Mill 2 has one spindle and neither rotary unit nor tool changer, so both boxes
                  // are disabled. Switching to mill 1 has to refill the spindle list and enable
                  // the ATC box.
                  EXPECT_EQ(1, host.GetCount(IDC_SEL_SPINDLE));
                  EXPECT_EQ(0, host.IsControlEnabled(IDC_SEL_ROTARY_CHECK));
                  EXPECT_EQ(0, host.IsControlEnabled(IDC_SEL_ATC_CHECK));
                  host.Select(IDC_SEL_MODEL, 0);
                  EXPECT_EQ(2, host.GetCount(IDC_SEL_SPINDLE));
                  EXPECT_EQ(1, host.IsControlEnabled(IDC_SEL_ATC_CHECK));
                  host.Click(IDOK);
              }));
    EXPECT_EQ(121, dlg.m_machineId);
    // Compares the pointers: the current option is the list's own entry for mill 1, not a copy of
    // it.
    EXPECT_EQ(dlg.GetOptions()[0], dlg.GetCurrentOption());
}

TEST_F(SelMachineTest, ManagerTakesTheChoiceOverOnlyOnOk) {
    // Connects the dialogs to the manager, so that info.SelectMachine() below can open the
    // selection dialog.
    InstallLibraryDialogs();
    CMachineInfo info;
    CMachineLib* managed1 = libfix::MakeMill1().release();
    CMachineLib* managed2 = libfix::MakeMill2().release();
    info.GetMachines().Add(managed1);
    info.GetMachines().Add(managed2);
    info.GetOptions()->Add(Option(managed1, 1, 1, 0, 0, 0));
    info.GetOptions()->Add(Option(managed2, 2, 1, 0, 0, 0));
    // The manager starts on mill 2 with "Zeta", so that taking over mill 1 and "Alpha" later
    // changes both values.
    info.SetCurrentMachineId(431);
    info.SetDriverName("Zeta");
    context.SetMachineInfo(&info);

    // Cancel keeps machine, driver and options.
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        host.Select(IDC_SEL_MODEL, 0);
        host.Click(IDC_SEL_ATC_CHECK);
        host.Click(IDCANCEL);
    });
    // SelectMachine returns 0 on Cancel. The script had already checked the ATC box, so the
    // unchanged id below shows that the dialog does not edit the manager's own options.
    EXPECT_EQ(0, info.SelectMachine());
    EXPECT_EQ(431, info.GetCurrentMachineId());
    EXPECT_EQ(0, info.GetOptions()->GetAt(0)->m_atcId);

    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        host.Select(IDC_SEL_MODEL, 0);
        host.Click(IDC_SEL_ATC_CHECK);  // ATC 1: 4 stocks, 20 offsets
        host.Select(IDC_SEL_PRINTER, 0);
        host.Click(IDOK);
    });
    info.SelectMachine();  // the reload needs library folders this test has not
    EXPECT_EQ(121, info.GetCurrentMachineId());
    // The choice has to reach the settings as well as the manager, for the machine and for the
    // driver.
    EXPECT_EQ(121, context.Settings().MachineType);
    EXPECT_EQ("Alpha", info.GetDriverName());
    EXPECT_EQ("Alpha", context.Settings().Driver);
    // The options are taken over without piling up: there are still two, and the current one
    // refers to the manager's own machine object.
    ASSERT_EQ(2, info.GetOptions()->GetSize());
    EXPECT_EQ(1, info.GetCurrentOption()->m_atcId);
    EXPECT_EQ(managed1, info.GetCurrentOption()->GetMachine());
    // The magazine follows the chosen ATC and is set up anew with its 4 stocks and 20 length
    // offsets.
    EXPECT_EQ(4, info.GetMagazine()->GetStockerCount());
    EXPECT_EQ(20, info.GetMagazine()->m_lenOffsetCount);
    context.SetMachineInfo(nullptr);
    // The runners are set globally and would stay in place for later tests, so both are reset
    // here.
    SetMagazineSetupRunner(nullptr);
    SetSelectMachineRunner(nullptr);
}

}  // namespace
