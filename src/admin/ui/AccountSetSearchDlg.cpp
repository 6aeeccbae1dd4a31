/*
 * Walks folder trees for folders that hold year data files, lists them, and turns a chosen folder
 * and year into a file path. A search reads the typed location, disables the buttons, walks either
 * that tree or the drives one after another, then selects the open year file if it was found.
 * SearchFolder recurses on the window's own thread and reads m_skipped, so whoever starts a walk
 * must fill that set first. m_years belongs to the folder last put into the year list, and closing
 * with OK looks the chosen year up in it.
 */
#include "admin/ui/AccountSetSearchDlg.h"

#include "admin/ui/YearFileScan.h"
#include "app/OperationLog.h"
#include "app/QxWinApp.h"
#include "core/util/TextHelpers.h"
#include "platform/base/FileFind.h"
#include "platform/base/FileSystem.h"
#include "platform/win/Bitmap.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/AdminResources.h"
#include "ui/QxFolderDlg.h"

namespace {

// The operation-log entry of a search that found the open account set.
constexpr int kSearchOperation = 4;
constexpr int kAnimationSize = 47;

// The index of the item that equals the text (letter case counts), LB_ERR when none.
int FindExact(const CListBox& list, const CString& text) {
    // The items are compared here because the list box's own exact search ignores letter case,
    // while two folders may differ in case alone.
    for (int i = 0; i < list.GetCount(); ++i) {
        CString item;
        list.GetText(i, item);
        if (item == text) return i;
    }
    return LB_ERR;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAccountSetSearchDlg, CQxDlg)
    ON_LBN_SELCHANGE(vxres::IDC_SEARCH_FOLDERS, OnSelectFolder)
    ON_BN_CLICKED(vxres::IDC_SEARCH_START, OnSearch)
    ON_BN_CLICKED(vxres::IDC_SEARCH_BROWSE, OnBrowse)
    ON_BN_CLICKED(vxres::IDC_SEARCH_OPEN, OnOK)
END_MESSAGE_MAP()

CAccountSetSearchDlg::CAccountSetSearchDlg(int nOpenMode, CWnd* pParent)
    : CQxDlg((vxres::InstallAdminResources(), vxres::IDD_ACCOUNT_SET_SEARCH), pParent, 128), m_nOpenMode(nOpenMode) {}

CAccountSetSearchDlg::~CAccountSetSearchDlg() = default;

std::vector<CString> CAccountSetSearchDlg::ListDrives() const { return vx::ListDriveRoots(); }

std::vector<vx::MountEntry> CAccountSetSearchDlg::ReadMounts() const { return vx::ReadMountTable(); }

void CAccountSetSearchDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_SEARCH_FOLDERS, m_folderList);
    DDX_Control(pDX, vxres::IDC_SEARCH_YEARS, m_yearList);
    DDX_Control(pDX, vxres::IDC_SEARCH_LOCATION, m_locationEdit);
    DDX_Text(pDX, vxres::IDC_SEARCH_LOCATION, m_strLocation);
}

BOOL CAccountSetSearchDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_locationEdit.SetInputFormat("STRING NOT *?\"><|", 260, -1);
    GetDlgItem(vxres::IDC_SEARCH_OPEN)->EnableWindow(m_nOpenMode != 0);
    UpdateData(FALSE);
    return TRUE;
}

void CAccountSetSearchDlg::ShowLocation(const CString& folder) {
    m_strLocation = folder;
    // Sent, not posted: OnTimer runs before this call returns, so the edit shows the folder and is
    // repainted although the walk dispatches no messages of its own.
    SendMessage(WM_TIMER, kTimer);
}

void CAccountSetSearchDlg::OnSearch() {
    UpdateData(TRUE);
    // The typed text is kept apart because the walk overwrites m_strLocation with the folders it
    // enters.
    const CString kept = m_strLocation;
    GetDlgItem(vxres::IDC_SEARCH_START)->EnableWindow(FALSE);
    SetTimer(kTimer, 5000);
    m_locationEdit.SetReadOnly(TRUE);
    GetDlgItem(vxres::IDC_SEARCH_OPEN)->EnableWindow(FALSE);
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    m_folderList.ResetContent();
    m_yearList.ResetContent();
    m_years.clear();

    // The controls come back whatever the search met.
    struct Restore {
        CAccountSetSearchDlg* dlg;
        CString location;
        ~Restore() {
            dlg->m_strLocation = location;
            dlg->UpdateData(FALSE);
            dlg->GetDlgItem(vxres::IDC_SEARCH_START)->EnableWindow(TRUE);
            dlg->GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
            dlg->GetDlgItem(vxres::IDC_SEARCH_OPEN)->EnableWindow(TRUE);
            dlg->m_locationEdit.SetReadOnly(FALSE);
            dlg->KillTimer(kTimer);
        }
    } restore{this, kept};

    if (!kept.IsEmpty()) {
        CString folder;
        // The loop steps by whole characters, so a byte inside a longer character is never taken
        // for a backslash. "a\b" becomes "a/b".
        for (int i = 0; i < kept.GetLength(); i += kept.CharLengthAt(i))
            folder += kept[i] == '\\' ? CString("/") : kept.Mid(i, kept.CharLengthAt(i));
        m_skipped.clear();
        for (const vx::MountEntry& mount : ReadMounts())
            if (mount.kind == vx::MountKind::Pseudo || mount.kind == vx::MountKind::Optical) m_skipped.insert(mount.path);
        SearchFolder(TrimTrailingSlashes(vx::AbsolutePath(folder)), m_folderList);
    } else {
        SearchAllDrives();
    }
    SelectOpenYearFile();
}

