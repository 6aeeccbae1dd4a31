#pragma once
// CSpecialPrintDlg: the special print settings of a year file (template 819
// "特殊打印设置"): the print items that the modules supply, the fields of the
// chosen item, its paper, its defaults and the coordinate chart for measuring
// a form. There is no OK or Cancel button: Esc and the close box end it, and
// Enter edits the selected field.
//
//  1. Items come from the modules (CQxWinApp::GetSpecialPrintItems); the
//     current item is the number of the selected entry, -1 with none, and
//     then everything but closing is inert.
//  2. Paper editing (纸张 / 确认 / 取消) is reached only with an item above
//     0; while it lasts the item box and the list are disabled. 确认 stores
//     the size (the row (item, 0), replaced in one transaction) only when the
//     text reads as a size of at least 500 x 500; 取消 shows the last size again.

#include "admin/ui/SpecialPrintFieldList.h"
#include "core/util/LongArray.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CSpecialPrintDlg : public CQxDlg {
public:
    explicit CSpecialPrintDlg(CDaoDatabase* pDatabase, CWnd* pParent = nullptr);
    ~CSpecialPrintDlg() override;

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    // The number of the selected item, -1 when none is selected.
    LONG GetCurrentItem() const;
    // Fills the list for the current item and shows its paper.
    void FillList();
    void OnItemCloseUp();
    // 纸张 starts paper editing, 确认 stores the paper.
    void OnPaperButton();
    void OnPaperCancel();
    BOOL IsPaperEditing() const { return m_bPaperEditing; }
    // The paper text shown (or shown last before editing).
    const CString& GetPaperText() const { return m_strPaper; }

    CButton m_paperButton;
    CButton m_paperCancel;
    CSpecialPrintFieldList m_list;
    CComboBox m_itemCombo;
    int m_nItemIndex = -1;
    CComboBox m_paperCombo;
    CString m_strPaper;
    BOOL m_bPaperEditing = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;

private:
    void SetPaperEditing(BOOL bEditing);

    CDaoDatabase* m_pDatabase;
    CLongArray m_itemNumbers;  // by entry of the item box
    CStringArray m_paperEntries;

    DECLARE_MESSAGE_MAP()
};
