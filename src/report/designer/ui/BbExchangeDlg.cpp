/*
 * Moves reports between the year file and a report data file, in the direction given by m_nMode.
 * Both ways pass through the temporary database m_exchange. An export fills it from the listed
 * rows, backs it up to the chosen file and removes it within one call. An import restores the file
 * into it when the user browses, and keeps it open until Import copies the planned rows into the
 * year file, so browsing has to succeed first. The tree shows the year file's catalogue or a
 * preview of the import.
 */
#include "report/designer/ui/BbExchangeDlg.h"

#include <map>

#include "app/AdminPort.h"
#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/FileNames.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "report/designer/ui/BbPasswordDlg.h"
#include "res/ReportResources.h"
#include "ui/QxWaitDlg.h"

BEGIN_MESSAGE_MAP(CBbExchangeDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_EXCHANGE_BROWSE, OnBrowse)
    ON_EN_CHANGE(vxres::IDC_EXCHANGE_UNIT, OnUnitChange)
END_MESSAGE_MAP()

CBbExchangeDlg::CBbExchangeDlg(int mode, CDaoDatabase* pYear, CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_EXCHANGE), pParent), m_nMode(mode), m_pYear(pYear) {
    // The tree and the list call back into the dialog and behave by its mode, so both are set
    // before their windows exist.
    m_tree.m_pDlg = this;
    m_tree.m_nMode = mode;
    m_list.m_pDlg = this;
    m_list.m_nMode = mode;
}

CBbExchangeDlg::~CBbExchangeDlg() {
    // The database is closed before its file is deleted, and the file goes before the folder,
    // because RemoveDirectory takes only an empty folder.
    if (m_exchange.IsOpen()) m_exchange.Close();
    if (!m_strTempFolder.IsEmpty()) {
        const CString path = TempDatabasePath();
        if (vx::FileExists(path)) DeleteFile(path);
        RemoveDirectory(m_strTempFolder);
    }
}

void CBbExchangeDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_EXCHANGE_TREE, m_tree);
    DDX_Control(pDX, vxres::IDC_EXCHANGE_LIST, m_list);
    DDX_Control(pDX, vxres::IDC_EXCHANGE_UNIT, m_unitEdit);
    DDX_Text(pDX, vxres::IDC_EXCHANGE_UNIT, m_strUnit);
}

CString CBbExchangeDlg::ParamValue(int row) {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->GetParamDatabase()->IsOpen()) return CString();
    CSysCsTabRecord record(app->GetParamDatabase()), found;
    // A missing row reads as an empty string, like a parameter database that is not open.
    return record.Select(CBbExchange::kParamGroup, row, found) == 1 ? found.CsVal : CString();
}

void CBbExchangeDlg::StoreParam(int row, const char* name, const CString& value) {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->GetParamDatabase()->IsOpen()) return;
    CDaoDatabase* db = app->GetParamDatabase();
    CSysCsTabRecord record(db), line;
    line.Set(CBbExchange::kParamGroup, row, name, value);
    try {
        // Delete and insert share one transaction, committed after both, so a failed insert does
        // not cost the old value.
        CDaoTransaction transaction(db);
        record.Delete(CBbExchange::kParamGroup, row);
        record.Insert(line);
        transaction.Commit();
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONERROR);
    }
}

BOOL CBbExchangeDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_unitEdit.SetInputFormat("MDBSTRING", 40, -1);
    m_unitEdit.LimitText(40);
    if (m_nMode == kImport) {
        SetWindowText("载入报表");
        SetDlgItemText(IDOK, "&S.载入");
    } else {
        SetWindowText("导出报表");
        SetDlgItemText(IDOK, "&S.导出");
        // The name stored by the last export comes first; the year file's entity name is the
        // fallback.
        m_strUnit = ParamValue(CBbExchange::kUnitNameRow);
        if (m_strUnit.IsEmpty())
            if (CQxWinApp* app = GetTheApp()) m_strUnit = app->GetYearFileSession().GetEntityName();
        SetDlgItemText(vxres::IDC_EXCHANGE_UNIT, m_strUnit);
    }
    m_list.InitColumns();
    // An import starts with an empty tree, since no file has been opened to preview.
    if (m_nMode == kExport) FillExportTree();
    else m_tree.Fill(CBbCatalogArray());
    return TRUE;
}

