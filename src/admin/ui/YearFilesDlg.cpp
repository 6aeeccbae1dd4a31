/*
 * The dialog lists the year files of a folder, deletes one on the Delete key and creates a new one
 * on OK. m_files, filled by a folder scan, is the common state: it feeds the list box, decides
 * whether the typed year is free, gives the path to delete and supplies the source for a new file.
 * A changed folder empties the year, scans again and then sets the OK button. Creating a file
 * builds the tables, fills them from a source year or with default rows, and may go on to the
 * carry-forward.
 */
#include "admin/ui/YearFilesDlg.h"

#include <exception>
#include <optional>

#include "admin/YearEndCarry.h"
#include "admin/ui/AppAdminHost.h"
#include "admin/ui/YearFileScan.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "core/db/DbFiles.h"
#include "core/db/QxDbset.h"
#include "core/util/DateHelpers.h"
#include "core/util/LongArray.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "ui/QxFolderDlg.h"
#include "ui/QxWaitDlg.h"

namespace {

// The operation-log entry of a new year file (建新年度数据文件).
constexpr int kNewYearFileOperation = 5;
constexpr const char* kBadFolder = "账套文件夹名无效！";

}  // namespace

BEGIN_MESSAGE_MAP(CYearFilesDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_YEAR_BROWSE, OnBrowse)
    ON_EN_CHANGE(vxres::IDC_YEAR_FOLDER, OnChangeFolder)
    ON_EN_CHANGE(vxres::IDC_YEAR_YEAR, OnChangeYear)
END_MESSAGE_MAP()

CYearFilesDlg::CYearFilesDlg(CWnd* pParent) : CQxDlg((vxres::InstallAdminResources(), vxres::IDD_YEAR_FILES), pParent, 128) {
    if (CQxWinApp* app = GetTheApp()) m_strFolder = app->GetYearFileSession().GetFolder();
}

CYearFilesDlg::~CYearFilesDlg() = default;

void CYearFilesDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_YEAR_LIST, m_yearList);
    DDX_Control(pDX, vxres::IDC_YEAR_FOLDER, m_folderEdit);
    DDX_Control(pDX, vxres::IDC_YEAR_YEAR, m_yearEdit);
    DDX_Text(pDX, vxres::IDC_YEAR_FOLDER, m_strFolder);
    DDX_Text(pDX, vxres::IDC_YEAR_YEAR, m_strYear);
}

BOOL CYearFilesDlg::OnInitDialog() {
    // Filling the edits sends change notes, and the flag makes their handlers return at once while
    // the controls are not ready. The scan they would have started is run explicitly at the end.
    m_bFilling = true;
    CQxDlg::OnInitDialog();
    m_folderEdit.SetInputFormat("MDBSTRING", 260, -1);
    m_yearEdit.SetInputFormat("STRING DIGIT", 4, -1);
    m_bFilling = false;
    FillControls();
    OnChangeFolder();
    return TRUE;
}

void CYearFilesDlg::FillControls() {
    // Without the flag, writing the folder edit would call OnChangeFolder, which calls this method
    // again.
    m_bFilling = true;
    UpdateData(FALSE);
    m_bFilling = false;
}

void CYearFilesDlg::OnBrowse() {
    // Typed text is read first so that the folder dialog starts from it.
    UpdateData(TRUE);
    CQxFolderDlg dlg(m_strFolder, this);
    if (dlg.DoModal() != IDOK) return;
    m_strFolder = dlg.GetFolder();
    FillControls();
    OnChangeFolder();
}

void CYearFilesDlg::OnChangeFolder() {
    if (m_bFilling) return;
    UpdateData(TRUE);
    m_strYear.Empty();
    FillControls();
    FillYearList();
    // The button comes last because it depends on both the emptied year and the new m_files.
    OnChangeYear();
}

BOOL CYearFilesDlg::CanCreateYear() const {
    // The comparison is one of text, which for four digits gives the order of the numbers: "1989"
    // is refused and "1990" accepted.
    return m_strYear.GetLength() == 4 && m_strYear.Compare("1990") >= 0 && m_files.find(m_strYear) == m_files.end();
}

void CYearFilesDlg::OnChangeYear() {
    if (m_bFilling) return;
    UpdateData(TRUE);
    if (CWnd* button = GetDlgItem(IDOK)) button->EnableWindow(CanCreateYear());
}

