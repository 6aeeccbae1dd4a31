#pragma once
// CEntryTemplateDlg: the entry templates of a year file above the lines of the
// selected template (template 872). It maintains templates for operators
// holding right "0122"; in choose mode it also picks the template a voucher is
// made from, whose number the caller reads after IDOK. Everything it reads and
// writes goes through the template data layer (EntryTemplates.h).
//
//  1. The edit right ("0122") is read once when the dialog opens and handed to
//     both lists. Without it 新增, 修改 and 删除 stay disabled, and the lists
//     refuse new, modify, delete and paste by menu, key and button alike.
//  2. One list is active at a time (1 templates, 0 lines; 1 at the start), set
//     when a list takes the focus; the buttons act on it. Its marker, bitmap
//     415 or 416, is drawn at the top-left corner of control 1019.
//  3. Buttons with the edit right: 修改 with exactly one selected row in the
//     active list, 删除 with at least one, 新增 always for templates and for
//     lines only while exactly one template is selected.
//  4. OK (Enter, 打开) with exactly one selected row in the active list: in
//     choose mode on the template list the template is chosen and the dialog
//     closes; otherwise the active list modifies the row and the dialog stays.
//  5. The line list shows the lines of the one selected template and reloads
//     when that number changes; without exactly one selected template it is
//     empty, and so is the heading.

#include "ledger/vouchers/ui/TemplateLineListCtrl.h"
#include "ledger/vouchers/ui/TemplateListCtrl.h"
#include "platform/base/String.h"
#include "platform/win/Geometry.h"
#include "ui/QxDlg.h"

class CDaoDatabase;

class CEntryTemplateDlg : public CQxDlg {
public:
    // The log entries of the template dialogs: ledger operation 6, the line editor's operation 3.
    static constexpr int kLogModule = 1;
    static constexpr int kLogOperation = 6;
    static constexpr int kLineLogOperation = 3;

    // bChoose: the dialog picks a template (Enter or 打开 on one closes with IDOK).
    CEntryTemplateDlg(CDaoDatabase* pDatabase, BOOL bChoose, CWnd* pParent = nullptr);

    CDaoDatabase* GetDatabase() const { return m_pDatabase; }
    BOOL IsChooseMode() const { return m_bChoose; }
    // The number of the template chosen (choose mode, after IDOK); empty otherwise.
    const CString& GetChosenNumber() const { return m_strChosen; }
    // Whether the operator may change templates (note 1).
    BOOL HasEditRight() const { return m_bEditRight; }
    const CString& GetHeading() const { return m_strHeading; }

    // 1 templates, 0 lines (note 2).
    int GetActiveList() const { return m_nActiveList; }
    void SetActiveList(int nActive);
    // The bitmap of the marker now drawn.
    UINT GetMarkerBitmap() const;
    // Enables 新增, 修改 and 删除 (notes 1 and 3).
    void UpdateButtons();
    // The line list follows the selection of the template list (note 5).
    void FollowSelectedTemplate();
    // Reports a database error of a command; the dialog stays.
    static void ReportError(const CString& description);

    CTemplateLineListCtrl m_lineList;
    CTemplateListCtrl m_templateList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnPaint() override;
    void OnNewEntry();
    void OnModifyEntry();
    void OnDeleteEntry();
    void OnTemplateChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CQxListCtrl& ActiveList();
    void DrawMarker();

    CString m_strHeading;
    CDaoDatabase* m_pDatabase;
    CString m_strChosen;
    int m_nActiveList = 1;
    BOOL m_bChoose;
    BOOL m_bEditRight = FALSE;
    CPoint m_ptMarker;
};
