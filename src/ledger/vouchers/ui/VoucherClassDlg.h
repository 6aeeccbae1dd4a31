#pragma once
// CVoucherClassDlg: the voucher classes of a year file (template 875): the
// list of classes (control 1009) with 新增, 修改, 删除 and 关闭. Classes are
// added only while the file has no vouchers, deleted only while no voucher
// uses them, and share one code length (VoucherClassRules.h); every change is
// written at once and the list is read again after it.
//
//  1. A file with vouchers and no classes can never get any: opening it says
//     "本年度已有记账凭证，不能再设置凭证类别!" and the dialog ends at once.
//  2. Buttons after every change of the list or its selection: 修改 with
//     exactly one row selected, 删除 with at least one; both disabled without rows.
//  3. Changes are written to the operation log under ledger operation 2
//     (凭证分类设置).

#include "ledger/vouchers/ui/VoucherClassListCtrl.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CVoucherClassDlg : public CQxDlg {
public:
    // The ledger operation of the log entries of the class dialogs.
    static constexpr int kLogModule = 1;
    static constexpr int kLogOperation = 2;

    explicit CVoucherClassDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    // Enables 修改 and 删除 (rule 2).
    void UpdateButtons();

    CVoucherClassListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnNewClass();
    void OnModifyClass();
    void OnDeleteClass();
    void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CDaoDatabase* m_pDatabase;
};
