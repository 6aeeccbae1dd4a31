#pragma once
// CEntryTemplateDlg: the entry templates of a year file above the lines of the
// selected template (template 872). It maintains templates for operators
// holding right "0122"; in choose mode it also picks the template a voucher is
// made from, whose number the caller reads after IDOK.

#include "platform/base/String.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CEntryTemplateDlg : public CQxDlg {
public:
    // bChoose: the dialog picks a template (Enter or 打开 on one closes with IDOK).
    CEntryTemplateDlg(CDaoDatabase* pDatabase, BOOL bChoose, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    BOOL IsChooseMode() const { return m_bChoose; }
    // The number of the template chosen (choose mode, after IDOK); empty otherwise.
    const CString& GetChosenNumber() const { return m_strChosen; }

private:
    CDaoDatabase* m_pDatabase;
    BOOL m_bChoose;
    CString m_strChosen;
};
