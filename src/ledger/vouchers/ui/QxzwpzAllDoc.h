#pragma once
// CQxzwpzAllDoc: the voucher summary (记账凭证汇总表, document type 101): the
// debit and credit totals of a chosen set of vouchers, one row per account of
// one level of the chart of accounts. It is read-only and saves nothing.
//
//  1. The vouchers are chosen in the voucher list (mode 1) at every opening;
//     the document opens only when the list ends with 打开 and at least one
//     voucher key. The chosen set then stays for the life of the document while
//     the account prefix moves up and down the chart.
//  2. The remembered settings of the type are eleven texts (the voucher
//     list's filters; text 8 the chosen keys); another count is replaced by
//     the defaults.
//  3. Rows are rebuilt whole from the totals of the current prefix
//     (VoucherSummary.h): the account code, its name (in the hidden extra
//     cell when the name column is hidden), the debit or the credit total; the
//     debit and credit rows of an account are merged into one row when the
//     account and credit columns are shown. Nothing is written to the file.
//  4. A query that fails leaves no rows and says why; its parameter rows are
//     rolled back like those of every query.

#include "docframe/ui/document/QxDoc.h"

class CQxzwpzAllDoc : public CQxDoc {
    DECLARE_DYNCREATE(CQxzwpzAllDoc)
public:
    // Field codes of the columns.
    static constexpr int kAccountField = 2;
    static constexpr int kNameField = 3;
    static constexpr int kDebitField = 20;
    static constexpr int kCreditField = 22;
    // The remembered settings texts of the type, and the one holding the chosen vouchers.
    static constexpr int kSettingsCount = 11;
    static constexpr int kChosenText = 8;

    CQxzwpzAllDoc();
    ~CQxzwpzAllDoc() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int IsReadOnly() override;
    int QueryOpen(int openMode) override;
    void LoadData() override;

    // Rebuilds the rows for the current prefix (note 3); the row count.
    int BuildRows();
    // The account code of a body row; empty without an account column.
    CString GetRowAccount(int row) const;

    // The account whose sub-accounts are listed; empty for the top level.
    CString m_strPrefix;
    // The chosen voucher keys.
    CString m_strChosen;
};
