#pragma once
// CQxxmDoc4: the reconciliation statement (余额调节表) of one cashier account
// as a read-only table, book side | other side, six columns: date, summary
// and amount of each half (CReconcileStatement gives the lines). Its view is
// CQxxmView4.
//
//  1. Every opening asks the conditions (CXmReconcileDlg); cancel refuses the
//     open. The eight conditions are the type's settings list (start year,
//     month, day, end year, month, day, account, balance), so the next
//     opening starts from them; fewer than eight become the open file's
//     year, "01", "01", the year, "12", "31", "" and "0".
//  2. The document saves nothing and asks nothing when it closes; its title
//     is its entry's, as every cashier window's, so the frame names it.
//  3. The six columns are always shown; each half's three columns stand under
//     its title block ("本 账 账 户", "对 账 账 户") when they lie side by side.
//  4. Amounts show at most two decimals, zero as an empty cell.

#include "cashbook/ReconcileStatement.h"
#include "docframe/ui/document/QxDoc.h"

class CQxxmDoc4 : public CQxDoc {
    DECLARE_DYNCREATE(CQxxmDoc4)
public:
    static constexpr int kDocType = 129;
    // Field codes of the columns.
    static constexpr int kBookDate = 2, kBookSummary = 3, kBookAmount = 20;
    static constexpr int kOtherDate = 4, kOtherSummary = 5, kOtherAmount = 21;

    CQxxmDoc4();
    ~CQxxmDoc4() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    void MakeDefaultTopWords(CFormTemplate& form) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;

    // Takes the conditions of an accepted dialog (note 1) and makes the time text.
    void TakeConditions(const CString& start, const CString& end, const CString& code, double balance);

    CString m_strCode;
    CString m_strName;
    CString m_strTime;   // "2024年03月01日至2024年03月31日"
    CString m_strStart;  // YYYYMMDD
    CString m_strEnd;
    double m_dBalance = 0;  // the other party's
    CReconcileStatement m_statement;
};
