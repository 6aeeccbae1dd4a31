/*
 * Runs an SQL text on one database and moves that text between the edit and a file. m_strSql is
 * shared by all three actions, and the data exchange keeps it in step with the edit. OK leads to
 * CanCloseOK, which does the run and returns FALSE on every path.
 */
#include "admin/ui/SqlMaintainDlg.h"

#include "admin/SqlMaintenance.h"
#include "app/QxWinApp.h"
#include "core/util/FileNames.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "ui/QxWaitDlg.h"

namespace {
const char* const kSqlFilter = "SQL语句(*.sql)|*.sql||";
}  // namespace

BEGIN_MESSAGE_MAP(CSqlMaintainDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_SQL_READ, OnReadSql)
    ON_BN_CLICKED(vxres::IDC_SQL_SAVE, OnSaveSql)
END_MESSAGE_MAP()

CSqlMaintainDlg::CSqlMaintainDlg(CDaoDatabase* pDatabase, CWnd* pParent)
    : CQxDlg((vxres::InstallAdminResources(), vxres::IDD_SQL_MAINTAIN), pParent), m_pDatabase(pDatabase) {}

void CSqlMaintainDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_SQL_TEXT, m_edit);
    DDX_Text(pDX, vxres::IDC_SQL_TEXT, m_strSql);
}

CString CSqlMaintainDlg::ProposedFileName() {
    CQxWinApp* app = GetTheApp();
    if (!app) return CString();
    const CString name = CYearFileSession::SafeNamePart(app->GetYearFileSession().GetEntityName());
    // An empty result just leaves the file dialog without a proposed name.
    return CFileNameCheck::IsValidName(name) ? name : CString();
}

BOOL CSqlMaintainDlg::CanCloseOK() {
    CQxWinApp* app = GetTheApp();
    if (!app || !MayRunSqlMaintenance(app->GetOperatorNumber(), app->HasRight(kSqlMaintenanceRight))) {
        AfxMessageBox("只有系统管理员和有“SQL语言数据维护”权限的操作员才能执行SQL语句！", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (!m_pDatabase || !m_pDatabase->IsOpen()) return FALSE;
    CQxWaitDlg wait;
    CString engineMessage;
    // The function is called back to decide on the commit. It hides the wait window first, so that
    // it does not stand in front of the question.
    const SqlRunResult result = RunMaintenanceStatement(
        m_pDatabase, m_strSql,
        [&wait] {
            wait.Hide();
            return AfxMessageBox("SQL语句处理完毕！提交吗？", MB_ICONQUESTION | MB_YESNO) == IDYES;
        },
        engineMessage);
    if (result == SqlRunResult::kFailed) {
        // A failed statement may never have reached the question, so the wait window is hidden
        // here too.
        wait.Hide();
        AfxMessageBox("SQL语句执行失败，已撤消：\n" + engineMessage, MB_OK | MB_ICONERROR);
    }
    return FALSE;
}

void CSqlMaintainDlg::OnReadSql() {
    CFileDialog dialog(TRUE, "sql", ProposedFileName(), OFN_HIDEREADONLY, kSqlFilter, this);
    if (dialog.DoModal() != IDOK) return;
    CString text;
    // The file is read into a local text, so a failed reading leaves the edit and m_strSql as they
    // were.
    if (!ReadSqlFile(dialog.GetPathName(), text)) return;
    m_strSql = text;
    UpdateData(FALSE);
    m_edit.SetFocus();
}

void CSqlMaintainDlg::OnSaveSql() {
    // Fetches what has been typed since the last exchange; an empty text is not saved.
    UpdateData(TRUE);
    if (m_strSql.IsEmpty()) return;
    CFileDialog dialog(FALSE, "sql", ProposedFileName(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSqlFilter, this);
    if (dialog.DoModal() != IDOK) return;
    WriteSqlFile(dialog.GetPathName(), m_strSql);
    m_edit.SetFocus();
}
