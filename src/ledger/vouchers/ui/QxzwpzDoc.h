#pragma once
// CQxzwpzDoc: the table document of document type 100 "记账凭证". It holds one
// voucher at a time: the header (date, month, number, attachments, maker,
// reviewer, fetch flag) in its head and foot fields, the lines in its body
// rows, and a selection of chosen vouchers ("MM_NNNN" keys, seven characters
// each) through which the view steps and prints. It converts between the
// grid and the voucher store, checks what was typed and saves it.
//
// Design notes:
//  1. Two stored layouts: template 0 (summary, account, debit, credit; five
//     columns with the hidden account name) while no row holds a quantity or
//     foreign-currency account, template 1 (with quantity or foreign amount
//     and rate or unit price) as soon as one does (HasQuantityOrCurrencyRows).
//     The template number is docEntry.nNumber and the key of formTemplate; it
//     is 0 after binding and when the settings are stored on closing. The
//     settings are read under template 0 too, whichever layout the entry it is
//     opened from (the previous voucher's, for File > New) last had: they are
//     only ever stored there.
//  2. Every body row carries three hidden texts (CVoucherEntryGrid note 1)
//     and a flag string: '1' marks an account cell whose code is not one
//     lowest-level account (drawn blue).
//  3. header is what the fields show and what is saved; loadedHeader names
//     the stored voucher (the one last loaded or saved) while month or number
//     change, and tells whether the header changed. loadedHeader and
//     loadedLines are that voucher as the page read it; a save without lines
//     stores no voucher and leaves them empty (no stored voucher shown). A
//     reload (F5) reads the voucher shown again from the store, header and
//     lines, so that a page refused as out of date can be brought up to date
//     where it stands; a voucher deleted meanwhile then leaves an empty page
//     that shows no stored voucher.
//  4. A save is one unit of the store (CVoucherSave, one CDaoTransaction):
//     the right, the closed month and the number checked under the write
//     lock, the stored voucher removed, its references moved, the new header
//     and its lines written; any refusal (the month closed or the number taken
//     meanwhile on another workstation, the voucher changed, reviewed or
//     deleted elsewhere since the page read it) rolls all of it back and
//     leaves the stored voucher and the document as they were. A page replaces
//     only the voucher it showed (CVoucherSave note 5). A proposed number the
//     user kept is replaced by the first free one when taken meanwhile (and
//     the user is told); a typed one is refused. A kept proposal follows the
//     date: when the caret leaves a date field, and at the save for a date
//     typed and saved without leaving its field, a voucher moved into another
//     month gets the first free number of that month in place of the proposal
//     (RenewProposalForDate), so the number stored is the one the head shows
//     after the save. Only a proposal the month's numbers cannot follow (the
//     class's numbers used up) counts as the user's number. A date field left
//     with a date that cannot exist ("02-31") is said at once
//     (ImpossibleDateMessage), not only at the save. Every message (refusal,
//     new number, a voucher that does not balance) is shown after the
//     transaction; after every save the head shows the stored month and
//     number, drawn again. The rows are kept after a save, so a second save
//     works.
//  5. Rows that a save leaves out (an account that does not exist or has
//     sub-accounts, amount and quantity of opposite signs on a quantity or
//     foreign-currency account) are named in a message after the save.
//  6. The settings texts of the type (15 of them) are made with their
//     defaults when their count is not 15; the document reads text 8 (the
//     chosen vouchers) and 11 (the date of the last saved voucher) and writes
//     texts 0, 4 to 8 and 11 after a save.
//  7. The rights of its opens: a new voucher needs the right to make vouchers
//     (MayMakeVouchers), a stored one that to look at or make them
//     (MayOpenStoredVouchers, also the voucher list's open). After a change of
//     operator the document stays open only under the same rights.
//  8. The review state shown (the reviewer's text, the read-only state) is
//     read again from the store after a change of operator and whenever
//     vouchers were reviewed or un-reviewed elsewhere in the program
//     (RefreshOpenVouchers), so that the fields and the print show it. It is
//     taken, and becomes part of what the page read, only while the stored
//     voucher is otherwise the one the page read: a page whose voucher was
//     changed keeps what it shows, and its next save or review is refused.
//  9. Review and its cancelling (the view's F11) act only on what the page
//     shows: the page's voucher as read goes to the store, which refuses,
//     naming the voucher, when it was changed, reviewed or deleted since
//     (CVoucherHeader invariant 10). The page then stays as it was and the
//     user opens the voucher again. Deleting (a save without lines) and
//     renumbering are saves and compare the same way.

#include "docframe/ui/document/QxDoc.h"
#include "ledger/vouchers/ShownVoucher.h"
#include "ledger/vouchers/VoucherEntryGrid.h"
#include "ledger/vouchers/VoucherHeader.h"

