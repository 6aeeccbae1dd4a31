#pragma once
// CChMethodDlg: the inventory's accounting and costing method (template 923):
// the options and choices of SysCsTab group 1, the four root accounts of group
// 100, and on saving the costed months of group 6 brought into line with the
// documents that have vouchers.
//
//  1. Per-month costing ("逐月") always takes the average price method; the
//     method combo is enabled only under per-transaction costing.
//  2. Only an operator with right 0708 saves; OK is disabled otherwise, and
//     refused again when it is sent.
//  3. Every check runs before anything is written; the three groups are
//     rewritten in one transaction, so a failure leaves all of them as they
//     were. The descriptor's parameters take the values after the commit.
//  4. A change to first in or last in is refused once the year has issue
//     lines costed otherwise (IssueCosting.h, invariant 5): checked inside the
//     save's transaction, told after it rolled back.

#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CChMethodDlg : public CQxDlg {
public:
    static constexpr int kLogModule = 7;
    static constexpr int kLogOperation = 7;

    explicit CChMethodDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }

    CDaoDatabase* m_pDatabase;
    int m_options[10] = {};
    int m_choices[4] = {};  // parameters 11..14
    CString m_roots[4];
    CQxEdit m_rootEdits[4];

    // The timing rule, also run on the close-up of the timing combo.
    void ApplyTiming();
    // Picks root account i from the general-ledger accounts.
    void PickRoot(int i);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnTimingCloseUp();
    void OnPick0();
    void OnPick1();
    void OnPick2();
    void OnPick3();
    DECLARE_MESSAGE_MAP()

private:
    BOOL Refuse(const CString& text, unsigned nField);
};
