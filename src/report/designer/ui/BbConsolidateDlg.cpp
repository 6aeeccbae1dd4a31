/*
 * Lets the user edit and run the consolidation of one report. A single text edit serves both the
 * program and the source list; m_nMode tells which one it shows, and SwitchMode saves the shown
 * text before loading the other. Generating turns the program into a source list, and confirming
 * runs that list and stores the settings. Handlers that need the current text therefore call
 * SwitchMode first.
 */
#include "report/designer/ui/BbConsolidateDlg.h"

#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "platform/win/System.h"
#include "report/designer/ui/QxbbDoc.h"
#include "res/ReportResources.h"

BEGIN_MESSAGE_MAP(CBbConsolidateDlg, CQxDlg)
    ON_COMMAND(vxres::IDC_REPORT_SUM_EDIT_PROGRAM, OnEditProgram)
    ON_COMMAND(vxres::IDC_REPORT_SUM_GENERATE, OnGenerate)
    ON_COMMAND(vxres::IDC_REPORT_SUM_EDIT_SOURCES, OnEditSources)
    ON_COMMAND(vxres::IDC_REPORT_SUM_CLEAR, OnClear)
    ON_NOTIFY(UDN_DELTAPOS, vxres::IDC_REPORT_SUM_SCALE_SPIN, OnSpin)
END_MESSAGE_MAP()

CBbConsolidateDlg::CBbConsolidateDlg(CQxbbDoc* pDoc, CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_CONSOLIDATE), pParent), m_pDoc(pDoc) {
    m_bEnterMovesFocus = FALSE;  // the program's edit takes new lines
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* db = pDoc->GetDatabase();
    // A report kept in a file is named by its path. In the database the name is the report's, with
    // a backslash and the child number added for a child table; a report number below 1 sets no
    // name.
    m_target.inDatabase = pDoc->m_bDatabase != FALSE;
    m_target.reportNo = pDoc->m_nNo;
    m_target.childNo = pDoc->m_strChildNo;
    m_target.yearFile = db ? db->GetName() : CString();
    m_target.extension = app ? app->m_strDataExtension : CString();
    if (!pDoc->m_bDatabase)
        m_target.name = pDoc->IsChildTable() ? pDoc->m_strChildPath : pDoc->m_strFilePath;
    else if (pDoc->m_nNo >= 1)
        m_target.name = pDoc->m_strChildNo.IsEmpty() ? pDoc->Grid().sNa : pDoc->Grid().sNa + "\\" + pDoc->m_strChildNo;
    m_run.Open(pDoc->m_core, m_target);
}

void CBbConsolidateDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_REPORT_SUM_SCALE_SPIN, m_scaleSpin);
    DDX_Control(pDX, vxres::IDC_REPORT_SUM_DECIMALS_SPIN, m_decimalsSpin);
}

BOOL CBbConsolidateDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_strProgram = m_run.m_strProgram;
    m_strSources.Empty();
    m_decimalsSpin.SetBuddy(GetDlgItem(vxres::IDC_REPORT_SUM_DECIMALS));
    // The range is set before the position, because an up-down control limits a position to the
    // range it has at that moment.
    m_decimalsSpin.SetRange(0, 6);
    m_decimalsSpin.SetPos(m_run.m_nDecimals);
    SetDlgItemText(vxres::IDC_REPORT_SUM_DECIMALS, FormatString("%d", m_run.m_nDecimals));
    m_scaleSpin.SetRange(0, 6);
    m_scaleSpin.SetPos(m_run.m_nScale);
    CheckDlgButton(vxres::IDC_REPORT_SUM_CLEAR, m_run.m_bClear ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(vxres::IDC_REPORT_SUM_TARGET, m_target.name);
    ShowScale();
    m_nMode = kSourceList;  // so that entering mode 0 keeps nothing of the empty edit
    SetDlgItemText(vxres::IDC_REPORT_SUM_TEXT, CString());
    SwitchMode(kProgram);
    return TRUE;
}