class CQxzwpzDoc : public CQxDoc {
    DECLARE_DYNCREATE(CQxzwpzDoc)
public:
    // The placeholder selection of a new voucher: one key, never loaded.
    static constexpr const char* kNewSelection = "1234567";
    static constexpr int kSettingsCount = 15;

    CQxzwpzDoc();
    ~CQxzwpzDoc() override;

    // ---- CDocument and CQxDoc ----
    void SetTitle(LPCTSTR lpszTitle) override;
    void OnCloseDocument() override;
    int BindTemplate() override;
    void InitDocument() override;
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
    BOOL MayOperatorOpen() override;
    void OnOperatorChanged() override;

    // The rights of the opens (note 7), for the logged-in operator.
    static BOOL MayMakeVouchers();
    static BOOL MayOpenStoredVouchers();
    // Every open voucher document reads its voucher's review state again (note 8).
    static void RefreshOpenVouchers();
    // The review state of the stored voucher shown, read again (note 8); FALSE
    // when no stored voucher is shown or it was changed otherwise.
    BOOL RefreshReviewState();
    // The stored voucher the page shows, as it read it: the loaded header and lines.
    CShownVoucher ShownVoucher() const;
    // A kept proposal made for another month than the one the head's date now
    // gives becomes the first free number of that month (note 4). TRUE when the
    // number changed: the head fields show it, the caller draws them again.
    BOOL RenewProposalForDate();

    // ---- new virtual operations, in this order ----
    // Empties the rows and fills one per stored line of the current voucher.
    virtual void FillRowsFromVoucher();
    // Asked by SaveData between the header and the lines; FALSE cancels the save.
    virtual BOOL CanWriteLines(CVoucherHeader header);

    // ---- operations of the view ----
    // The head read into the header and the date checked; the message, empty when valid.
    CString ReadHead();
    // The head read into the header; the message when its date cannot exist (no
    // such month or day, note 4), empty otherwise.
    CString ImpossibleDateMessage();
    // The message of a date that cannot exist, empty when it can; the date is
    // then written as eight digits.
    static CString DateFormMessage(CString& date);
    // The header's date checked, TT set from it; the message, empty when valid.
    CString CheckVoucherDate();
    // The valid lines of the rows; the count of rejected rows (note 5 names them).
    int CollectLines(CVoucherLineArray& lines, CLongArray* rejectedRows = nullptr, CLongArray* reasons = nullptr);
    // Every row into a line and back, without account checks, for a change of layout.
    void GetLinesFromRows(CVoucherLineArray& lines, CStringArray& names, CString& fz, CString& flags);
    void SetRowsFromLines(const CVoucherLineArray& lines, const CStringArray& names, const CString& fz,
                          const CString& flags);
    BOOL FindAdjacentVoucher(CVoucherHeader& out, BOOL forward);
    BOOL MoveToAdjacentVoucher(BOOL forward);
    BOOL IsAccountFree(const CString& code);

    // ---- helpers ----
    // The rows seen by the grid rules, with the columns of the current template.
    CVoucherEntryGrid Grid() const;
    // The number of chosen vouchers (the selection's length / 7).
    int GetVoucherCount() const { return selection.GetLength() / 7; }
    int GetTemplateNumber() const { return docEntry.nNumber; }
    // Changes the template number (note 1) without rebuilding.
    void SetTemplateNumber(int number);
    // The template the rows need, rebuilt and refilled from the store when it differs.
    void ApplyTemplateOfRows();
    // "name(number)" of an operator, empty when there is none.
    CString OperatorText(const CString& number);

    // ---- state (note 3) ----
    CVoucherHeader header;
    CVoucherHeader loadedHeader;
    // The stored lines the rows were filled from, or stored by the last save.
    CVoucherLineArray loadedLines;
    CString makerText;
    CString reviewerText;
    int currentIndex = 0;
    CString selection;
    // The number the program last proposed (new voucher, first free or largest
    // number), empty after a save; a kept proposal follows the date's month and
    // is renumbered at the save when taken meanwhile (note 4).
    CString proposedNumber;
    // The month that proposal was made for.
    CString proposedMonth;

private:
    // The voucher list, in which the vouchers to open are chosen; whether it ended with OK.
    BOOL RunVoucherList();
    // Every view of the document drawn again.
    void RepaintViews();
    // Loads the voucher of a key ("MM_NNNN") into the header; whether it exists.
    BOOL LoadKey(const CString& key, CVoucherHeader& out);
    // The maker and reviewer texts of the current header.
    void LoadOperatorTexts();
    // Appends the row of a line with its hidden texts and account-cell flag.
    void AppendRowOfLine(const CVoucherLine& line, const CString& name, const CString& fz, char flag,
                         int quantityDecimals, int priceDecimals);
    // The settings text of index i, empty when the list is shorter.
    CString Setting(int i);
    void SetSetting(int i, const CString& text);
};
