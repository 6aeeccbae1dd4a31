#pragma once
// CZwFaShengEDoc: the account balance and turnover table (账户余额及发生额表),
// the ledger's document type 106 and the cashier book's 126: one row per
// account with its opening balance, its debit and credit turnover over a
// date range and its closing balance, or (the balance table) the closing
// balance at one date alone. The module flag decides the tables: 1 the
// ledger's P0 and Subt, 2 the cashier book's PX and XM. It is read-only.
//
//  1. The remembered settings of the type are nine texts: start date, end
//     date, account, level, include flag, own-book flag, drop-level flag,
//     drop-quiet flag, with-turnover flag. Another count is replaced by the
//     defaults: the current calendar month's business month, the top level,
//     the next level only, own-book records, the balance table. The dates
//     always take the open file's year with their stored month and day, so a
//     table stored in one year opens in the next year's file in that year.
//  2. The conditions dialog (870) runs before every opening; only its OK
//     opens the table, and only it rewrites the settings texts. The view's
//     toggles change the members alone.
//  3. The template number is the with-turnover flag + 4 × the kinds of the
//     listed accounts (0 none, 1 quantities, 2 foreign amounts, 3 both): each
//     of the eight combinations keeps its own stored template, built from the
//     defaults when missing. Loading switches the template when the kinds or
//     the kind of table changed.
//  4. Every row has six extra cells after its shown columns: the account
//     name when the name column is hidden, the signed opening and closing
//     amounts (two decimals), the signed opening and closing quantities (four),
//     and "1" when the row counts in the totals (note 5); the view's totals
//     read them.
//  5. A parent row's figures include its descendants' lines, so a table of
//     all levels shows a line in every level it lies under. The totals count
//     each line once: a row counts only when none of its ancestors is listed,
//     so they are the sums of the highest level shown (with a dropped parent,
//     of its listed children). Without an account to list the table has one
//     empty row; a query that fails leaves that row and says why.

#include "docframe/ui/document/QxDoc.h"
#include "platform/base/Array.h"

class CZwFaShengEDoc : public CQxDoc {
    DECLARE_DYNCREATE(CZwFaShengEDoc)
public:
    // Field codes of the columns.
    static constexpr int kCodeField = 2;
    static constexpr int kNameField = 3;
    static constexpr int kOpeningDirectionField = 4;
    static constexpr int kClosingDirectionField = 25;
    static constexpr int kOpeningAmountField = 20;
    static constexpr int kDebitAmountField = 23;
    static constexpr int kCreditAmountField = 24;
    static constexpr int kClosingAmountField = 26;
    static constexpr int kOpeningQuantityField = 30;
    static constexpr int kClosingQuantityField = 36;
    // The settings texts (note 1) and the extra cells of a row (note 4).
    static constexpr int kSettingsCount = 9;
    static constexpr int kExtraCells = 6;
    enum ExtraCell {
        kNameCell = 0,
        kOpeningAmountCell,
        kClosingAmountCell,
        kOpeningQuantityCell,
        kClosingQuantityCell,
        kCountedCell
    };

    CZwFaShengEDoc();
    ~CZwFaShengEDoc() override;

    // ---- CQxDoc, in slot order ----
    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int IsReadOnly() override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    void MakeDefaultTopWords(CFormTemplate& form) override;

    // ---- its own, in this order ----
    // Rebuilds the body from the accounts' codes and names and their period sums.
    virtual void LoadRows(const CStringArray& codes, const CStringArray& names, CArray<double, double> sums[6]);
    // The current account into `previous`; 0 when there is none. With bMove
    // the current account becomes its parent (the top level for a top-level code).
    virtual int GoUp(CString& previous, int bMove);
    // 1 when the account has sub-accounts (with bMove it becomes the current
    // account), else 0 and nothing changes.
    virtual int GoToAccount(const CString& code, int bMove);

    // The template number of the conditions and kinds (note 3).
    int GetTemplateNumber() const { return m_bWithTurnover + 4 * m_nKinds; }
    // The code of a body row; empty without a code column.
    CString GetRowAccount(int row) const;
    // Whether a body row counts in the totals (note 5).
    bool IsRowCounted(int row) const;
    // The index of an extra cell in a row.
    int ExtraCellIndex(int cell) const { return nColCount + cell; }
    // Writes the members into the settings texts (note 1).
    void StoreConditions();

    // Fields, in the order of the data model.
    CString m_strAccount;      // the parent whose sub-accounts are listed; empty: the top level
    CString m_strAccountName;  // its name
    CString m_strStart;        // eight digits
    CString m_strEnd;
    CString m_strLevel;        // "1" the next level only, "0" every level below
    int m_bInclude = 0;        // ledger: unreviewed vouchers too; cashier book: the other side's records
    int m_bOwnBook = 1;        // cashier book: own-book records
    int m_bDropZeroBalance = 0;
    int m_bDropZeroTurnover = 0;
    int m_bWithTurnover = 0;   // 1 the balance and turnover table, 0 the balance table
    int m_nKinds = 0;          // note 3

private:
    // The entry and account tables of the module.
    bool IsLedger() const { return nModule == 1; }
};