// The scale indexes the text table directly, so it must be a valid index; OnSpin holds it within 0
// to 6.
void CBbConsolidateDlg::ShowScale() {
    SetDlgItemText(vxres::IDC_REPORT_SUM_SCALE, CReportConsolidation::kScaleTexts[m_run.m_nScale]);
}

// Called with the mode already current, this saves the edit's text and writes the same text back.
// OnGenerate and OnCancel use that to pick up the last typing.
void CBbConsolidateDlg::SwitchMode(int mode) {
    const CString text = GetDlgItem(vxres::IDC_REPORT_SUM_TEXT)->GetWindowText();
    // The text belongs to the mode being left, so it is stored before m_nMode changes.
    if (m_nMode == kProgram) m_strProgram = text;
    else m_strSources = text;
    m_nMode = mode;
    GetDlgItem(vxres::IDC_REPORT_SUM_EDIT_PROGRAM)->EnableWindow(mode != kProgram);
    GetDlgItem(vxres::IDC_REPORT_SUM_EDIT_SOURCES)->EnableWindow(mode != kSourceList);
    SetDlgItemText(vxres::IDC_REPORT_SUM_TEXT, mode == kProgram ? m_strProgram : m_strSources);
}

void CBbConsolidateDlg::OnEditProgram() { SwitchMode(kProgram); }
void CBbConsolidateDlg::OnEditSources() { SwitchMode(kSourceList); }

void CBbConsolidateDlg::OnClear() {
    // The box is set from the flag after the flip, so the two agree even if the control has
    // toggled itself.
    m_run.m_bClear = !m_run.m_bClear;
    CheckDlgButton(vxres::IDC_REPORT_SUM_CLEAR, m_run.m_bClear ? BST_CHECKED : BST_UNCHECKED);
}

void CBbConsolidateDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // One notification moves the scale by one step, whatever the size of iDelta. At 6 a positive
    // delta gives 7, which beeps and returns 1 to refuse the change.
    const int scale = m_run.m_nScale + (ud->iDelta > 0 ? 1 : -1);
    if (scale < 0 || scale > 6) {
        MessageBeep(static_cast<UINT>(-1));
        *pResult = 1;
        return;
    }
    *pResult = 0;
    m_run.m_nScale = scale;
    ShowScale();
}

void CBbConsolidateDlg::OnGenerate() {
    SwitchMode(m_nMode);
    m_strSources.Empty();
    std::vector<CString> references;
    CString error;
    const bool ok = CReportConsolidation::RunProgram(m_strProgram, m_target, references, error);
    // References collected before a failure are still listed; the error message follows them.
    if (!references.empty()) {
        for (const CString& reference : references) m_strSources += reference + "\r\n";
        // In the list's mode the edit takes the new list first, which the switch then keeps.
        if (m_nMode == kSourceList) SetDlgItemText(vxres::IDC_REPORT_SUM_TEXT, m_strSources);
        SwitchMode(kSourceList);
    }
    if (!ok && !error.IsEmpty()) AfxMessageBox(error, MB_OK | MB_ICONERROR);
}

void CBbConsolidateDlg::OnOK() {
    SwitchMode(kSourceList);
    m_run.m_nDecimals = m_decimalsSpin.GetPos();
    // A run that fails leaves before Store and EndDialog, so the dialog stays open on the source
    // list.
    if (!m_run.Run(CReportConsolidation::SplitSourceList(m_strSources))) return;
    m_run.Store(m_pDoc->m_core, m_strProgram, false);
    EndDialog(IDOK);
}

void CBbConsolidateDlg::OnCancel() {
    SwitchMode(m_nMode);
    // The decimals have no handler of their own and are read from the spin on leaving. Cancelling
    // runs nothing but still stores the program and the settings.
    m_run.m_nDecimals = m_decimalsSpin.GetPos();
    m_run.Store(m_pDoc->m_core, m_strProgram, true);
    EndDialog(IDCANCEL);
}
