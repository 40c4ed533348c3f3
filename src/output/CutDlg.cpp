/*
 * Fills the Cut dialog with what the print system reports about one queue, and exchanges those
 * texts and the output-to-file choice with the controls. The constructor registers the templates
 * the dialog is built from; opening it queries the queue, fills the text members and then writes
 * them to the controls.
 */
#include "output/CutDlg.h"

#include "core/PrinterUtil.h"
#include "ui/DataExchange.h"
#include "output/CutProgDlg.h"
#include "platform/Messages.h"
#include "platform/PrinterSystem.h"
#include "platform/StringTable.h"

namespace {

enum : unsigned {
    IDS_PRINTER_BUSY = 179,
    IDS_PRINTER_READY = 180,
    IDS_NO_DRIVER_INFO = 3008,
};

}  // namespace

CCutDlg::CCutDlg(const std::string& printerName, CWnd* parent)
    : CDialog(IDD_CUTDLG, parent), m_printerName(printerName) {
    RegisterCutDialogTemplates();
}

int CCutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    size_t size = 0;
    // This call passes no record and asks only for the size. A size of 0 means there is nothing to
    // show, so the dialog ends as cancelled.
    if (!GetPrinterInfo(m_printerName, nullptr, &size)) {
        ShowMessage(IDS_NO_DRIVER_INFO, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    if (size == 0) {
        ShowMessage(IDS_NO_DRIVER_INFO, MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return 1;
    }
    PrinterInfo info;
    if (!GetPrinterInfo(m_printerName, &info)) {
        ShowMessage(IDS_NO_DRIVER_INFO, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    // The whole queue name is shown and kept: the output sends the data to
    // exactly this queue.
    m_name = m_printerName;
    // State 0 is shown as ready, any other value as busy.
    m_status = LoadString(info.state == 0 ? IDS_PRINTER_READY : IDS_PRINTER_BUSY);
    m_driver = info.driver;
    m_port = info.port;
    m_comment.clear();  // the print service keeps no comment with a queue here
    UpdateData(0);
    return 1;
}

void CCutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CUT_COMMENT, m_comment);
    DDX_Text(pDX, IDC_CUT_DRIVER, m_driver);
    DDX_Text(pDX, IDC_CUT_PORT, m_port);
    DDX_Text(pDX, IDC_CUT_STATUS, m_status);
    DDX_Check(pDX, IDC_CUT_TOFILE, m_outputToFile);
    DDX_Text(pDX, IDC_CUT_NAME, m_name);
}
