#pragma once
// CListPrintSetupDlg: the page setup of a card document (dialog 970
// "列表视图打印页面设置"): title, title and body fonts with their colours,
// paper, orientation, the four paper margins and the screen size the card is
// scaled into. The caller sets the database and the record's key (and may
// preset the record's screen size and title) before DoModal; the dialog loads
// the stored settings of the key when it opens and stores them on 确认.
//
//  1. The paper shows upright as "width x length": the full entry of the paper
//     list (the list page setup's, CQxPageSetupDlg::kPapers) that begins with it, or the text followed by " 自定义".
//  2. 确认 (1027) reads the paper text (ReadPaperText), then checks in this
//     order: the width ("未录入有效的纸张宽度！"), both lengths at least 500
//     ("纸张太小！"), the width against the left and right margins, the length
//     against the top and bottom margins, the screen size at least 50 x 50.
//     A refusal shows its message (error icon), focuses the field to correct
//     and stores nothing.
//  3. What it stores, and what the record holds after OK, is the paper as
//     typed: upright, with the orientation beside it.
//  4. The base OK path never closes the dialog: only 确认 and Cancel do.

#include "docframe/card/CardPageSettings.h"
#include "ui/QxDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CListPrintSetupDlg : public CQxDlg {
public:
    explicit CListPrintSetupDlg(CWnd* pParentWnd = nullptr);

    // Reads a paper text: TRUE with the width and length (0 when the text
    // holds no second number) when the text, less leading blanks, begins
    // with the width written "%d".
    static BOOL ReadPaperText(const CString& text, int& width, int& length);

    // 确认: checks, stores and closes with OK (design note 2).
    void OnApply();
    void OnTitleFont();
    void OnBodyFont();

    // Fields, in order.
    CDaoDatabase* m_pDatabase = nullptr;
    CString m_strPaper;
    CQxEdit m_editTitle;
    CQxEdit m_editMargins[4];  // left, top, right, bottom
    CQxEdit m_editScreen[2];   // width, height
    CCardPageSettings m_Settings;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL CanCloseOK() override;
    // Shows a refusal and focuses the control.
    void Refuse(const char* message, int nIDFocus);

    DECLARE_MESSAGE_MAP()
};
