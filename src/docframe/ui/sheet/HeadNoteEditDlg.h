#pragma once
// CHeadNoteEditDlg: the field editor of the sheet's field page (858): prompt,
// content, head or tail, line, position in percent of the table width,
// edit-box length and the overprint switch of one head or tail field.
//
//  1. The position runs from 0 to 99: the stored nColPecent is length x 100
//     + position, so a position of 100 would read back as the next length.
//  2. A new field is a label (length 0); a system field keeps its prompt and
//     content, and its length lies from 1 to that of the document's default
//     field of the same prompt; any other field keeps its length.
//  3. The prompt is stored in 20 bytes (GBK): a longer one is refused before
//     anything changes.
//  4. No two fields share a prompt; a new field never takes a place (side,
//     line, position) another field holds.

#include "platform/win/SpinButtonCtrl.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CFormTemplate;
class CQxDoc;

class CHeadNoteEditDlg : public CQxEditDlg {
public:
    static constexpr int kMaxPosition = 99;
    static constexpr int kPromptBytes = 20;

    explicit CHeadNoteEditDlg(BOOL bNew, CWnd* pParent = nullptr);

    CSpinButtonCtrl m_lineSpin;
    CSpinButtonCtrl m_lengthSpin;
    CSpinButtonCtrl m_positionSpin;
    CQxEdit m_contentEdit;
    CQxEdit m_promptEdit;
    CString m_strPrompt;
    CString m_strContent;
    int m_bHead = 1;
    int m_bTail = 0;
    int m_bPrint = 1;
    int m_bNoPrint = 0;
    CQxDoc* m_pDoc = nullptr;
    CFormTemplate* m_pTemplate = nullptr;
    int m_nIndex = -1;
    BOOL m_bNew;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
};