void CBbExchangeDlg::FillExportTree() {
    CBbCatalogArray entries;
    try {
        // The order puts "2" before "2\5", which the tree needs: it passes over a child whose
        // parent has not been inserted.
        CBbCatalogEntry::LoadCatalog("Order by nNo,sSubNo", entries, m_pYear);
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONERROR);
    }
    // After a failed load the tree is still rebuilt, from the entries read so far.
    m_tree.Fill(entries);
}

void CBbExchangeDlg::RebuildPreview() {
    if (m_nMode != kImport) return;
    CBbCatalogArray preview;
    try {
        // Import builds its plan with the same call, so the preview follows the rules of the real
        // import. The plan itself is not kept here.
        CBbExchange::BuildPlan(m_list.m_rows, m_strUnit, m_pYear, &preview);
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONERROR);
    }
    m_tree.Fill(preview);
}

void CBbExchangeDlg::OnUnitChange() {
    CString text;
    GetDlgItemText(vxres::IDC_EXCHANGE_UNIT, text);
    // The dialog puts a name into m_strUnit before writing it to the edit, so its own writes stop
    // here and do not rebuild the preview.
    if (text == m_strUnit) return;
    m_strUnit = text;
    RebuildPreview();
}

CString CBbExchangeDlg::TempDatabasePath() const {
    // An empty path means that no temporary folder has been made; callers test for it.
    return m_strTempFolder.IsEmpty() ? CString() : m_strTempFolder + "/BbDataMDB." + CBbExchange::kExtension;
}

// The folder stays, and the next MakeTempDatabase uses it again; the destructor removes it.
void CBbExchangeDlg::RemoveTempDatabase() {
    if (m_exchange.IsOpen()) m_exchange.Close();
    const CString path = TempDatabasePath();
    if (!path.IsEmpty() && vx::FileExists(path) && !DeleteFile(path))
        AfxMessageBox(FormatString("删除临时数据库“%s”失败！", path.GetString()), MB_ICONERROR);
}

// Starts from a fresh file each time: the former database is removed, a new one is created with
// the year tables, and it is then reopened. A failure at one of these steps closes the database
// and is reported here, so callers need no message of their own.
BOOL CBbExchangeDlg::MakeTempDatabase() {
    RemoveTempDatabase();
    if (m_strTempFolder.IsEmpty()) m_strTempFolder = vx::MakePrivateTempFolder("vexlor-bbdata");
    const CString path = TempDatabasePath();
    CQxWinApp* app = GetTheApp();
    // The path is empty when the folder could not be made, and then nothing is created.
    BOOL made = !path.IsEmpty() && app && CreateDatabase(&m_exchange, path);
    if (made) {
        try {
            app->CreateYearTables(&m_exchange);
            made = ReopenDatabase(&m_exchange);
        } catch (const CDaoException&) {
            made = FALSE;
        }
    }
    if (!made) {
        if (m_exchange.IsOpen()) m_exchange.Close();
        AfxMessageBox(FormatString("建立临时数据库“%s”失败！", path.GetString()), MB_ICONERROR);
    }
    return made;
}

void CBbExchangeDlg::OnBrowse() {
    // The proposal is the file already chosen, then the one stored for this mode, then a name
    // built from the data drive and the unit. The mode doubles as the row number, so export and
    // import remember separate files.
    CString proposal = m_strFile;
    if (proposal.IsEmpty()) proposal = ParamValue(m_nMode);
    if (proposal.IsEmpty())
        proposal = FormatString("%s/%s报表数据.%s", GetDataDrive().GetString(), m_strUnit.GetString(),
                                CBbExchange::kExtension);
    const CString filter = FormatString("报表数据文件(*.%s)|*.%s||", CBbExchange::kExtension, CBbExchange::kExtension);
    CFileDialog dlg(m_nMode == kImport, CBbExchange::kExtension, proposal, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    filter, this);
    if (dlg.DoModal() != IDOK) return;
    m_strFile = dlg.GetPathName();
    SetDlgItemText(vxres::IDC_EXCHANGE_FILE, m_strFile);
    // An import opens the file at once to fill the list; an export only notes the name until the
    // dialog is confirmed.
    if (m_nMode == kImport) OpenFileForImport();
    StoreParam(m_nMode, "报表数据文件", m_strFile);
}

