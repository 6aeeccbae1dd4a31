#pragma once
// CAccountSetSearchDlg: searches one folder tree, or every drive, for account
// sets — folders that hold a year data file — lists them and, for the folder
// selected, its years (template 808). In open mode (the log-in dialog) the
// button 打开 closes the dialog with the chosen year file.
//
// The drives are the home folder and the mounted disk and network file
// systems (vx::ListDriveRoots). The search runs on the window's own thread and
// shows the folder it enters by sending itself the timer message.
//
//  1. A walk never follows a link to a folder and never enters a pseudo file
//     system or an optical medium mounted inside the tree; over every drive it
//     also keeps out of every other mount point and drive, each being searched
//     on its own, so nothing is walked twice.
//  2. A folder is listed once, after its first listed year file
//     (YearFileScan.h); its subfolders are searched all the same.
//  3. The search location may be typed with "\" (read as "/") or relative to
//     the current folder; the search shows it again afterwards.
//  4. The result is the chosen year file's real path (any letter case of the
//     extension), empty unless the dialog ended with OK.

#include <map>
#include <set>
#include <vector>

#include "platform/base/Drives.h"
#include "platform/win/ListBox.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CAccountSetSearchDlg : public CQxDlg {
public:
    // The timer that keeps the animation going.
    static constexpr UINT_PTR kTimer = 1;

    explicit CAccountSetSearchDlg(int nOpenMode, CWnd* pParent = nullptr);
    ~CAccountSetSearchDlg() override;

    CString GetResult() const { return m_strResult; }

    void OnSearch();
    void OnSelectFolder();
    void OnBrowse();
    void OnTimer(UINT_PTR nIDEvent) override;
    void FillYearList(const CString& folder);
    void SearchAllDrives();
    void SearchFolder(const CString& folder, CListBox& folders);
    void DrawAnimation();

    int m_nOpenMode;
    CString m_strResult;
    CListBox m_folderList;
    CListBox m_yearList;
    CString m_strLocation;  // exchanged with the location edit
    CQxEdit m_locationEdit;
    int m_nStep = 0;  // animation step
    int m_nTick = 0;  // timer ticks, modulo 100

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

    // The drives and the mount table (a test gives its own).
    virtual std::vector<CString> ListDrives() const;
    virtual std::vector<vx::MountEntry> ReadMounts() const;

private:
    // Shows the folder being searched.
    void ShowLocation(const CString& folder);
    void SelectOpenYearFile();

    std::map<CString, CString> m_years;  // the selected folder's years -> paths
    std::set<CString> m_skipped;         // folders a walk does not enter (invariant 1)

    DECLARE_MESSAGE_MAP()
};
