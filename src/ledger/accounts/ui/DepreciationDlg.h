#pragma once
// CDepreciationDlg: the fixed-asset depreciation of a month turned into a ledger voucher (template 796
// "生成会计记账凭证"). The window is the bare template of the generate-voucher dialog so far; it runs modally through the prompt hook,
// and the constructor keeps what its callers give it, readable through the accessors.

#include "ui/QxDlg.h"

class CDaoDatabase;

class CDepreciationDlg : public CQxDlg {
public:
    CDepreciationDlg(CDaoDatabase* pDatabase, const CString& month, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    CString GetMonth() const { return m_strMonth; }

private:
    CDaoDatabase* m_pDatabase;
    CString m_strMonth;
};