BOOL CBbExchangeDlg::OpenFileForImport() {
    CQxWinApp* app = GetTheApp();
    IAdminServices* services = app ? app->GetAdminServices() : nullptr;
    BOOL opened = FALSE;
    {
        // The block ends the wait window before the closing message appears.
        CQxWaitDlg wait;
        if (!MakeTempDatabase()) return FALSE;
        std::unique_ptr<IBackupSet> set = services ? services->CreateBackupSet(&m_exchange) : nullptr;
        // The set restores into m_exchange, so success also requires that database to be open
        // afterwards.
        opened = set && set->Restore(m_strFile, 3) && m_exchange.IsOpen();
        if (opened) {
            try {
                m_list.SetRows(CBbExchange::FileRows(&m_exchange, m_pYear));
                const CString unit = CBbExchange::FileUnitName(&m_exchange);
                if (!unit.IsEmpty()) {
                    // The unit name found in the file replaces the one typed, before the preview
                    // is planned with it.
                    m_strUnit = unit;
                    SetDlgItemText(vxres::IDC_EXCHANGE_UNIT, unit);
                }
            } catch (const CDaoException& e) {
                wait.Hide();
                AfxMessageBox(e.GetDescription(), MB_ICONERROR);
                opened = FALSE;
            }
        }
        if (!opened) {
            // A set that did not restore leaves nothing to import.
            RemoveTempDatabase();
            m_list.SetRows({});
        }
    }
    // Runs after a failure too, where the emptied list clears the former preview.
    RebuildPreview();
    if (opened)
        AfxMessageBox(FormatString("已成功打开报表数据文件：\n\t%s，\n请选择要载入的报表！", m_strFile.GetString()),
                      MB_ICONINFORMATION);
    return opened;
}

void CBbExchangeDlg::OnOK() {
    // Export and Import read the list's rows, so a cell still being edited is committed first; if
    // that is refused, the dialog waits.
    if (m_list.IsEditing() && !m_list.CommitCurrentEdit()) return;
    UpdateData(TRUE);
    if (m_strFile.IsEmpty()) {
        AfxMessageBox("未指定备份件！", MB_ICONERROR);
        return;
    }
    // Neither branch ends the dialog, so several exports or imports can follow one another.
    if (m_nMode == kExport) Export();
    else Import();
}

