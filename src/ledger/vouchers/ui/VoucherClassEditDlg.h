#pragma once
// CVoucherClassEditDlg: one voucher class added or changed (template 876):
// its code (edit 1011, digits and capital letters) and its name (edit 1012,
// at most 20 bytes, no | [ ] ' or ").
//
//  1. Add mode starts with an empty code and the name it was given; modify
//     mode shows the class and remembers its code as the old code.
//  2. "&S.确认" is enabled only while both fields hold text.
//  3. OK checks, in order, each refusal showing its message (caption
//     "Vexlor软件", warning icon), focusing its field and keeping the dialog
//     open: an empty code, an empty name, a code of another length than the
//     file's classes must have (VoucherClassRules.h), a code that the insert or
//     rename refuses. The code field is limited to the required length.
//  4. A stored class is written to the operation log (ledger operation 2):
//     "增加" or "修改", "凭证类别：", name, "(", code, ")". A database error is
//     reported and keeps the dialog open.
//  5. A change goes only to the class the list showed: one another
//     workstation renamed or deleted meanwhile is left as it is, the user is
//     told so and the dialog ends cancelled and stale (IsStale), so that the
//     list reads its rows again.

#include "ledger/vouchers/CodeName.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CVoucherClassEditDlg : public CQxEditDlg {
public:
    // bNew: 1 add a class, 0 change the record's class.
    CVoucherClassEditDlg(CDaoDatabase* pDatabase, const CCodeName& record, BOOL bNew, CWnd* pParent = nullptr);

    // The class as stored after OK.
    const CCodeName& GetRecord() const { return m_record; }
    // The code length the class must have, as last computed.
    int GetCodeLength() const { return m_nCodeLength; }
    // Whether the dialog ended because the list's class had changed (note 5).
    BOOL IsStale() const { return m_bStale; }

    CDaoDatabase* m_pDatabase;
    CCodeName m_record;
    BOOL m_bNew;
    CString m_strOldCode;
    CString m_strCode;  // edit 1011
    CString m_strName;  // edit 1012
    int m_nCodeLength = 2;
    BOOL m_bStale = FALSE;
    CQxEdit m_codeEdit;
    CQxEdit m_nameEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnConfirm();
    void OnFieldChanged();
    DECLARE_MESSAGE_MAP()

private:
    // Shows the warning and puts the focus on the field; FALSE.
    BOOL Refuse(const CString& text, int nField);
};
