// Check boxes, radio groups and list/combo boxes through the headless host
// and the plain exchange routines.

#include <gtest/gtest.h>

#include <string>

#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/IControlHost.h"

namespace {

// Tests one small dialog whose combo box, radio group, check box and edit are tied to members by
// the exchange. Opening the dialog fills the combo box and writes the members to the controls; a
// queued script then acts as the user, and OK reads the controls back into the members. The list
// box takes no part in the exchange, so the second test can edit it freely to check how indices,
// selection and item data move together.
enum : int {
    kChoicesDlg = 9201,
    kCombo = 1101,
    kList = 1102,
    kRadio1 = 1111,
    kRadio2 = 1112,
    kRadio3 = 1113,
    kCheck = 1120,
    kName = 1130,
};

class CChoicesDlg : public CDialog {
public:
    CChoicesDlg() : CDialog(kChoicesDlg) {
        CDialogTemplate t;
        t.id = kChoicesDlg;
        t.cx = 200;
        t.cy = 150;
        // CS_GROUP stands on the first radio button alone; the other two follow it directly and
        // belong to its group.
        t.controls = {
            {kCombo, ControlKind::ComboBox, 0, "", 7, 7, 100, 60, 0},
            {kList, ControlKind::ListBox, 0, "", 7, 25, 100, 40, 0},
            {kRadio1, ControlKind::Radio, 0, "One", 120, 7, 50, 10, CS_GROUP},
            {kRadio2, ControlKind::Radio, 0, "Two", 120, 19, 50, 10, 0},
            {kRadio3, ControlKind::Radio, 0, "Three", 120, 31, 50, 10, 0},
            {kCheck, ControlKind::CheckBox, 0, "Keep", 120, 50, 50, 10, 0},
            {kName, ControlKind::Edit, 0, "", 7, 70, 100, 12, 0},
            {IDOK, ControlKind::DefButton, 0, "OK", 40, 120, 50, 14, 0},
            {IDCANCEL, ControlKind::Button, 0, "Cancel", 110, 120, 50, 14, 0},
        };
        RegisterDialogTemplate(t);
        // Counts the user's selections. The handler captures this, so it stays tied to the object
        // it was made in.
        MapCommand(kCombo, CBN_SELCHANGE, [this] { ++m_selChanges; });
    }
    int m_material = 0;
    int m_radio = 0;
    int m_keep = 0;
    std::string m_name = "Roughing 1";
    int m_selChanges = 0;

protected:
    int OnInitDialog() override {
        IControlHost* host = GetHost();
        // The items go in before the base call, whose exchange selects m_material; with an empty
        // combo box index 0 would have nothing to select.
        for (const char* name : {"Wood", "Resin", "Aluminium"}) {
            int index = host->AddString(kCombo, name);
            // The data differs from the index, so the two cannot be confused: "Aluminium" has
            // index 2 and data 102.
            host->SetItemData(kCombo, index, 100 + index);
        }
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_CBIndex(pDX, kCombo, m_material);
        // The member is the position within the range from kRadio1 to kRadio3, not a control id:
        // kRadio3 gives 2.
        DDX_Radio(pDX, kRadio1, kRadio3, m_radio);
        DDX_Check(pDX, kCheck, m_keep);
        DDX_Text(pDX, kName, m_name);
    }
};

TEST(ControlsTest, ChoicesReachTheMembersThroughTheExchange) {
    CChoicesDlg dlg;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        EXPECT_EQ("Wood", host.GetText(kCombo));
        EXPECT_EQ(1, host.GetCheck(kRadio1));
        EXPECT_EQ("Roughing 1", host.GetText(kName));
        EXPECT_EQ(1, host.Select(kCombo, 2));
        EXPECT_EQ(102, host.GetItemData(kCombo, host.GetCurSel(kCombo)));
        EXPECT_EQ(0, host.Select(kCombo, 3));  // no such item
        host.Click(kRadio3);
        EXPECT_EQ(0, host.GetCheck(kRadio1));
        host.Click(kCheck);
        host.Type(kName, "Finishing");
        host.Click(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(2, dlg.m_material);
    EXPECT_EQ(2, dlg.m_radio);
    EXPECT_EQ(1, dlg.m_keep);
    EXPECT_EQ("Finishing", dlg.m_name);
    // One notification in all: neither the initial exchange nor the refused selection of item 3 is
    // counted.
    EXPECT_EQ(1, dlg.m_selChanges);
}

TEST(ControlsTest, ListEditsKeepSelectionAndDataInStep) {
    CChoicesDlg dlg;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        host.AddString(kList, "a");
        host.AddString(kList, "c");
        // The 7 marks "c", so it can be followed while its index changes from 1 to 2 and back.
        host.SetItemData(kList, 1, 7);
        host.SetCurSel(kList, 1);
        EXPECT_EQ(1, host.InsertString(kList, 1, "b"));
        EXPECT_EQ(2, host.GetCurSel(kList));  // the selected item moved down
        EXPECT_EQ(7, host.GetItemData(kList, 2));
        // The return value is the number of items left, here "b" and "c".
        EXPECT_EQ(2, host.DeleteString(kList, 0));
        EXPECT_EQ(1, host.GetCurSel(kList));
        EXPECT_EQ("c", host.GetItemText(kList, 1));
        // An index past the end gives -1 and removes nothing, so "c" is still at 1 for the next
        // deletion.
        EXPECT_EQ(-1, host.DeleteString(kList, 5));
        host.DeleteString(kList, 1);
        EXPECT_EQ(-1, host.GetCurSel(kList));  // the selected item went
        // Disabled or hidden controls cannot be used.
        host.EnableControl(kCheck, 0);
        EXPECT_EQ(0, host.Click(kCheck));
        host.ShowControl(kName, 0);
        EXPECT_EQ(0, host.Type(kName, "x"));
    });
    // The script closes nothing itself; DoModal returns once it has run, and the result does not
    // matter here.
    dlg.DoModal();
}

}  // namespace
