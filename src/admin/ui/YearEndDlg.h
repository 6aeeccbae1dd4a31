#pragma once
// CYearEndDlg: the year-end carry-forward into the open year file (template
// 809 "年末转账"). It finds the source — the nearest earlier year file of the
// ten years before, in the same folder — or cancels itself at once with
// "无最近十年内的年度数据文件，无法结转!"; it lists the modules' data groups
// with whether each already holds rows, and 结转 (OK, or the list's 结转)
// carries the selected groups, each by its own module, under the wait dialog
// with a running progress bar. The finding, the images and the run are
// CYearEndCarry's (admin/YearEndCarry.h); the dialog shows them.
//
//  1. The source database is opened when the dialog opens and stays open
//     until it closes.
//  2. A run that ends normally refreshes the images, logs "转账：" + source
//     year + "到" + current year and says "结转完毕！"; a module's own
//     refusals are its messages and the run goes on. An engine error ends the
//     run with every group of it undone: the dialog is restored (images,
//     status, progress bar, 结转 enabled) and the error is shown instead.
//  3. The dialog stays open after every run; only 关闭 closes it.
//  4. It is the status window of the modules (static 1092): their progress
//     texts show there, and each of their timer messages steps the bar.

#include "admin/YearEndCarry.h"
#include "admin/ui/AppAdminHost.h"
#include "admin/ui/CarryItemList.h"
#include "core/db/DbFiles.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/ProgressCtrl.h"
#include "ui/QxEditDlg.h"

class CYearFileSession;

class CYearEndDlg : public CQxEditDlg, public CCopyStatusSink {
public:
    // The timer that steps the progress bar while a run goes on.
    static constexpr UINT_PTR kProgressTimer = 1;

    explicit CYearEndDlg(CYearFileSession* pYearFile, CWnd* pParent = nullptr);
    ~CYearEndDlg() override;

    CYearFileSession* GetYearFile() const { return m_pYearFile; }
    const CYearEndCarry& GetCarry() const { return m_carry; }

    // Lists the groups afresh with their images in the open year file.
    void FillGroupList();
    void OnTimer(UINT_PTR nIDEvent) override;

    // The modules' status window (invariant 4).
    bool HasParent() const override { return true; }
    void SendParentTimer() override;
    void SetText(const CString& text) override;

    // Fields, in the order of the dialog's data model.
    CDaoDatabase m_source;
    CCarryItemList m_list;
    CProgressCtrl m_progress;
    CString m_strEntity;
    CString m_strYear;
    CString m_strSourceYear;
    CString m_strStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // 结转: carries the selected groups and keeps the dialog open.
    BOOL CanCloseOK() override;

private:
    // Shows the progress bar running in the arrow's place (TRUE), or the arrow again (FALSE).
    void ShowRunning(BOOL bRunning);

    CYearFileSession* m_pYearFile;
    CAppAdminHost m_host;
    CYearEndCarry m_carry;
};
