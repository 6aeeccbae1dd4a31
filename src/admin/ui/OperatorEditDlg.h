#pragma once
// COperatorEditDlg: adds one operator or changes the number and name of one
// (template 811), and writes the change itself when it is confirmed.
//
//  1. Its checks, in order: a number of three digits from 101, a name that is
//     not empty and fits OPR.NA (8 bytes), a number no other operator has
//     (OperatorChanges.h). A failed check names the field and keeps the dialog.
//  2. A new operator is inserted with an empty password and no rights. A
//     renumbering moves the operator's rights, the modules' references and its
//     row in one transaction. The change is logged (system operation 10) only
//     after it succeeded; a failure is shown, nothing of it stays, and the
//     dialog stays open.
//  3. The administrator "101" keeps its number: the number field is disabled.
//  4. A change goes only to the operator the list showed: one another
//     workstation renamed or deleted meanwhile is left as it is, the user is
//     told so and the dialog ends cancelled and stale (IsStale), so that the
//     list reads its rows again.

#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class COperatorEditDlg : public CQxEditDlg {
public:
    COperatorEditDlg(CDaoDatabase* pDatabase, const CString& number, const CString& name, BOOL bNew,
                     CWnd* pParent = nullptr);

    CQxEdit m_nameEdit;
    CQxEdit m_numberEdit;
    CString m_strName;    // edit 1043
    CString m_strNumber;  // edit 1042
    BOOL m_bNew;
    CString m_strOldName;
    CString m_strOldNumber;
    // Whether the dialog ended because the list's operator had changed (note 4).
    BOOL IsStale() const { return m_bStale; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    CDaoDatabase* m_pDatabase;
    BOOL m_bStale = FALSE;
};