void CYearFilesDlg::FillYearList() {
    m_yearList.ResetContent();
    CString folder;
    // The text is walked by whole characters, so a byte equal to a backslash inside a longer
    // character is not replaced. Unlike NormalizeFolder this creates no folder, since it runs on
    // every change while the user is still typing.
    for (int i = 0; i < m_strFolder.GetLength(); i += m_strFolder.CharLengthAt(i))
        folder += m_strFolder[i] == '\\' ? CString("/") : m_strFolder.Mid(i, m_strFolder.CharLengthAt(i));
    FindYearFiles(folder, YearDataExtension(), m_files);
    for (const auto& [year, path] : m_files) m_yearList.AddString(year);
}

BOOL CYearFilesDlg::NormalizeFolder(const CString& typed, CString& folder) {
    folder.Empty();
    // A typed "\data\years" becomes "/data/years/". Forbidden signs are looked for only among
    // one-byte characters, so the bytes of longer ones cannot be mistaken for them.
    for (int i = 0; i < typed.GetLength(); i += typed.CharLengthAt(i)) {
        const int n = typed.CharLengthAt(i);
        if (n == 1 && CString(":*?\"<>|").Find(typed[i]) >= 0) return FALSE;
        folder += n == 1 && typed[i] == '\\' ? CString("/") : typed.Mid(i, n);
    }
    // An empty or relative name ends here, and "/a//b" fails two lines on. The folder tree is
    // created last, so a refused name leaves no folders behind.
    if (folder.Left(1) != "/") return FALSE;
    if (folder.Right(1) != "/") folder += "/";
    if (folder.Find("//") >= 0) return FALSE;
    return vx::CreateFolderTree(folder) ? TRUE : FALSE;
}

int CYearFilesDlg::OnVKeyToItem(UINT nKey, CListBox* pListBox, UINT nIndex) {
    // Without a selected year the key does nothing here; in either case the base class then gets
    // it as well.
    if (nKey == VK_DELETE && pListBox == &m_yearList && m_yearList.GetCurSel() >= 0) DeleteSelectedYear();
    return CQxDlg::OnVKeyToItem(nKey, pListBox, nIndex);
}

