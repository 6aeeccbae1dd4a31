/*
 * Logs an operator in to a year data file and serves the buttons around the tree. Selecting a file
 * opens it briefly to list its operators; OK opens it again under the chosen operator, tests the
 * password and then the data version. Browse, search and new fill the tree's path array and call
 * Refill, whose selection change runs the operator listing, so the array and m_strOperatorNo have
 * to be set before Refill. The listing, OK and delete share m_yearFile, and each closes its
 * database again before returning.
 */
#include "admin/ui/login/LogInDlg.h"

#include <exception>

#include "admin/login/OperatorPassword.h"
#include "admin/ui/AccountSetSearchDlg.h"
#include "admin/ui/YearFileScan.h"
#include "admin/ui/YearFilesDlg.h"
#include "app/QxWinApp.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileSystem.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "ui/QxFolderDlg.h"

namespace {

constexpr const char* kAdministrator = "101";
constexpr const char* kNoOperator = "未选择操作员！";
constexpr const char* kChooseAdministrator = "请选择系统管理操作员“101”，并输入其口令！";

// The text with one trailing "/" removed (the file system's root stays "/").
CString WithoutTrailingSlash(CString folder) {
    if (folder.GetLength() > 1 && folder.Right(1) == "/") folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// TRUE when the path is the folder or lies below it (letters compared without regard to case).
bool IsInFolder(const CString& path, const CString& folder) {
    // The character after the folder's length must be a slash, so a common beginning is not
    // enough: "/data/ab" is not in "/data/a", since position 7 holds "b". The root "/" brings its
    // own slash. An empty folder contains nothing.
    if (folder.IsEmpty() || path.GetLength() < folder.GetLength()) return false;
    if (path.Left(folder.GetLength()).CompareNoCase(folder) != 0) return false;
    return path.GetLength() == folder.GetLength() || folder.Right(1) == "/" || path[folder.GetLength()] == '/';
}

// The text without blanks, tabs and line ends.
CString Cleaned(const CString& text) {
    CString result;
    for (int i = 0; i < text.GetLength(); ++i)
        if (CString(" \t\r\n").Find(text[i]) < 0) result += text[i];
    return result;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLogInDlg, CQxDlg)
    ON_NOTIFY(TVN_SELCHANGED, vxres::IDC_LOGIN_TREE, OnTreeSelChanged)
    ON_CBN_CLOSEUP(vxres::IDC_LOGIN_OPERATOR, OnOperatorCloseUp)
    ON_BN_CLICKED(vxres::IDC_LOGIN_BROWSE, OnBrowseRoot)
    ON_BN_CLICKED(vxres::IDC_LOGIN_SEARCH, OnSearch)
    ON_BN_CLICKED(vxres::IDC_LOGIN_NEW, OnNewYearFile)
END_MESSAGE_MAP()

CLogInDlg::CLogInDlg(const CString& operatorNo, const CString& filePath, const CString& rootFolder, CWnd* pParent)
    : CQxDlg((vxres::InstallAdminResources(), kTemplateId), pParent, 128) {
    m_bEnterMovesFocus = FALSE;
    CString root = rootFolder;
    CString upperPath = filePath, upperRoot = root;
    upperPath.MakeUpper();
    upperRoot.MakeUpper();
    // Compares upper-case copies, so letter case alone does not move the root. A new root is cut
    // from the file's path: "/data/y/2020.x" has its last slash at 7 and gives "/data/y"; a name
    // without a slash gives an empty root.
    if (!filePath.IsEmpty() && upperPath.Find(upperRoot) != 0) {
        const int slash = filePath.ReverseFind('/');
        root = slash > 0 ? filePath.Left(slash) : CString(slash == 0 ? "/" : "");
    }
    SetRootFolder(root);
    m_strOperatorNo = operatorNo;
    m_yearFile.SetFile(filePath, operatorNo);
}

CLogInDlg::~CLogInDlg() { WipePassword(); }

void CLogInDlg::WipePassword() {
    // Overwrites the characters first, because Empty alone need not clear the buffer. Only the
    // member changes; while the window is up, UpdateData(FALSE) must follow to clear the edit.
    for (int i = 0; i < m_strPassword.GetLength(); ++i) m_strPassword.SetAt(i, ' ');
    m_strPassword.Empty();
}

// Keeps the three copies of the root equal. The tree is not rebuilt here: handlers go on with
// SetPathToSelect, which reads the new root, and then Refill.
void CLogInDlg::SetRootFolder(const CString& folder) {
    m_strRootFolder = WithoutTrailingSlash(folder);
    m_yearFile.m_strRootFolder = m_strRootFolder;
    m_tree.m_strRootFolder = m_strRootFolder;
}

INT_PTR CLogInDlg::DoModal() {
    const INT_PTR result = CQxDlg::DoModal();
    m_yearFile.CloseDatabase();
    WipePassword();
    if (result == IDOK) m_strOperatorNo = m_yearFile.GetOperatorNo();
    return result;
}

void CLogInDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_LOGIN_PASSWORD, m_passwordEdit);
    DDX_Control(pDX, vxres::IDC_LOGIN_OPERATOR, m_operatorBox);
    DDX_Control(pDX, vxres::IDC_LOGIN_TREE, m_tree);
    DDX_Text(pDX, vxres::IDC_LOGIN_PASSWORD, m_strPassword);
}

