#pragma once
// The list page setup dialog (947 "列表视图打印页面设置"): title, head and foot
// texts, paper, orientation, margins, band heights and the font and colour of
// each part of one list's print settings (CQxListPrintSet). Lengths in 0.1 mm.
//
//  1. The paper shows in portrait form as "width x length", followed by the
//     name of the list entry it begins, or " 自定义" when no entry does.
//  2. Apply (1027) checks the paper text and the paper against the margins;
//     a refusal shows its message, focuses the field to correct and writes
//     nothing. An empty or unreadable height or margin stops the apply there
//     too (the field's own message), with nothing written.
//  3. Cancel writes nothing; apply writes the settings in portrait form.
//
// Before DoModal the caller sets the print key and the default title
// (m_Set.m_nPrintKey, m_Set.m_strTitle) and opens m_Database on the list's database.

#include "platform/dao/DaoDatabase.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"
#include "ui/QxListPrintSet.h"

class CQxPageSetupDlg : public CQxDlg {
public:
    explicit CQxPageSetupDlg(CWnd* pParentWnd = nullptr);
    ~CQxPageSetupDlg() override;

    static const char* const kPapers[8];

    // Apply: checks, saves and closes with OK.
    void OnApply();
    // The font buttons: the text format dialog for the part (CQxListPrintSet::kTitle ...).
    void EditFont(int part);

    CDaoDatabase m_Database;
    CQxListPrintSet m_Set;
    CString m_strPaper;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTitleFont() { EditFont(CQxListPrintSet::kTitle); }
    void OnHeadFont() { EditFont(CQxListPrintSet::kHead); }
    void OnBodyFont() { EditFont(CQxListPrintSet::kBody); }
    void OnFootFont() { EditFont(CQxListPrintSet::kFoot); }
    // Shows a refusal and focuses the control; always FALSE.
    BOOL Refuse(const char* message, int nIDFocus);

    CQxEdit m_editTitle;
    CQxEdit m_editHeights[4];
    CQxEdit m_editMargins[4];

    DECLARE_MESSAGE_MAP()
};
