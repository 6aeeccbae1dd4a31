#pragma once
// CQxxmDoc1: entry by account (按户录入数据, type 120): the cashier records of
// one account and month, one row each, every operator's, with the balance at
// the start of the month; a save replaces the logged-in operator's records
// of that account and month. Its view is CQxxmView1, its dialog 880
// CXmByAccountDlg.
//
//  1. The template number is the account's kind (FZ: 0 plain, 1 quantity, 2
//     foreign currency), so each kind keeps its own layout; only kinds 1 and
//     2 show the quantity and rate columns.
//  2. The four open parameters (year, month, code, "1" read-only) are the
//     type's settings list; other than four become this year, this month, ""
//     and "0".
//  3. Rows have two extra texts: the quantity as loaded, and the operator of
//     a row entered by another operator (empty for one's own). Such rows are
//     shown, never edited and never saved again: the store keeps them.
//  4. A save turns the rows into records (CCashEntryRules::CollectByAccount).
//     When some rows cannot be stored (a wrong day, opposite signs on a
//     quantity or foreign-currency account) the user is told how many before
//     anything is written, and the save goes on only when he agrees;
//     otherwise the page stays unsaved with its rows.
//  5. An open from another page takes a period of this or an adjacent year
//     and the code of an account without sub-accounts, else the dialog asks.

#include "cashbook/ui/CashEntryDoc.h"

class CQxxmDoc1 : public CCashEntryDoc {
    DECLARE_DYNCREATE(CQxxmDoc1)
public:
    static constexpr int kDocType = 120;
    // Field codes of the columns.
    static constexpr int kDay = 1, kSummary = 2, kFlag = 3, kVoucher = 4;
    // The extra texts after the columns (note 3).
    static constexpr int kLoadedQuantity = 0, kOtherOperator = 1;

    CQxxmDoc1();
    ~CQxxmDoc1() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int OpenWithParams(CStringArrayEx params) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    int SaveData(int mode) override;
    int HasChanges(CString& prompt) override;

    CCashEntryRules::Outcome CollectRow(int row, CCashRecord& record, CString* pWhy = nullptr,
                                        CCashEntryRow* pCells = nullptr) const override;
    // Another operator's rows count: the store keeps them.
    bool IsRowCounted(int row) const override;

    bool IsOtherOperatorsRow(int row) const { return !GetExtra(row, kOtherOperator).IsEmpty(); }
    // The opening balance plus the debits less the credits of the rows counted.
    double GetMonthEndBalance() const;

    CString m_strPeriod;  // YYYYMM
    CString m_strCode;
    CString m_strName;
    CString m_strAux;     // unit of a quantity account, currency name of a foreign-currency one
    int m_nKind = 0;
    double m_dOpening = 0;

private:
    bool m_bFirstInit = true;
};