BOOL CLogInDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_operatorBox.SetExtendedUI(TRUE);
    m_passwordEdit.SetInputFormat("STRING 0123456789abcdefghijklmnopqrstuvwxyz", 10, -1);
    m_strPassword.Empty();
    m_tree.InitTree();
    // The path array must be filled before Refill, which selects the item it names; that selection
    // may preselect an operator, on which the return value depends.
    SetPathToSelect(m_yearFile.GetFilePath());
    m_tree.Refill();
    UpdateData(FALSE);
    // An operator chosen for the offered year file put the focus in the password
    // edit: it stays there; otherwise the framework's first control takes it.
    return m_operatorBox.GetCurSel() >= 0 ? FALSE : TRUE;
}

// Turns a file path into item texts, checking each level on the disk. With root "/data", an
// existing year file "/data/shop/2020.x" yields "/data", "shop" and "2020 年". The walk stops at
// the first part that is missing or is another kind of file, leaving the deepest folder found. A
// path outside the root leaves the array empty.
void CLogInDlg::SetPathToSelect(const CString& filePath) {
    CStringArray& texts = m_tree.m_path;
    texts.RemoveAll();
    CString path, root;
    for (int i = 0; i < filePath.GetLength(); i += filePath.CharLengthAt(i))
        path += filePath[i] == '\\' ? CString("/") : filePath.Mid(i, filePath.CharLengthAt(i));
    for (int i = 0; i < m_strRootFolder.GetLength(); i += m_strRootFolder.CharLengthAt(i))
        root += m_strRootFolder[i] == '\\' ? CString("/") : m_strRootFolder.Mid(i, m_strRootFolder.CharLengthAt(i));
    if (!IsInFolder(path, root)) return;
    texts.Add(m_strRootFolder);
    CString rest = path.Mid(root.GetLength());
    if (rest.Left(1) == "/") rest = rest.Mid(1);
    CString walked = root;
    const CString ext = YearDataExtension();
    while (!rest.IsEmpty()) {
        const int slash = rest.Find('/');
        const CString field = slash < 0 ? rest : rest.Left(slash);
        rest = slash < 0 ? CString() : rest.Mid(slash + 1);
        if (field.IsEmpty()) continue;
        walked = JoinFolderPath(walked, field);
        if (vx::FolderExists(walked)) {
            texts.Add(field);
        } else if (vx::FileExists(walked) && CBookDirTree::IsYearFileName(field, ext)) {
            texts.Add(CBookDirTree::YearLabel(field.Left(4)));
            break;
        } else {
            break;
        }
    }
}

