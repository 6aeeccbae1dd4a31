#pragma once
// CTemplateHeaderDlg: one entry template header added or changed (template
// 874): its number, name and fetch flag. The voucher view also runs it in add
// mode to save a voucher as a new template.
//
//  1. Add mode proposes the next free number ("%d", at most 999) with the name
//     and flag of the record given; modify mode shows the record and
//     remembers its number as the old number.
//  2. OK checks, in order, each failure showing its message and focusing its
//     field: a number given, a number that is a whole number 1..999 (before
//     any statement runs), a name given. A flag outside 0..9 counts as 0.
//  3. The header is stored through the data layer in one transaction, with
//     the caller's extra writes (SetExtraWrite) inside it: a taken number or a
//     refused extra write leaves the file as it was and the dialog open. A
//     stored header is logged (ledger operation 6).
//  4. A change goes only to the template the list showed: one another
//     workstation changed or deleted meanwhile is left as it is and named; the
//     dialog stays open with what was typed (to copy, or to close) and is
//     stale (IsStale), so that the list reads its rows again when it ends.

#include <functional>

#include "ledger/vouchers/EntryTemplate.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CTemplateHeaderDlg : public CQxEditDlg {
public:
    // Runs after the header is stored, inside its transaction; FALSE undoes the header too.
    using ExtraWrite = std::function<BOOL(const CEntryTemplate& stored)>;

    // bAdd: 1 add, 0 modify the record.
    CTemplateHeaderDlg(CDaoDatabase* pDatabase, BOOL bAdd, const CEntryTemplate& record, CWnd* pParent = nullptr);

    // The record as stored after OK.
    const CEntryTemplate& GetRecord() const { return m_record; }
    // Whether a change was refused because the list's template had changed (note 4).
    BOOL IsStale() const { return m_bStale; }
    void SetExtraWrite(ExtraWrite write) { m_extraWrite = std::move(write); }

    CDaoDatabase* m_pDatabase;
    BOOL m_bAdd;
    CEntryTemplate m_record;
    CString m_strOldNumber;
    CString m_strNumber;  // edit 1028
    CString m_strName;    // edit 1029
    int m_nFlag = 0;      // drop-down list 1035
    CQxEdit m_numberEdit;
    CQxEdit m_nameEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnConfirm();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the message with the icon and puts the focus on the field; FALSE.
    BOOL Refuse(const CString& text, UINT nIcon, BOOL bCaption, int nField);
    // Stores the record with the extra writes in one transaction; whether it was kept.
    BOOL Store(const CEntryTemplate& record);

    ExtraWrite m_extraWrite;
    BOOL m_bStale = FALSE;
};
