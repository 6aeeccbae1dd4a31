/*
 * Opening the dialog looks for the source year file, opens it, and lists the data groups; if
 * either of the first two steps fails, the dialog ends itself. OK turns the selected rows into
 * group numbers and hands them to m_carry with both databases and the dialog itself as status
 * sink. During the run the sink's calls come back here to show texts and step the bar. Afterwards
 * the list and controls are restored before the result is reported.
 */
#include "admin/ui/YearEndDlg.h"

#include <vector>

#include "app/OperationLog.h"
#include "app/YearFileSession.h"
#include "core/util/TextHelpers.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/SetupDialogResources.h"
#include "res/YearDialogResources.h"
#include "ui/QxWaitDlg.h"

namespace {

// The operation-log entry of the carry-forward (年末转账).
constexpr int kYearEndOperation = 6;
constexpr UINT kProgressMilliseconds = 10;

}  // namespace

// The template's resources are installed in the base class argument, before the base constructor
// uses the template id. m_carry is given the address of m_host, which is declared before it and so
// is built earlier and destroyed later.
CYearEndDlg::CYearEndDlg(CYearFileSession* pYearFile, CWnd* pParent)
    : CQxEditDlg((vxres::InstallYearDialogResources(), vxres::IDD_YEAR_END),
                 pParent),
      m_list(this),
      m_pYearFile(pYearFile),
      m_carry(&m_host) {}

CYearEndDlg::~CYearEndDlg() {
    // When initialisation ended early the source was never opened, hence the test.
    if (m_source.IsOpen()) m_source.Close();
}

void CYearEndDlg::DoDataExchange(CDataExchange* pDX) {
    CQxEditDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_CARRY_GROUPS, m_list);
    DDX_Control(pDX, vxres::IDC_CARRY_PROGRESS, m_progress);
    DDX_Text(pDX, vxres::IDC_CARRY_ENTITY, m_strEntity);
    DDX_Text(pDX, vxres::IDC_CARRY_YEAR, m_strYear);
    DDX_Text(pDX, vxres::IDC_CARRY_SOURCE_YEAR, m_strSourceYear);
    DDX_Text(pDX, vxres::IDC_CARRY_STATUS, m_strStatus);
}

BOOL CYearEndDlg::OnInitDialog() {
    CQxEditDlg::OnInitDialog();
    m_strEntity = m_pYearFile->GetEntityName();
    m_strYear = FormatString("%d", m_pYearFile->GetYear());
    CString path;
    if (!m_carry.FindSourceYearFile(m_pYearFile->GetFolder(), m_pYearFile->GetYear(), path, m_strSourceYear)) {
        AfxMessageBox("无最近十年内的年度数据文件，无法结转!", MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (!OpenDatabase(&m_source, path)) {
        AfxMessageBox(FormatString("打开年度文件“%s” 失败！", path.GetString()), MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }

    m_list.InitList();
    CUIntArray widths;
    widths.Add(400);
    CStringArray captions;
    captions.Add("结转项目");
    m_list.InsertColumns(widths, captions);
    FillGroupList();
    // With steps of 3 the bar needs about 33 steps to cross this range.
    m_progress.SetRange(1, 100);
    m_progress.SetStep(3);
    m_progress.SetPos(0);
    m_progress.ShowWindow(SW_HIDE);
    UpdateData(FALSE);
    return TRUE;
}

void CYearEndDlg::FillGroupList() {
    m_list.DeleteAllItems();
    m_carry.LoadGroups();
    CDaoDatabase* target = m_pYearFile->GetDatabase();
    // Rows are added in group order, so a row number is a group number; CanCloseOK passes selected
    // rows to the run on that ground.
    for (int i = 0; i < m_carry.GetGroupCount(); ++i) {
        CStringArray texts;
        texts.Add(m_carry.m_names[i]);
        m_list.InsertRow(texts, m_carry.GetGroupImage(i, target));
    }
}

// The timer id is ignored, so the dialog's own timer and the messages of SendParentTimer, which
// carry id 0, both step the bar.
void CYearEndDlg::OnTimer(UINT_PTR) { m_progress.StepIt(); }

// The message is sent, not posted, so the bar has stepped before this returns, even if the run
// does not get back to the message loop.
void CYearEndDlg::SendParentTimer() { SendMessage(WM_TIMER, 0, 0); }

void CYearEndDlg::SetText(const CString& text) {
    m_strStatus = text;
    SetDlgItemText(vxres::IDC_CARRY_STATUS, text);
    // Painting at once makes the text visible while the run keeps the thread busy.
    UpdateWindow();
}

void CYearEndDlg::ShowRunning(BOOL bRunning) {
    GetDlgItem(vxres::IDC_CARRY_ARROW)->ShowWindow(bRunning ? SW_HIDE : SW_SHOW);
    m_progress.ShowWindow(bRunning ? SW_SHOW : SW_HIDE);
    // Each start must be followed by a call with FALSE, or the timer goes on stepping a hidden
    // bar.
    if (bRunning) SetTimer(kProgressTimer, kProgressMilliseconds);
    else KillTimer(kProgressTimer);
}

BOOL CYearEndDlg::CanCloseOK() {
    std::vector<int> groups;
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    while (pos) groups.push_back(m_list.GetNextSelectedItem(pos));
    if (groups.empty()) {
        AfxMessageBox("未选择结转项目！");
        return FALSE;
    }

    CString error;
    BOOL done = FALSE;
    {
        CQxWaitDlg wait;
        // The button stays disabled until the result has been shown, so that no second run starts
        // during the first.
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        ShowRunning(TRUE);
        done = m_carry.Carry(groups, m_pYearFile->GetOperatorNo(), &m_source, m_pYearFile->GetDatabase(), this, error);
        FillGroupList();
        // The status member is emptied before UpdateData writes the members to the controls;
        // otherwise the last progress text would stay on show.
        m_strStatus.Empty();
        UpdateData(FALSE);
        ShowRunning(FALSE);
        wait.Hide();
    }
    if (!done) {
        AfxMessageBox("数据结转未能完成！\n" + error, MB_OK | MB_ICONERROR);
    } else {
        COperationLog(0, kYearEndOperation, "转账：" + m_strSourceYear + "到" + m_strYear);
        AfxMessageBox("结转完毕！");
    }
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    return FALSE;
}