void CLogInDlg::OnTreeSelChanged(NMHDR*, LRESULT* pResult) {
    if (pResult) *pResult = 0;
    if (!m_operatorBox.GetSafeHwnd()) return;
    m_operatorBox.ResetContent();
    CString path;
    if (!m_tree.GetSelectedFilePath(path)) return;
    WipePassword();
    UpdateData(FALSE);
    COperatorRecordArray operators;
    try {
        if (m_yearFile.Open(path, kAdministrator, FALSE, YearDataExtension()))
            LoadOperatorList(operators, m_yearFile.GetDatabase(), TRUE);
    } catch (const std::exception&) {
        operators.RemoveAll();  // a damaged file offers no operator
    }
    // Stands after the try block so that the database is closed after an exception too; the list
    // is filled from the rows already loaded.
    m_yearFile.CloseDatabase();
    for (INT_PTR i = 0; i < operators.GetSize(); ++i)
        m_operatorBox.AddString(
            FormatString("%s %s", operators[i].m_strNumber.GetString(), operators[i].m_strName.GetString()));
    // SelectString matches the beginning of an entry, so the blank after the number keeps "10"
    // from selecting "101 ...". Without a match the second entry, index 1, is taken; a list with a
    // single entry is then left unselected.
    int selected = m_strOperatorNo.IsEmpty() ? CB_ERR : m_operatorBox.SelectString(-1, m_strOperatorNo + " ");
    if (selected < 0 && m_operatorBox.GetCount() > 1) selected = m_operatorBox.SetCurSel(1);
    if (selected >= 0) GotoDlgCtrl(&m_passwordEdit);
}

CString CLogInDlg::ChosenOperator() const {
    const int index = m_operatorBox.GetCurSel();
    if (index < 0) return CString();
    CString text;
    m_operatorBox.GetLBText(index, text);
    const int blank = text.Find(' ');
    return blank < 0 ? text : text.Left(blank);
}

void CLogInDlg::OnOperatorCloseUp() {
    GotoDlgCtrl(&m_passwordEdit);
    const CString chosen = ChosenOperator();
    if (chosen.IsEmpty() || chosen != m_strOperatorNo) {
        WipePassword();
        UpdateData(FALSE);
    }
}

