#pragma once
// CTemplateLineDlg: one line of an entry template added or changed (template
// 873): its number, summary, account or account pattern, direction, amount
// and quantity (or foreign amount) formulas, and the five switches that keep
// an account with sub-items to the sub-items in use.
//
//  1. Add mode proposes the template's next line number ("%d", at most 999)
//     with the other fields of the line given; modify mode shows the line and
//     remembers its number as the old number.
//  2. OK checks, in order, each failure showing its message and focusing its
//     field: a line number given and a whole number 1..999 (before any
//     statement runs), a summary, an account, an amount formula. The quantity
//     formula may stay empty.
//  3. The line is stored through the data layer; a taken line number leaves
//     the template as it was and the dialog open. A stored line is logged
//     (ledger operation 3).
//  4. "…" picks the account in the account directory (any account, the field's
//     text as the starting code).
//  5. A change goes only to the line the list showed: one another workstation
//     changed or deleted meanwhile is left as it is and named; the dialog
//     stays open with what was typed (to copy, or to close) and is stale
//     (IsStale), so that the list reads its rows again when it ends.

#include "ledger/vouchers/EntryTemplateLine.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CTemplateLineDlg : public CQxEditDlg {
public:
    // bAdd: 1 add, 0 modify the line of the template.
    CTemplateLineDlg(CDaoDatabase* pDatabase, const CString& templateNumber, BOOL bAdd, const CEntryTemplateLine& line,
                     CWnd* pParent = nullptr);

    // The line as stored after OK.
    const CEntryTemplateLine& GetLine() const { return m_line; }
    // Whether a change was refused because the list's line had changed (note 5).
    BOOL IsStale() const { return m_bStale; }

    CDaoDatabase* m_pDatabase;
    CString m_strTemplate;
    BOOL m_bAdd;
    CEntryTemplateLine m_line;
    CString m_strOldLine;
    CString m_strNumber;    // edit 1019
    CString m_strSummary;   // edit 1020
    CString m_strAccount;   // edit 1021
    CString m_strAmount;    // edit 1024
    CString m_strQuantity;  // edit 1025
    int m_nCredit = 0;      // radio 1022 (0 借方) and 1023 (1 贷方)
    int m_switches[CEntryTemplateLine::kSwitches] = {0, 0, 0, 0, 0};  // check boxes 1036 .. 1040
    CQxEdit m_numberEdit;
    CQxEdit m_summaryEdit;
    CQxEdit m_accountEdit;
    CQxEdit m_amountEdit;
    CQxEdit m_quantityEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnConfirm();
    void OnPickAccount();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the message (with the program's caption when asked) and puts the focus on the field; FALSE.
    BOOL Refuse(const CString& text, BOOL bCaption, int nField);

    BOOL m_bStale = FALSE;
};
