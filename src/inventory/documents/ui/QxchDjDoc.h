#pragma once
// CQxchDjDoc: one inventory business document of one of six kinds (the
// template entry number: 0 purchase, 1 sale, 2 internal transfer, 3 issue for
// use, 4 warehouse move, 5 gains and losses): its default layout per kind, the
// binding of its head fields to the header, the rules that make it read-only,
// the checks before it opens, its loading from the stored lines and its
// replacing save. What needs no window is CChDjCore's; the voucher of a save
// comes from CChVoucherDlg.
//
//  1. Every row holds its shown cells and three extra cells: the composed
//     goods name (used when no goods-name column is shown), the cost unit
//     price and the cost amount (negated on a loss line).
//  2. The template entry keeps six texts: the chosen running numbers (after a
//     save the one saved), the month, two settings and the option of the
//     document choice, and the cost-window flag. Any other count is replaced
//     by the six initial values.
//  3. The quantity column takes the quantity decimals (parameter 13) as its
//     maximum, the unit price and the price-kind columns the unit-price
//     decimals (parameter 14); a larger minimum is lowered to it.
//  4. A save refuses a row that holds something but no quantity, naming the
//     rows and the quantity column; it asks before it leaves out other
//     problem rows, naming them (No: nothing is written and editing goes on),
//     and refuses when no line would be left. A new document without a line
//     is refused; a stored one emptied of every row is deleted only after the
//     delete command's question, and the log then says "删除", not "操作".
//     The save itself is one transaction (CChDjCore invariant 3) and every
//     message comes after it.
//  5. After a save that removed no voucher, with the ledger present and
//     documents and vouchers processed together (parameter 8), the voucher
//     dialog is offered to an operator holding the ledger's voucher right.
//     A save that removed the voucher and did not make it again says which
//     voucher went and that it is to be made again, and logs it.
//  6. The other open pages of this workstation learn what a page's save, or
//     the document list, changed in a stored document (FollowOwnChange,
//     FollowVoucherReferences; CChDjCore invariant 8): a page that follows
//     shows its new header, its read-only state and, when it holds no edit of
//     its own, the stored rows; its edits are kept otherwise.

#include "inventory/documents/ChDjCore.h"
#include "inventory/documents/ui/QxchDoc.h"

class CQxchDjDoc : public CQxchDoc {
    DECLARE_DYNCREATE(CQxchDjDoc)
public:
    CQxchDjDoc();
    ~CQxchDjDoc() override;

    void OnCloseDocument() override;
    void InitDocument() override;
    void BuildFromTemplate() override;
    void DefaultTemplateRow(CFormTemplate& form) override;
    void DefaultColumns(CFormTemplate& form) override;
    int IsColumnShown(CFormTemplate& form, int column) override;
    void DefaultHeadFootFields(CFormTemplate& form) override;
    int IsReadOnly() override;
    int OpenWithParams(CStringArrayEx params) override;
    int QueryOpen(int openMode) override;
    void NewData() override;
    void LoadData() override;
    void OnHeadFootField(int field, CString& text, int mode) override;
    int SaveData(int mode) override;
    int HasChanges(CString& prompt) override;

    // Shows the chosen document at the current position; false when none is left or the user kept editing.
    BOOL ShowSelectedDocument();
    // The grid of the document as the lines are read from it.
    CChDjGrid MakeGrid() const;
    // The text of the counterparty head field ("供货方名称" or "收货方名称").
    CString CounterpartyText() const;
    // The processing kind of a voucher made at a save.
    int SaveProcessKind() const;
    // The kind's title ("购货清单".."存货损溢单").
    static CString KindTitle(int kind);

    // Note 6: every open page but `except` follows the change; the pages that followed.
    static int FollowOwnChange(const CChDjOwnChange& change, const CQxchDjDoc* except = nullptr);
    static int FollowVoucherReferences(const CString& month, const CString& number, bool made);
    // Whether a page other than `except` holds the stored document of the kind and number.
    static bool IsOpenElsewhere(int kind, const CString& number, const CQxchDjDoc* except);

    CString m_roots[4];
    CChDjCore m_core;  // current and loaded header, stored flag
    CString m_strCounterpartyName;
    CString m_strIssuer;
    CString m_strTemplateNumber;
    CStringArrayEx m_selected;
    int m_nPosition = 0;
    int m_nKind = 0;
    int m_nLastCosted = 0;
    int m_bCostWindow = 1;

private:
    void ResetParameters();
    // The header's texts on the page: head fields, issuer, counterparty name.
    void ShowHeaderTexts();
    // The rows of the lines (a move's pair of lines is one row).
    void FillRows(const CP3Array& lines);
    // Note 6: follow runs on the core; true when it followed, and the page then shows it.
    template <class F>
    bool Follow(F follow, bool linesMayChange);
    // The open pages of the program.
    template <class F>
    static int ForEachPage(F f);
    bool HasAppRight(const CString& code) const;
};
