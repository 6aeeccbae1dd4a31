#pragma once
// CGzCopyMonthDlg: copies one month's employees and carried pay values to
// another month (template 912, caption "复制工资信息").
//
//  1. The source combo lists the months that have employees, the latest
//     selected; the target combo lists 01 to 12 with the month after the
//     latest selected (12 stays 12). A file without employees says
//     "无任何数据可复制！" and the dialog ends at once, cancelled.
//  2. 复制 (and Enter) replaces the target month by a copy of the source
//     through CopyMonth (GzValRecord.h): the target's deletion and the copy
//     run in one transaction with the operator's right 0607 checked inside
//     it, so a failure leaves the target month as it was. A target that
//     already has employees is copied over only after the user agrees.
//  3. The dialog stays open after each copy; 关闭 or the close box ends it.
//     Nothing of it is written to the operation log.

#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CGzCopyMonthDlg : public CQxDlg {
public:
    explicit CGzCopyMonthDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    // 复制 (invariant 2).
    void OnCopy();
    void OnClose();

    CComboBox m_sourceCombo;
    CComboBox m_targetCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter copies; OK never closes the dialog (invariant 3).
    BOOL CanCloseOK() override;

private:
    // The selected entry's text; empty without a selection.
    static CString Selected(CComboBox& combo);
    // Adds a month to the source combo in month order, unless it is there.
    void AddSourceMonth(const CString& month);

    CDaoDatabase* m_pDatabase;

    DECLARE_MESSAGE_MAP()
};
