#pragma once
// CChWarehouseListDlg: the warehouses; a code to select and a text receiving the chosen one may be given (template
// 916). The window is its template with 确定 and 取消 so far; it runs modally through the prompt hook, and the
// constructor keeps what its callers give it, readable through the accessors.

#include "ui/QxDlg.h"

class CDaoDatabase;

class CChWarehouseListDlg : public CQxDlg {
public:
    CChWarehouseListDlg(CDaoDatabase* pDatabase, const CString& selectCode = CString(), CString* pResult = nullptr,
                        CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    CString GetSelectCode() const { return m_strSelectCode; }
    CString* GetResult() const { return m_pResult; }

private:
    CDaoDatabase* m_pDatabase;
    CString m_strSelectCode;
    CString* m_pResult;
};
