#pragma once
// CZwSubtPrnDoc: the printable account list (账户目录表): the accounts of the
// ledger (table Subt, module 1) or of the cashier book (table XM, module 2)
// as a read-only table: code, indented name, level, the multi-column mark,
// the multi-column direction of a sub-account, and quantity or foreign
// currency accounting. It lists the sub-accounts of one account, the root,
// or every account when the root is empty; its view steps into a
// sub-account and back out (ZwSubtPrnView.h).
//
// Design notes:
//  1. The root is the one text of the type's settings list (any other count
//     becomes one empty text), so it is still there when the list is opened
//     again; the view writes it back whenever it changes.
//  2. The rows are the root's descendants depth first (CQxData::ListSubtree):
//     an account always follows its parent, so the parent's multi-column mark
//     is known when its sub-accounts are written. The marks are kept per
//     level (14 levels); the root's own mark comes from the table. A mark
//     other than "1" (an empty DL as well as "0") gives no direction.
//  3. An empty account table refuses the open with "本年度尚未建立账户目录".
//  4. Rows have no extra cells; a list without accounts keeps one empty row.

#include "docframe/ui/document/QxDoc.h"

class CZwSubtPrnDoc : public CQxDoc {
    DECLARE_DYNCREATE(CZwSubtPrnDoc)
public:
    // Field codes of the columns.
    static constexpr int kCodeField = 2;
    static constexpr int kNameField = 3;
    static constexpr int kLevelField = 4;
    static constexpr int kMultiColumnField = 5;
    static constexpr int kDirectionField = 6;
    static constexpr int kKindField = 7;
    // Levels whose multi-column mark is kept (note 2).
    static constexpr int kLevels = 14;

    CZwSubtPrnDoc();
    ~CZwSubtPrnDoc() override;

    void InitDocument() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    void MakeDefaultTopWords(CFormTemplate& form) override;

    // The rows of the root's sub-accounts (note 2).
    void LoadAccountRows();
    // "Subt" (ledger) or "XM" (cashier book), by the module.
    CString AccountTable() const;
    // The account record's mode for the module: 1 ledger, 0 cashier book.
    int AccountMode() const;
    // Whether the code has sub-accounts (the code and its descendants are more than one row).
    bool HasSubAccounts(const CString& code);
    // The code of a body row; empty without a code column or outside the body.
    CString GetRowCode(int row) const;
    // Stores the root as the settings text (note 1).
    void StoreRoot();

    // The account whose sub-accounts are listed; empty for all accounts.
    CString RootAccount;
};
