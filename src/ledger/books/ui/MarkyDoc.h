#pragma once
// CMarkyDoc: the ledger record search (分类账记录搜索), document type 107 of
// the general ledger and 127 of the cashier book: the posted entry lines that
// meet loose conditions (part of the summary, an account and its
// sub-accounts, an amount or a range of amounts, a range of months, the
// direction), one row each, and a total line. Read-only; it saves nothing.
//
//  1. The module flag chooses the tables (1: P0, Subt and voucher numbers
//     CER; any other: PX, XM and DZ; LedgerSearchConditions.h note 1).
//  2. The conditions are asked (CLedgerSearchDlg) at every opening; the
//     document opens only when they find lines. It keeps the search
//     statement and the condition text for its refreshes.
//  3. The remembered texts of the type are nine (CLedgerSearchConditions::
//     Text); another count is replaced by the defaults, and text 4 always
//     takes the open file's year.
//  4. Two extra cells follow the shown columns: the account name when the
//     name column is hidden, then the line's date as yyyymmdd.
//  5. Rows are rebuilt whole from the search (CLedgerSearchRow): each shown
//     column from its line; 金额方向 "借", "贷" or "平"; 金额 a plain number,
//     empty for zero. An engine error is shown and leaves no rows.
//  6. Column headers: "#fy" (over 年, 月, 日 or 月, 日 when they stand side
//     by side) becomes "<year>年" of the open file before every load.

#include "docframe/ui/document/QxDoc.h"

class CMarkyDoc : public CQxDoc {
    DECLARE_DYNCREATE(CMarkyDoc)
public:
    // Field codes of the columns.
    static constexpr int kYearField = 2;
    static constexpr int kMonthField = 3;
    static constexpr int kDayField = 4;
    static constexpr int kNumberField = 5;
    static constexpr int kAccountField = 6;
    static constexpr int kNameField = 7;
    static constexpr int kSummaryField = 8;
    static constexpr int kDirectionField = 9;
    static constexpr int kAmountField = 20;
    // Extra cells after the shown columns (note 4).
    static constexpr int kNameCell = 0;
    static constexpr int kDateCell = 1;

    CMarkyDoc();
    ~CMarkyDoc() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    void MakeDefaultTopWords(CFormTemplate& form) override;
    int IsReadOnly() override;
    int QueryOpen(int openMode) override;
    void LoadData() override;

    // Rebuilds the rows from the search (note 5); the row count.
    int BuildRows();
    // The text of a body row's extra cell (kNameCell, kDateCell); empty outside the body.
    CString GetExtraCell(int row, int cell) const;
    // Whether the document searches the general ledger's tables.
    bool IsLedger() const { return nModule == 1; }

    CString m_strYear;       // the open file's year, "%d"
    CString m_strSql;        // the search statement
    CString m_strCondition;  // the text of the head field "条件"
};