// A file and an operator must be chosen before the file is opened, and the password is tested
// before the version. m_strPassword is read without an UpdateData(TRUE), so the edit must have
// been exchanged before the call.
BOOL CLogInDlg::CanCloseOK() {
    m_yearFile.m_strRootFolder = m_strRootFolder;
    CString path;
    if (!m_tree.GetSelectedFilePath(path)) {
        AfxMessageBox("不是有效的年度数据文件！", MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(&m_tree);
        return FALSE;
    }
    const CString chosen = ChosenOperator();
    if (chosen.IsEmpty()) {
        AfxMessageBox(kNoOperator, MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(&m_operatorBox);
        return FALSE;
    }
    m_strOperatorNo = chosen;
    if (!m_yearFile.Open(path, chosen, TRUE, YearDataExtension())) {
        m_yearFile.CloseDatabase();
        GotoDlgCtrl(&m_tree);
        return FALSE;
    }
    // The open reported a missing operator and fell back to another one: that one is not the choice.
    if (m_yearFile.GetOperatorNo() != chosen) {
        m_yearFile.CloseDatabase();
        GotoDlgCtrl(&m_operatorBox);
        return FALSE;
    }
    SetCurrentDirectory(m_yearFile.GetFolder());
    COperatorRecord opened;
    LoadOperator(chosen, opened, m_yearFile.GetDatabase());
    // The name and the stored password text in this file must both equal those of the previous
    // operator, whose number is only tested for not being empty. Anything typed in the password
    // box switches the shortcut off and is checked.
    const bool sameOperator = !m_previous.m_strNumber.IsEmpty() && opened.m_strName == m_previous.m_strName &&
                              opened.m_strPassword == m_previous.m_strPassword && m_strPassword.IsEmpty();
    if (!sameOperator && !CheckOperatorPassword(opened.m_strPassword, m_strPassword)) {
        m_yearFile.CloseDatabase();
        AfxMessageBox("操作员口令不正确！", MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(&m_passwordEdit);
        return FALSE;
    }
    return CheckDataVersion();
}

// Expects the database open from CanCloseOK and closes it once the rows are read, before any
// message waits for the user. Without the first row all three numbers stay -1, which is below an
// own version of 0 or more and leads to the upgrade question with an empty product name.
BOOL CLogInDlg::CheckDataVersion() {
    int format = -1, version = -1, build = -1;
    CString product;
    {
        // The block ends the life of the table object, built on this database, before
        // CloseDatabase below.
        CSysCsTabRecord table(m_yearFile.GetDatabase());
        CSysCsTabRecord row;
        if (table.Select(9133, 1, row) == 1) {
            format = TextToInt(Cleaned(row.CsNa));
            version = TextToInt(Cleaned(row.CsVal.Left(4)));
            build = TextToInt(Cleaned(row.CsVal.Mid(4)));
            CSysCsTabRecord productRow;
            if (table.Select(9133, 2, productRow) == 1) product = productRow.CsVal;
        }
    }
    m_yearFile.CloseDatabase();
    CQxWinApp* app = GetTheApp();
    const int ownVersion = app ? app->GetDataVersion() : 0;
    const int ownBuild = app ? app->GetBuildNumber() : 0;
    // The build counts only when the versions are equal. With own numbers 12 and 340, a file of 12
    // and 345 is refused, while 11 and 999 goes on to the question below.
    if (version > ownVersion || (version == ownVersion && build > ownBuild)) {
        AfxMessageBox(FormatString("这是高版本软件“%s”创建的数据文件,不能打开！", product.GetString()),
                      MB_OK | MB_ICONERROR);
        GotoDlgCtrl(&m_tree);
        return FALSE;
    }
    if (version < ownVersion || (version == ownVersion && build < ownBuild)) {
        if (AfxMessageBox(FormatString("这是低版本软件“%s”创建的数据文件，要升级数据吗？", product.GetString()),
                          MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) {
            GotoDlgCtrl(&m_tree);
            return FALSE;
        }
    }
    if (format != 0 && format != -1)
        AfxMessageBox(FormatString("此文件中的数据原来是%s数据库格式的，", "SQL Server") +
                          "用此版软件打开后，需要手工修改部份公式，方可正常使用！",
                      MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CLogInDlg::OnBrowseRoot() {
    CQxFolderDlg dlg(m_strRootFolder, this);
    if (dlg.DoModal() != IDOK) return;
    const CString folder = WithoutTrailingSlash(dlg.GetFolder());
    if (folder.CompareNoCase(m_strRootFolder) == 0) return;
    CString remembered;
    // Read before the root changes, since SetPathToSelect rewrites the path array. A file outside
    // the new root is not selected again.
    if (!m_tree.GetSelectedFilePath(remembered)) remembered.Empty();
    SetRootFolder(folder);
    SetPathToSelect(remembered);
    UpdateData(FALSE);
    m_tree.Refill();
    m_tree.SetFocus();
}

void CLogInDlg::OnNewYearFile() {
    CYearFilesDlg dlg(nullptr);
    CString path;
    if (m_tree.GetSelectedFilePath(path)) {
        const int slash = path.ReverseFind('/');
        dlg.m_strFolder = slash > 0 ? path.Left(slash) : CString("/");
    }
    dlg.DoModal();
    // The created folder decides, whatever DoModal returned and whichever button ended the dialog.
    if (!dlg.m_strCreatedFolder.IsEmpty()) SelectFolderAndYear(dlg.m_strCreatedFolder, dlg.m_strCreatedYear);
}

void CLogInDlg::OnSearch() {
    CAccountSetSearchDlg dlg(1, nullptr);
    if (dlg.DoModal() != IDOK) return;
    const CString chosen = dlg.GetResult();
    const int slash = chosen.ReverseFind('/');
    const CString name = chosen.Mid(slash + 1);
    if (slash < 0 || name.GetLength() < 4) return;
    // The folder of the chosen file, so that the file itself is selected.
    SelectFolderAndYear(slash > 0 ? chosen.Left(slash) : CString("/"), name.Left(4));
}

// Keeps the present root when the target lies in it, so the rest of the tree stays in view;
// otherwise the target becomes the root. The operator is set before Refill, because the listing it
// sets off looks for m_strOperatorNo.
void CLogInDlg::SelectFolderAndYear(const CString& folder, const CString& year) {
    const CString target = WithoutTrailingSlash(folder);
    if (!IsInFolder(target, m_strRootFolder)) SetRootFolder(target);
    SetPathToSelect(CBookDirTree::RealYearFilePath(target, year));
    m_strOperatorNo = kAdministrator;
    UpdateData(FALSE);
    m_tree.Refill();
}

// Checks the choices and that the file is not in use before opening it, and opens it only to load
// the administrator's record. UpdateData(TRUE) fetches the typed password first.
void CLogInDlg::DeleteYearFile() {
    UpdateData(TRUE);
    CString path;
    if (!m_tree.GetSelectedFilePath(path)) {
        AfxMessageBox("未选择年度数据文件！", MB_OK | MB_ICONERROR);
        GotoDlgCtrl(&m_tree);
        return;
    }
    const CString chosen = ChosenOperator();
    if (chosen.IsEmpty()) {
        AfxMessageBox(kNoOperator, MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(&m_operatorBox);
        return;
    }
    // Only the administrator, and only while it is logged in to the program.
    if (chosen != kAdministrator || !IsAdministratorLoggedIn()) {
        AfxMessageBox(kChooseAdministrator, MB_OK | MB_ICONERROR);
        GotoDlgCtrl(&m_operatorBox);
        return;
    }
    if (IsOpenYearFile(path)) {
        AfxMessageBox(FormatString("%s\n是正在使用的年度数据文件，不能删除！", path.GetString()),
                      MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(&m_tree);
        return;
    }
    if (!m_yearFile.Open(path, kAdministrator, TRUE, YearDataExtension())) {
        m_yearFile.CloseDatabase();
        GotoDlgCtrl(&m_tree);
        return;
    }
    COperatorRecord administrator;
    // Open can fall back to another operator, so the number is compared before the record is
    // loaded. The record outlives the database, which is closed well before the deletion.
    const BOOL found = m_yearFile.GetOperatorNo() == kAdministrator &&
                       LoadOperator(kAdministrator, administrator, m_yearFile.GetDatabase());
    m_yearFile.CloseDatabase();
    if (!found) {
        AfxMessageBox("该年度文件中无操作员列表！", MB_OK | MB_ICONERROR);
        GotoDlgCtrl(&m_operatorBox);
        return;
    }
    if (!CheckOperatorPassword(administrator.m_strPassword, m_strPassword)) {
        AfxMessageBox("系统操作员口令有误，请重输！", MB_OK | MB_ICONERROR);
        GotoDlgCtrl(&m_passwordEdit);
        return;
    }
    if (AfxMessageBox(FormatString("真的要删除下列数据文件吗？\n\t%s", path.GetString()), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    if (!DaoDeleteDatabaseFile(path)) {
        AfxMessageBox("删除数据文件失败，可能是别人正在使用该数据文件！", MB_OK | MB_ICONERROR);
        return;
    }
    AfxMessageBox(FormatString("下列数据文件已被删除！\n\t%s", path.GetString()), MB_OK | MB_ICONINFORMATION);
    // GetSelectedFilePath left the deleted year as the last element. Without it "/data", "shop",
    // "2020 年" becomes "/data", "shop", and Refill selects that folder if it is still shown.
    if (m_tree.m_path.GetSize() > 0) m_tree.m_path.RemoveAt(m_tree.m_path.GetSize() - 1);
    m_tree.Refill();
}