void CYearFilesDlg::DeleteSelectedYear() {
    CString year;
    m_yearList.GetText(m_yearList.GetCurSel(), year);
    const auto found = m_files.find(year);
    if (found == m_files.end()) return;
    const CString path = found->second;
    // The login and the file in use are checked before the question, so the user is asked only
    // about a deletion that may go ahead.
    if (!IsAdministratorLoggedIn()) {
        AfxMessageBox("请选择系统管理操作员“101”，并输入其口令！", MB_OK | MB_ICONWARNING);
        return;
    }
    if (IsOpenYearFile(path)) {
        AfxMessageBox(FormatString("%s\n是正在使用的年度数据文件，不能删除！", path.GetString()),
                      MB_OK | MB_ICONWARNING);
        return;
    }
    if (AfxMessageBox(FormatString("%s\n真的要删除此年度数据文件吗？", path.GetString()),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // On failure both the map and the list box keep the year, as its file may still be there.
    if (!DaoDeleteDatabaseFile(path)) {
        AfxMessageBox(FormatString("删除年度数据文件：\n%s\n失败！", path.GetString()), MB_OK | MB_ICONERROR);
        return;
    }
    m_files.erase(found);
    const int index = m_yearList.FindStringExact(-1, year);
    if (index >= 0) m_yearList.DeleteString(static_cast<UINT>(index));
    // The deleted year is free again: if it is the one typed in the edit, OK becomes available
    // now.
    OnChangeYear();
}

BOOL CYearFilesDlg::CanCloseOK() {
    // The condition is tested again here and does not rest on the button's state.
    if (!CanCreateYear()) return FALSE;
    if (AfxMessageBox(FormatString("真的要在：\n%s\n位置下建立%s年的数据文件吗？", m_strFolder.GetString(),
                                   m_strYear.GetString()),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return FALSE;
    CString folder;
    if (!NormalizeFolder(m_strFolder, folder)) {
        AfxMessageBox(kBadFolder, MB_OK | MB_ICONERROR);
        GotoDlgCtrl(&m_folderEdit);
        return FALSE;
    }
    if (!CreateYearFile(folder)) {
        GotoDlgCtrl(&m_yearEdit);
        return FALSE;
    }
    // A copy is needed because OnChangeFolder below empties m_strYear, and the year is still
    // wanted to select its row.
    const CString year = m_strYear;
    m_strCreatedFolder = folder;
    m_strCreatedYear = year;
    m_strFolder = folder;
    FillControls();
    OnChangeFolder();
    const int index = m_yearList.FindStringExact(-1, year);
    if (index >= 0) m_yearList.SetCurSel(index);
    GotoDlgCtrl(&m_yearEdit);
    // FALSE keeps the dialog open after success too, ready for another year.
    return FALSE;
}

BOOL CYearFilesDlg::CreateYearFile(const CString& folder) {
    CQxWinApp* app = GetTheApp();
    if (!app) return FALSE;
    const CString ext = YearDataExtension();
    // The folder must end in "/", as NormalizeFolder leaves it.
    const CString path = folder + m_strYear + "." + ext;
    const CString createFailed = FormatString("创建年度文件“%s” 失败！", path.GetString());

    // The source: the largest listed year below the new one, else the smallest.
    CString sourceYear, sourcePath;
    // The map runs in ascending order. With 2001, 2003 and 2006 listed, a new 2004 takes 2001,
    // then 2003, and passes over 2006; a new 2000 keeps 2001, because no later entry lies below
    // it.
    for (const auto& [year, file] : m_files) {
        if (sourceYear.IsEmpty() || year.Compare(m_strYear) < 0) {
            sourceYear = year;
            sourcePath = file;
        }
    }

    // The wait dialog sits in an optional so that it can be taken away before a message box
    // appears.
    std::optional<CQxWaitDlg> wait(std::in_place);
    CDaoDatabase target, source;
    CString failure;
    // A file of that name that is no listed year file is never replaced.
    if (vx::FileExists(path) || vx::FolderExists(path) || !CreateDatabase(&target, path)) {
        // Nothing is deleted on this path, because the file or folder of that name may have been
        // there before.
        wait.reset();
        AfxMessageBox(createFailed, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    try {
        // The text is set before a step is tried and emptied only once the data is in place, so an
        // empty text afterwards means success, whether a step returned FALSE or threw.
        failure = createFailed;
        app->CreateYearTables(&target);
        if (sourcePath.IsEmpty()) {
            app->InsertDefaultRows(&target, TextToInt(m_strYear));
            failure.Empty();
        } else if (!OpenDatabase(&source, sourcePath)) {
            failure = FormatString("打开年度文件“%s” 失败！", sourcePath.GetString());
        } else {
            failure = FormatString("从年度文件“%s”拷贝信息失败！", sourcePath.GetString());
            if (CopyYearData(&source, &target, TextToInt(sourceYear))) failure.Empty();
        }
    } catch (const std::exception&) {
        // failure names the step that failed
    }
    if (!failure.IsEmpty()) {
        // Both databases are closed before the file is deleted. A half-filled file left behind
        // would make the next attempt at this year stop at the test for an existing file.
        if (source.IsOpen()) source.Close();
        if (target.IsOpen()) target.Close();
        DaoDeleteDatabaseFile(path);
        wait.reset();
        AfxMessageBox(failure, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    wait.reset();
    if (sourcePath.IsEmpty()) {
        target.Close();
        AfxMessageBox(FormatString("年度文件“%s” 创建成功！", path.GetString()), MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    target.Close();
    OpenDatabase(&target, path);
    // Only Yes starts the carry-forward; No and Cancel both leave the new file as it is.
    const int answer = AfxMessageBox(FormatString("年度文件“%s” 创建成功！\n\n要执行%s─→%s年数据结转吗？", path.GetString(),
                                                  sourceYear.GetString(), m_strYear.GetString()),
                                     MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES && target.IsOpen()) {
        // The result of the carry-forward affects only the message: the year file exists by now,
        // so the method returns TRUE even if the run fails. After an exception that left no error
        // text, the plain message is shown.
        bool done = true;
        CString error;
        {
            CQxWaitDlg carrying;
            try {
                done = CarryForward(&source, &target, error) != FALSE;
            } catch (const std::exception&) {
                done = false;
            }
        }
        if (done) AfxMessageBox("结转完毕！", MB_OK | MB_ICONINFORMATION);
        else AfxMessageBox(error.IsEmpty() ? CString("数据结转未能完成！") : "数据结转未能完成！\n" + error, MB_OK | MB_ICONERROR);
    }
    if (target.IsOpen()) target.Close();
    source.Close();
    return TRUE;
}

BOOL CYearFilesDlg::CarryForward(CDaoDatabase* pSource, CDaoDatabase* pTarget, CString& error) {
    // The host is a named local because the carry object works with its address and must not
    // outlive it.
    CAppAdminHost host;
    return CYearEndCarry(&host).CarryAll(pSource, pTarget, nullptr, error);
}

BOOL CYearFilesDlg::CopyYearData(CDaoDatabase* pSource, CDaoDatabase* pTarget, int nSourceYear) {
    CString texts[6];
    {
        QX_Dbset rs(0, 0, 7, pSource);
        // The trimmed columns have no names of their own, so they are bound as Expr1000 to
        // Expr1006 by position. The seventh, PY, is not kept, since the new file gets its own
        // year.
        for (int i = 0; i < 7; ++i) rs.m_TextName[i] = FormatString("Expr%d", 1000 + i);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
                "SELECT TRIM(NA),TRIM(KJ),TRIM(AN),TRIM(JT),TRIM(T1),TRIM(T13),TRIM(PY) FROM SYSTAB");
        // A source without a SYSTAB row gives FALSE, and the caller then deletes the new file.
        if (rs.IsEOF()) return FALSE;
        for (int i = 0; i < 6; ++i) texts[i] = rs.m_Text[i];
    }
    const int newYear = TextToInt(m_strYear);
    CDaoTransaction transaction(pTarget);
    // The column order differs from that of the query: PY and MM stand before JT, so texts[3]
    // follows the new year and the 0.
    pTarget->Execute(FormatString("INSERT INTO SYSTAB(NA,KJ,AN,PY,MM,JT,T1,T13) \t\tVALUES(%s,%s,%s,%d,0,%s,%s,%s)",
                                  SqlQuote(texts[0]).GetString(), SqlQuote(texts[1]).GetString(),
                                  SqlQuote(texts[2]).GetString(), newYear, SqlQuote(texts[3]).GetString(),
                                  SqlQuote(texts[4]).GetString(), SqlQuote(texts[5]).GetString()),
                     dbFailOnError);
    // The copy must come before the changes below, which work on the copied rows in the new file
    // and leave the source untouched.
    GetTheApp()->CopySystemTables(pSource, pTarget);
    if (TableExists(pTarget, "SysCsTab")) {
        // Every business-month date moves by the years between the files.
        const int years = newYear - nSourceYear;
        // Numbers and dates are collected first and the updates run after the record set's block
        // has ended, so no row is changed while the query is still being read.
        CLongArray rows;
        CStringArray dates;
        {
            QX_Dbset rs(1, 0, 1, pTarget);
            rs.m_LongName[0] = "CSN";
            // CSN is column 0 and keeps its name; the trimmed value is column 1, hence Expr1001.
            rs.m_TextName[0] = "Expr1001";
            rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select CSN,Trim(CsVal) From SysCsTab Where CS=4");
            for (; !rs.IsEOF(); rs.MoveNext()) {
                rows.Add(rs.m_Long[0]);
                dates.Add(rs.m_Text[0]);
            }
        }
        // From a 2001 source to a new 2004 the shift is 3, so "20011231" becomes "20041231". It is
        // negative when the source is the later year: a new 2000 made from 2001 shifts by -1.
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            const CString& date = dates[i];
            // An empty value, or one that is not eight digits, stays as it was copied.
            if (date.GetLength() != 8 || date.SpanIncluding("0123456789") != date) continue;
            // A real day of the new year: 29 February becomes the 28th.
            const CString moved = ShiftDateYears(date, years);
            pTarget->Execute(FormatString("Update SysCsTab Set CsVal=%s Where CS=4 And CSN=%d",
                                          SqlQuote(moved).GetString(), static_cast<int>(rows[i])),
                             dbFailOnError);
        }
        // Rows with these two CS values are dropped from the new file only.
        pTarget->Execute("Delete From SYSCSTAB Where CS=9000", dbFailOnError);
        pTarget->Execute("Delete From SYSCSTAB Where CS=6", dbFailOnError);
    }
    transaction.Commit();
    // The entry is written after the commit, so a copy that failed earlier leaves none.
    COperationLog(0, kNewYearFileOperation, "建立年数据文件：" + m_strYear);
    return TRUE;
}
