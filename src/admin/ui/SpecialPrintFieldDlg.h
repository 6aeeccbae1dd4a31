#pragma once
// CSpecialPrintFieldDlg: one print field of a special print item, new or
// changed (template 821): number, name, position (0.1 mm), font height and
// weight, print width in characters, face, italic and underline.
//
//  1. A new field is numbered max(1000, largest + 1) and must stay at 1000
//     or above; a module's field (below 1000) keeps its number and name.
//  2. OK stores the field through CSpecialPrintFields: a changed field
//     replaces the row of its old number in one transaction; a number in use
//     keeps the dialog open with "字域序号重复！" and nothing written. A change
//     replaces only the field as the dialog read it: one another workstation
//     changed or deleted meanwhile is left as it is, the user is told so and
//     the dialog ends cancelled and stale (IsStale), so that the list reads
//     its rows again.

#include "core/db/SysCsTabRecord.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"
#include "ui/QxPrintField.h"

class CDaoDatabase;

class CSpecialPrintFieldDlg : public CQxEditDlg {
public:
    CSpecialPrintFieldDlg(CDaoDatabase* pDatabase, LONG nItem, LONG nField, BOOL bNew, CWnd* pParent = nullptr);

    CQxEdit m_numberEdit, m_nameEdit, m_xEdit, m_yEdit, m_heightEdit, m_weightEdit, m_widthEdit;
    CComboBox m_faceCombo;
    CButton m_italicCheck, m_underlineCheck;
    CString m_strNumber, m_strName, m_strX, m_strY, m_strHeight, m_strWeight, m_strWidth;
    CString m_strFaces[4];
    LONG m_nItem;
    LONG m_nField;  // the number opened with
    BOOL m_bNew;
    CDaoDatabase* m_pDatabase;
    // The field shown; a new field starts from it (its number aside). After OK the field stored.
    CQxPrintField m_field;
    // Whether the dialog ended because its field had changed meanwhile (note 2).
    BOOL IsStale() const { return m_bStale; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    CSysCsTabRecord m_shown;  // the field's row as read when the dialog opened (modify)
    BOOL m_bStale = FALSE;
};
