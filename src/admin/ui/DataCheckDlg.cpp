/*
 * Runs the topics' formulas against the open year file for one month and keeps a verdict per row.
 * OK leads through CanCloseOK to RunCheck, which prepares one CDataCheckRun, evaluates the chosen
 * rows into m_results and refills the list to show them. OnVariables edits the system variable
 * table in a separate dialog. Both fetch the year database anew and do nothing when it is absent
 * or closed.
 */
#include "admin/ui/DataCheckDlg.h"

#include <algorithm>

#include "admin/DataCheckRun.h"
#include "admin/ui/VariableTableDlg.h"
#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "platform/base/Time.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/CheckPrintResources.h"
#include "ui/QxWaitDlg.h"

BEGIN_MESSAGE_MAP(CDataCheckDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_CHECK_VARIABLES, OnVariables)
END_MESSAGE_MAP()

CDataCheckDlg::CDataCheckDlg(CWnd* pParent)
    : CQxDlg((vxres::InstallCheckPrintResources(), vxres::IDD_DATA_CHECK), pParent), m_list(this) {}

CDataCheckDlg::~CDataCheckDlg() = default;

CDaoDatabase* CDataCheckDlg::YearDatabase() {
    CQxWinApp* app = GetTheApp();
    return app ? app->GetCurrentDatabase() : nullptr;
}

void CDataCheckDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_CHECK_LIST, m_list);
    DDX_Control(pDX, vxres::IDC_CHECK_MONTH, m_monthCombo);
}

BOOL CDataCheckDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    CDaoDatabase* db = YearDatabase();
    if (db && db->IsOpen()) CDataCheckRun::EnsureSystemVariables(db);

    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    const char* const names[] = {"序号", "主题", "公式"};
    const UINT sizes[] = {60, 250, 400};
    for (int i = 0; i < 3; ++i) {
        captions.Add(names[i]);
        widths.Add(sizes[i]);
    }
    m_list.InsertColumns(widths, captions);
    m_list.Refill(FALSE);

    m_monthCombo.SetExtendedUI(TRUE);
    for (int month = 1; month <= 12; ++month) m_monthCombo.AddString(FormatString("%-3d月", month));
    // GetMonth counts from 1 and the combo from 0, so March (3) selects index 2; RunCheck adds the
    // 1 again.
    m_monthCombo.SetCurSel(CTime::GetCurrentTime().GetMonth() - 1);
    return TRUE;
}

BOOL CDataCheckDlg::CanCloseOK() {
    RunCheck();
    return FALSE;
}

void CDataCheckDlg::EnableControls(BOOL bEnable) {
    for (int id : {IDOK, IDCANCEL, vxres::IDC_CHECK_VARIABLES, vxres::IDC_CHECK_LIST, vxres::IDC_CHECK_MONTH})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(bEnable);
}

void CDataCheckDlg::RunCheck() {
    const int month = m_monthCombo.GetCurSel() + 1;
    // Without a selection GetCurSel gives -1, which makes the month 0.
    if (month < 1) {
        AfxMessageBox("未选择月份！", MB_ICONERROR);
        GotoDlgCtrl(&m_monthCombo);
        return;
    }
    CQxWinApp* app = GetTheApp();
    CDaoDatabase* db = YearDatabase();
    if (!app || !db || !db->IsOpen()) return;
    CYearFileSession& year = app->GetYearFileSession();
    CDataCheckRun run;
    run.Prepare(db, year.GetFilePath(), year.GetYear(), month);

    // The loop reads rows and selection as it goes, so list and month must not change under it.
    // The early returns above come before this, so they cannot leave the controls disabled.
    EnableControls(FALSE);
    {
        // The inner block ends the wait window's life before the controls are enabled again.
        CQxWaitDlg wait;
        const BOOL all = m_list.GetSelectedCount() == 0;
        // The smaller of the two counts bounds the loop, so m_results is not indexed past its end.
        const int rows = std::min(m_list.GetItemCount(), static_cast<int>(m_results.size()));
        for (int row = 0; row < rows; ++row) {
            if (!all && !m_list.GetItemState(row, LVIS_SELECTED)) continue;
            // Column 2 holds the formula (公式). Rows skipped above keep their earlier verdict.
            m_results[static_cast<size_t>(row)] = run.Evaluate(m_list.GetItemText(row, 2));
        }
    }
    EnableControls(TRUE);
    m_list.Refill(TRUE);
}

void CDataCheckDlg::OnVariables() {
    CDaoDatabase* db = YearDatabase();
    if (!db || !db->IsOpen()) return;
    CFormulaVarTable stored;
    CDataCheckRun::LoadSystemVariables(stored, db);
    CVariableTableDlg dlg(stored, this);
    if (dlg.DoModal() != IDOK) return;
    CFormulaVarTable edited = dlg.GetTable();
    // The edited table takes over the stored one's nSoft and nNo, so these two cannot make the
    // comparison differ and the save carries the same values as the loaded table.
    edited.nSoft = stored.nSoft;
    edited.nNo = stored.nNo;
    if (!(edited == stored)) edited.Save(db);
}
