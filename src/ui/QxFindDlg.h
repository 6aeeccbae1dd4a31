#pragma once
// The find dialog of the lists (803 "在列表框中查找"): the text to find, with a
// history of the texts searched, kept per owning window in the registry under
// HKEY_CURRENT_USER\Software\DaVediv\QxListCtrl\<caption of the owning window>
// (values "1" to "50"; "Vexlor列表框" when the caption is empty or there is no
// owner). Once 50 texts are stored a new text is searched but not kept;
// registry failures only make the history shorter.

#include "platform/base/StringArray.h"
#include "ui/QxDlg.h"

class CQxFindDlg : public CQxDlg {
public:
    static constexpr int kHistoryMax = 50;

    // The column searched (from 0) and the window holding the list, whose caption names the history.
    explicit CQxFindDlg(int nColumn, CWnd* pOwner = nullptr);

    // The history's registry key for a caption.
    static CString HistoryKey(const CString& caption);
    // The stored texts, in the registry's order.
    static void ReadHistory(const CString& key, CStringArray& texts);
    // Appends the text and writes the texts again as "1".."n", at most 50.
    static void AddToHistory(const CString& key, const CString& text);

    CString m_strText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL CanCloseOK() override;

    int m_nColumn;
    CString m_strHistoryKey;
};
