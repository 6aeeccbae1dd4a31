#pragma once
// The folder chooser: type a folder or pick it in the folder tree; a missing
// folder is offered for creation. A right click on a folder offers the
// desktop's own commands for it (opening it in the file manager).

#include "ui/QxDlg.h"
#include "ui/QxShellTree.h"

class CQxFolderDlg : public CQxDlg {
public:
    explicit CQxFolderDlg(LPCTSTR lpszFolder = nullptr, CWnd* pParent = nullptr);
    ~CQxFolderDlg() override;

    CString GetFolder() const { return m_strFolder; }
    CQxShellTree& GetTree() { return m_tree; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    // The desktop's own menu of a folder item, at a screen point; runs the chosen command.
    virtual void ShowItemMenu(HTREEITEM hItem, CPoint point);

    CString m_strFolder;
    CQxShellTree m_tree;

    DECLARE_MESSAGE_MAP()
};
