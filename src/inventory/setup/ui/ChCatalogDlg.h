#pragma once
// CChCatalogDlg: the goods catalogue or, with the opening-balance flag, the opening balances (template 917).
// The window is its template with 确定 and 取消 so far; it runs modally through
// the prompt hook, and the constructor keeps what its callers give it, readable
// through the accessors.

#include "ui/QxDlg.h"

class CDaoDatabase;

class CChCatalogDlg : public CQxDlg {
public:
    CChCatalogDlg(CDaoDatabase* pDatabase, int nKind, const CString& startCode, const CString& text, BOOL bOpening,
                  BOOL bSecond, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    int GetKind() const { return m_nKind; }
    CString GetStartCode() const { return m_strStartCode; }
    CString GetText() const { return m_strText; }
    BOOL IsOpening() const { return m_bOpening; }
    BOOL GetSecondFlag() const { return m_bSecond; }

private:
    CDaoDatabase* m_pDatabase;
    int m_nKind;
    CString m_strStartCode;
    CString m_strText;
    BOOL m_bOpening;
    BOOL m_bSecond;
};
