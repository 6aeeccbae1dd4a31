#pragma once
// CQxxmDoc3: the interest table (利息计算表) of either ledger: per account
// below the chosen one, the product of balance and days and the interest
// (CalcInterest). The module flag chooses the tables: 1 the general ledger
// (P0, Subt), 2 the cashier book (PX, XM). Its view is CQxxmView3.
//
//  1. Every opening asks the conditions (CInterestDlg); cancel refuses the
//     open. The fifteen conditions are the type's settings (start year,
//     month, day, end year, month, day, code, daily rate, direction,
//     method, rate kind, level, include, own book, remove zero); any other
//     count becomes the defaults, and both years are always the open file's.
//  2. The rate is kept as the daily rate in per mille; the kind only says
//     how it is shown.
//  3. Each row has three hidden cells: the account name, the product and
//     the interest as texts. With no account listed the body is one empty row.
//  4. The account-code column is always shown; the others keep the user's
//     visibility. Nothing is saved.

#include "docframe/ui/document/QxDoc.h"
#include "ledger/books/Interest.h"

class CQxxmDoc3 : public CQxDoc {
    DECLARE_DYNCREATE(CQxxmDoc3)
public:
    static constexpr int kLedgerDocType = 108;
    static constexpr int kCashierDocType = 128;
    // Field codes of the columns.
    static constexpr int kCode = 2, kName = 3, kProduct = 20, kInterest = 21;
    // Hidden cells behind the columns.
    static constexpr int kNameCell = 0, kProductCell = 1, kInterestCell = 2;

    CQxxmDoc3();
    ~CQxxmDoc3() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;

    bool IsLedger() const { return nModule != 2; }
    CString EntryTable() const { return IsLedger() ? "P0" : "PX"; }
    // The cell of a field code in a body row; empty when hidden or outside.
    CString RowCell(int row, int code) const;
    CString HiddenCell(int row, int cell) const;
    // Writes the conditions into the settings (note 1).
    void StoreSettings();

    CString m_strCode;
    CString m_strName;
    CString m_strStart = "20000101";
    CString m_strEnd = "20001231";
    int m_nDirection = 1;
    int m_nMethod = 1;
    int m_nRateKind = 0;
    double m_dRate = 0.3;
    int m_nLevel = 0;
    int m_nInclude = 0;
    int m_nOwnBook = 1;
    int m_nRemoveZero = 0;
};
