#pragma once
// CGenVoucherDlg: the dialog that turns lines built by another module into one
// ledger voucher (template 796 "生成会计记账凭证"). The user reads the
// explanation, types the date, number and attachments and confirms; a subclass
// supplies the lines through the hooks, and the base checks them and stores
// the voucher (CVoucherGenerator holds the rules, the voucher store the data).
//
//  1. The hooks, in slot order: SetDefaultMonth (at opening, before the number
//     is proposed and the month shown from the header's TT), ValidateLines
//     (after BuildLines: merge, order, account check, at least one line),
//     BuildLines (at OK, into the emptied line array; the base has none) and
//     WriteBackReferences (once the header and at least one line are written,
//     inside the same transaction, so the subclass's references are stored
//     with the voucher or not at all; it reads its source again there and
//     answers a refusal when it changed since BuildLines or already carries a
//     voucher; it asks the user nothing and lets the engine's errors out,
//     which undoes the whole voucher).
//  2. OK refuses, each with its message and the focus on its field: the date
//     (day, month, year, then outside the business year), no attachments,
//     the lines (BuildLines silent, ValidateLines with its message), a closed
//     month, a refused number, a voucher none of whose lines has an amount or
//     a quantity. Nothing is written by a refused OK; a database error is
//     shown and leaves the file as it was. Every refusal keeps the dialog open,
//     so the lines may be built again from scratch.
//  3. The voucher's month is the business month of the typed date; the month
//     field only drives the proposed number.
//  4. OK ends the dialog only when the voucher was stored; "凭证生成完毕！"
//     then says when the voucher does not balance, and by how much, so that
//     the user completes it in voucher entry.
//  5. The proposed number is the first free number of the month shown in the
//     default class, as a new voucher's in voucher entry.

#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/VoucherLine.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CGenVoucherDlg : public CQxEditDlg {
public:
    // month: the header's TT and the first month shown; a non-empty title replaces the caption.
    CGenVoucherDlg(CDaoDatabase* pDatabase, const CString& month, const CString& title = CString(),
                   CWnd* pParent = nullptr);

    CDaoDatabase* m_pDatabase;
    CString m_strExplain;        // the read-only text 1007, set by a subclass's constructor
    CString m_strStoreRight;     // the right the store checks under its lock, set by a subclass; empty for none
    CVoucherHeader m_header;     // cleared, with TT the month given
    CVoucherLineArray m_lines;   // filled by BuildLines
    CString m_strTitle;
    CString m_strYear;           // edit 1001
    CString m_strMonth;          // edit 1002
    CString m_strDay;            // edit 1003
    CString m_strAttachments;    // edit 1005
    CQxEdit m_yearEdit;
    CQxEdit m_monthEdit;
    CQxEdit m_dayEdit;
    CQxEdit m_numberEdit;        // edit 1004, the header's CER
    CQxEdit m_attachmentsEdit;

protected:
    // Presets the header's month or other fields; nothing in the base.
    virtual void SetDefaultMonth();
    // Merges, orders and checks the lines; FALSE (after its message) keeps the dialog open.
    virtual BOOL ValidateLines();
    // Fills the line array; FALSE (after the subclass's own message) keeps the dialog open. FALSE in the base.
    virtual BOOL BuildLines();
    // Checks the source under the store's lock and records the stored voucher in the
    // subclass's own tables; a refusal naming what changed, empty in the base.
    virtual CString WriteBackReferences();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    // Button 1006: the next number of the typed number's class in the typed month.
    void OnLargestNumber();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the error and puts the focus on the field (0: none); FALSE.
    BOOL Refuse(const CString& text, UINT nField);
};
