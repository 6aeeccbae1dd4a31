#pragma once
// CLedgerSearchDlg: the conditions of the ledger record search (template 871
// "模糊账页条件"), asked every time a search document opens. The rules of
// the conditions, their checks and statements are CLedgerSearchConditions'
// (LedgerSearchConditions.h); this class shows them and asks for them.
//
//  1. The fields start from the search document's nine remembered texts; the
//     year (1005) is shown, never typed.
//  2. 打开 (1188, the OK button) is enabled while at least one of summary,
//     account, first and second amount holds text; the order buttons while
//     the account does. A change of the account text orders by account when
//     it holds text and by date when it is empty.
//  3. The summary refuses | [ ] ' " and the blank, the amounts take only
//     digits, "." and "-", the account is a code text; summary 40 and account
//     25 bytes, months 2.
//  4. 浏览科目... opens the account directory in pick mode 3 on the account
//     text; a chosen code becomes the account text, and the focus goes to the
//     account field either way.
//  5. OK checks the conditions; a refusal shows its message (caption
//     "Vexlor软件", warning icon), puts the focus on its field and keeps the
//     dialog open. The fields show the conditions as checked (the summary
//     without blanks). An engine error is shown and keeps the dialog open.
//  6. After a successful OK, m_strCondition holds the text of the head field
//     "条件" and m_strSql the search statement.

#include "ledger/books/LedgerSearchConditions.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;
class CMarkyDoc;

class CLedgerSearchDlg : public CQxEditDlg {
public:
    // bLedger: 1 the general ledger, 0 the cashier book.
    CLedgerSearchDlg(CMarkyDoc* pDoc, int bLedger, CDaoDatabase* pDatabase, CWnd* pParent = nullptr);

    // Note 6: builds the condition text and the search statement.
    void RunAndDescribe();

    CMarkyDoc* m_pDoc;
    CDaoDatabase* m_pDatabase;
    CLedgerSearchConditions m_conditions;
    CString m_strCondition;
    CString m_strSql;
    CQxEdit m_summaryEdit;
    CQxEdit m_accountEdit;
    CQxEdit m_firstAmountEdit;
    CQxEdit m_secondAmountEdit;
    CQxEdit m_firstMonthEdit;
    CQxEdit m_lastMonthEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnOpen();
    void OnBrowse();
    void OnFieldChanged();
    void OnAccountChanged();
    DECLARE_MESSAGE_MAP()

private:
    // Note 2.
    void UpdateButtons();
    // Shows the warning and puts the focus on the control; FALSE.
    BOOL Refuse(const CString& text, UINT nControl);
};
