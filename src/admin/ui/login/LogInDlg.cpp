#include "admin/ui/login/LogInDlg.h"

#include "platform/win/Prompts.h"

namespace {

// The text with one trailing "/" removed (the file system's root stays "/").
CString WithoutTrailingSlash(CString folder) {
    if (folder.GetLength() > 1 && folder.Right(1) == "/") folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

}  // namespace

CLogInDlg::CLogInDlg(const CString& operatorNo, const CString& filePath, const CString& rootFolder, CWnd* pParent)
    : CQxDlg(kTemplateId, pParent, 128) {
    m_bEnterMovesFocus = FALSE;
    CString root = rootFolder;
    CString upperPath = filePath, upperRoot = root;
    upperPath.MakeUpper();
    upperRoot.MakeUpper();
    if (!filePath.IsEmpty() && upperPath.Find(upperRoot) != 0) {
        const int slash = filePath.ReverseFind('/');
        root = slash > 0 ? filePath.Left(slash) : CString(slash == 0 ? "/" : "");
    }
    SetRootFolder(root);
    m_strOperatorNo = operatorNo;
    m_yearFile.SetFile(filePath, operatorNo);
}

CLogInDlg::~CLogInDlg() = default;

void CLogInDlg::SetRootFolder(const CString& folder) {
    m_strRootFolder = WithoutTrailingSlash(folder);
    m_yearFile.m_strRootFolder = m_strRootFolder;
}

INT_PTR CLogInDlg::DoModal() {
    const INT_PTR result =
        vx::win::GetPromptHook().RunModal(*this, [] { return static_cast<INT_PTR>(IDCANCEL); });
    m_yearFile.CloseDatabase();
    if (result == IDOK) m_strOperatorNo = m_yearFile.GetOperatorNo();
    return result;
}
