#pragma once
// CZwXmDeshDoc: the comparison of the ledger's lines of one account with the
// cashier book's records of one account in one month, matched by voucher
// number (会计与出纳对账单). CLedgerComparison gives the rows; this document
// lays them into its columns. Its view is CZwXmDeshView.
//
//  1. Every opening asks the conditions (CZwXmDeshDlg); cancel refuses the
//     open, and so does a program without the general ledger ("没有复式账模块！").
//     The six conditions are the type's settings (month, ledger code,
//     cashier code, include unreviewed, include unreached, only
//     differences); any other count becomes "01", "101", "101", "1", "0", "0".
//  2. Each row has one hidden cell behind the columns: the date of the
//     cashier record the row shows, so 查单式账 works with the day column hidden.
//  3. The summaries and the day keep the visibility the user gives them;
//     the other columns are always shown. Nothing is saved.

#include "cashbook/LedgerComparison.h"
#include "docframe/ui/document/QxDoc.h"
#include "ledger/accounts/ZwSubt.h"

class CZwXmDeshDoc : public CQxDoc {
    DECLARE_DYNCREATE(CZwXmDeshDoc)
public:
    static constexpr int kDocType = 131;
    // Field codes of the columns.
    static constexpr int kVoucher = 1, kLedgerSummary = 2, kLedgerDir = 3, kLedgerAmount = 4;
    static constexpr int kDay = 11, kCashSummary = 12, kCashDir = 13, kCashAmount = 14;

    CZwXmDeshDoc();
    ~CZwXmDeshDoc() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;

    // The conditions as CLedgerComparison reads them.
    CComparisonConditions Conditions() const;
    // The hidden date of a body row (note 2); empty outside the body.
    CString RowDate(int row) const;
    // Whether the row's two sides disagree (the second hidden cell).
    bool RowDiffers(int row) const;
    // The cell of a field code in a body row; empty when hidden or outside.
    CString RowCell(int row, int code) const;

    CZwSubt m_accounts[2];   // ledger (mode 1, Subt), cashier (mode 0, XM)
    int m_include[2] = {1, 0};
    int m_nOnlyDifferences = 0;
    CString m_strMonth = "01";
    CString m_strFullName;   // of the cashier account, names joined by "/"
};