void CAccountSetSearchDlg::SelectOpenYearFile() {
    CQxWinApp* app = GetTheApp();
    if (!app || !app->GetYearFileSession().IsOpen()) return;
    CYearFileSession& file = app->GetYearFileSession();
    const int folderIndex = FindExact(m_folderList, file.GetFolder());
    if (folderIndex < 0) return;
    m_folderList.SetCurSel(folderIndex);
    // The year list must be filled for this folder before the year can be looked up in it. If
    // either lookup fails, the method returns without a log entry.
    FillYearList(file.GetFolder());
    const int yearIndex = FindExact(m_yearList, FormatString("%d", file.GetYear()));
    if (yearIndex < 0) return;
    m_yearList.SetCurSel(yearIndex);
    COperationLog(0, kSearchOperation, "搜索账套");
}

void CAccountSetSearchDlg::SearchAllDrives() {
    const std::vector<CString> drives = ListDrives();
    m_skipped.clear();
    // The set also receives the drive about to be walked. That does not block it, since
    // SearchFolder tests the subfolders it meets against the set, not the folder it is called
    // with.
    for (const vx::MountEntry& mount : ReadMounts()) m_skipped.insert(mount.path);
    m_skipped.insert(drives.begin(), drives.end());
    for (const CString& drive : drives) {
        ShowLocation(drive);
        if (GetFileAttributes(drive) != INVALID_FILE_ATTRIBUTES) SearchFolder(drive, m_folderList);
    }
}

void CAccountSetSearchDlg::SearchFolder(const CString& folder, CListBox& folders) {
    const CString base = TrimTrailingSlashes(folder);
    const CString extension = YearDataExtension();
    bool matched = false;
    CFileFind found;
    BOOL more = found.FindFile(JoinFolderPath(base, "*"));
    while (more) {
        // FindNextFile has to run before the first entry can be read, and its answer tells whether
        // another one follows. The entry just fetched is therefore handled even when more turns
        // FALSE.
        more = found.FindNextFile();
        if (found.IsDots()) continue;
        if (found.IsDirectory()) {
            const CString sub = found.GetFilePath();
            if (found.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT) || m_skipped.count(sub)) continue;
            ShowLocation(sub);
            SearchFolder(sub, folders);
            continue;
        }
        CString year;
        // Once one file has matched, the remaining files are not tested, but the loop runs on to
        // reach the subfolders.
        if (!matched && IsListedYearFile(found, extension, year)) {
            matched = true;
            if (FindExact(folders, base) < 0) folders.AddString(base);
        }
    }
}

void CAccountSetSearchDlg::OnSelectFolder() {
    const int index = m_folderList.GetCurSel();
    if (index < 0) return;
    CString folder;
    m_folderList.GetText(index, folder);
    m_strLocation = folder;
    UpdateData(FALSE);
    FillYearList(folder);
}

void CAccountSetSearchDlg::FillYearList(const CString& folder) {
    m_yearList.ResetContent();
    FindYearFiles(folder, YearDataExtension(), m_years);
    for (const auto& [year, path] : m_years) m_yearList.AddString(year);
    // The map hands the years over in ascending text order, so the last item is the latest: of
    // 2022, 2023 and 2024, 2024 is selected.
    if (m_yearList.GetCount() > 0) m_yearList.SetCurSel(m_yearList.GetCount() - 1);
}

BOOL CAccountSetSearchDlg::CanCloseOK() {
    // Emptied first, so that a refused attempt leaves no path from an earlier one. Mode 0, a
    // missing selection or a year absent from m_years refuses the close.
    m_strResult.Empty();
    const int folderIndex = m_folderList.GetCurSel();
    const int yearIndex = m_yearList.GetCurSel();
    if (!m_nOpenMode || folderIndex < 0 || yearIndex < 0) return FALSE;
    CString year;
    m_yearList.GetText(yearIndex, year);
    const auto found = m_years.find(year);
    if (found == m_years.end()) return FALSE;
    m_strResult = found->second;
    return TRUE;
}

void CAccountSetSearchDlg::OnBrowse() {
    UpdateData(TRUE);
    CQxFolderDlg dlg(m_strLocation, this);
    if (dlg.DoModal() != IDOK) return;
    m_strLocation = dlg.GetFolder();
    UpdateData(FALSE);
}

void CAccountSetSearchDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimer) {
        CQxDlg::OnTimer(nIDEvent);
        return;
    }
    if (m_nTick % 5 == 0) DrawAnimation();
    // 100 is a multiple of 5, so the animation keeps its spacing of five ticks across the wrap
    // from 99 to 0.
    m_nTick = (m_nTick + 1) % 100;
    UpdateData(FALSE);
    UpdateWindow();
}

void CAccountSetSearchDlg::DrawAnimation() {
    CRect place;
    m_yearList.GetWindowRect(&place);
    ScreenToClient(&place);
    CBitmap picture;
    if (picture.LoadBitmap(vxres::IDB_SEARCH_STEP1 + static_cast<UINT>(m_nStep % 3))) {
        CDC* dc = GetDC();
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(&picture);
        dc->BitBlt(place.left, place.bottom + 3, kAnimationSize, kAnimationSize, &memory, 0, 0, SRCCOPY);
        // The old bitmap goes back before the memory DC and the picture are destroyed, because a
        // bitmap still selected into a DC cannot be deleted.
        memory.SelectObject(old);
        ReleaseDC(dc);
    }
    ++m_nStep;
}