void CBbExchangeDlg::Export() {
    if (m_list.m_rows.empty()) {
        AfxMessageBox("未选择源报表！", MB_ICONERROR);
        return;
    }
    CQxWinApp* app = GetTheApp();
    IAdminServices* services = app ? app->GetAdminServices() : nullptr;
    CString failure;
    BOOL written = FALSE;
    std::vector<BbExchangeMiss> missed;
    {
        CQxWaitDlg wait;
        if (MakeTempDatabase()) {
            try {
                missed = CBbExchange::Export(m_list.m_rows, m_strUnit, m_pYear, &m_exchange);
                // A file without any of the listed tables is not written.
                if (missed.size() < m_list.m_rows.size()) {
                    // The backup is taken while m_exchange is still filled; the removal below
                    // comes after it.
                    std::unique_ptr<IBackupSet> set = services ? services->CreateBackupSet(&m_exchange) : nullptr;
                    written = set && set->Backup(m_strFile);
                }
            } catch (const CDaoException& e) {
                failure = e.GetDescription();
            }
            // Stands after the handler, so the temporary database also goes when the export threw.
            RemoveTempDatabase();
        }
    }
    // With five rows listed, none missed gives the plain success, two missed a warning that names
    // them, and five missed an error without a file.
    if (!failure.IsEmpty()) {
        AfxMessageBox(failure, MB_ICONERROR);
    } else if (missed.empty()) {
        // The list of misses is also empty when the temporary database could not be made, so
        // success is reported only if the file was written.
        if (written)
            AfxMessageBox(FormatString("已成功地将报表卸出到文件：\n\t%s！", m_strFile.GetString()),
                          MB_ICONINFORMATION);
    } else if (missed.size() == m_list.m_rows.size()) {
        AfxMessageBox("下列报表没有导出：" + CBbExchange::ListMisses(missed) +
                          FormatString("\n\n没有可导出的报表，未写出文件：\n\t%s！", m_strFile.GetString()),
                      MB_ICONERROR);
    } else if (written) {
        AfxMessageBox("下列报表没有导出：" + CBbExchange::ListMisses(missed) +
                          FormatString("\n\n其余报表已卸出到文件：\n\t%s！", m_strFile.GetString()),
                      MB_ICONWARNING);
    }
    // The name is stored whatever the outcome, and OnInitDialog proposes it next time.
    StoreParam(CBbExchange::kUnitNameRow, "上报表单位名称", m_strUnit);
    FillExportTree();
}

void CBbExchangeDlg::Import() {
    // The database is open only after OpenFileForImport has restored a file into it.
    if (!m_exchange.IsOpen()) {
        AfxMessageBox("未未打开指定备份件！", MB_ICONERROR);
        return;
    }
    std::vector<BbExchangePair> plan;
    std::vector<BbProtectedReport> asked;
    std::vector<BbExchangeMiss> passed;  // rows without a place, named with the others at the end
    try {
        plan = CBbExchange::BuildPlan(m_list.m_rows, m_strUnit, m_pYear, nullptr, &passed);
        asked = CBbExchange::ProtectedReports(plan, m_pYear);
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONERROR);
        return;
    }
    if (plan.empty()) {
        AfxMessageBox("没有可载入的报表！", MB_ICONERROR);
        return;
    }
    // Asked before anything is written; a refusal passes that report over.
    std::map<int, CString> granted;
    for (const BbProtectedReport& report : asked) {
        CBbPasswordDlg prompt(report.name, report.password, this);
        // A refused report gets no entry in the map, which is how CBbExchange::Import learns which
        // passwords were given.
        if (prompt.DoModal() == IDOK) granted[report.no] = report.password;
    }
    CString failure;
    int written = 0;
    std::vector<BbExchangeMiss> missed;
    {
        CQxWaitDlg wait;
        try {
            written = CBbExchange::Import(plan, granted, &m_exchange, m_pYear, &missed);
        } catch (const CDaoException& e) {
            failure = e.GetDescription();
        }
    }
    if (!failure.IsEmpty()) {
        AfxMessageBox(failure, MB_ICONERROR);
        return;
    }
    // The year file has changed, so the rows and the preview are worked out again. The temporary
    // database stays open for a further import from the same file.
    m_list.SetRows(CBbExchange::FileRows(&m_exchange, m_pYear));
    RebuildPreview();
    // Rows left out in planning come before those that failed in writing, so one message names
    // both.
    missed.insert(missed.begin(), passed.begin(), passed.end());
    if (missed.empty())
        AfxMessageBox("数据载入完毕！", MB_ICONINFORMATION);
    else if (written > 0)
        AfxMessageBox("下列报表没有载入：" + CBbExchange::ListMisses(missed) + "\n\n其余报表数据载入完毕！",
                      MB_ICONWARNING);
    else
        AfxMessageBox("下列报表没有载入：" + CBbExchange::ListMisses(missed), MB_ICONERROR);
}

void CBbExchangeDlg::OnCancel() {
    // An export has already removed its temporary database at the end of Export; an import has
    // kept it until now.
    if (m_nMode == kImport) RemoveTempDatabase();
    CQxDlg::OnCancel();
}
