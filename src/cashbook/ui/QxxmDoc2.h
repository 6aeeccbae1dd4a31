#pragma once
// CQxxmDoc2: entry by date (按日期录入数据, type 121): the logged-in
// operator's cashier records of one day, any accounts, one row each; a save
// replaces his records of that day. Its view is CQxxmView2, its dialog 881
// CXmByDateDlg.
//
//  1. Template 0 has seven columns; template 1 adds quantity and rate. The
//     page takes template 1 while any row's account keeps quantities or a
//     foreign currency (HasQuantityOrCurrencyRows), template 0 otherwise.
//  2. The four open parameters (year, month, day, "1" read-only) are the
//     type's settings list; the year is always the open file's.
//  3. Rows have three extra texts: the account's full name (when the name
//     column is hidden), its kind FZ ("0" until known) and the quantity as
//     loaded. A row flag "1" on the code cell marks a code that names no
//     usable account.
//  4. A save turns the rows into records (CCashEntryRules::CollectByDate).
//     When some rows cannot be stored (an account that does not exist or has
//     sub-accounts, opposite signs on a quantity or foreign-currency
//     account) the user is told how many before anything is written, and the
//     save goes on only when he agrees; otherwise the page stays unsaved.

#include "cashbook/CashRecord.h"
#include "cashbook/ui/CashEntryDoc.h"

class CQxxmDoc2 : public CCashEntryDoc {
    DECLARE_DYNCREATE(CQxxmDoc2)
public:
    static constexpr int kDocType = 121;
    // Field codes of the columns.
    static constexpr int kSummary = 1, kCode = 2, kName = 3, kFlag = 4, kVoucher = 5;
    // The extra texts after the columns (note 3).
    static constexpr int kFullName = 0, kKind = 1, kLoadedQuantity = 2;

    // One row carried across a change of template.
    struct RowSnapshot {
        CCashRecord record;
        CString name;
        char kind = '0';
        char codeFlag = '0';
    };

    CQxxmDoc2();
    ~CQxxmDoc2() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    int SaveData(int mode) override;
    int HasChanges(CString& prompt) override;
    // Without a summary, voucher or code column no row can be stored.
    CCashEntryRules::Outcome CollectRow(int row, CCashRecord& record, CString* pWhy = nullptr,
                                        CCashEntryRow* pCells = nullptr) const override;

    // Reloads the page for the date (empty: the same date); 1.
    int GoToDate(const CString& date);
    // Note 1.
    int HasQuantityOrCurrencyRows() const;
    void SnapshotRows(std::vector<RowSnapshot>& rowsOut) const;
    void RestoreRows(const std::vector<RowSnapshot>& rowsIn);
    // Switches between the two templates, keeping the rows.
    void SwitchTemplate(int number);

    CString m_strDate;       // YYYYMMDD
    CString m_strDateTitle;  // "2024 年 03 月 05 日"

private:
    // The rows of the date (the page's date title too).
    void LoadRows();
    // The rows as records; the number of rows that cannot be stored.
    int CollectRows(CCashRecordArray& records, CStringArray* pProblems = nullptr);
    // Appends one row of a record with its account's name and kind.
    void AppendRecordRow(const CCashRecord& record, const CString& name, const CString& kind, char codeFlag);

    bool m_bFirstInit = true;
    bool m_bStored = false;  // opened from the store or saved
};
