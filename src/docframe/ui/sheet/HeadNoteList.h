#pragma once
// CHeadNoteList: the head and tail field list of the sheet's field page, one
// row per field of the working template.
//
//  1. The private clipboard format is 542: seven lines per copied field
//     (prompt, content, then tail flag, line, nColPecent, overprint flag and
//     system flag as numbers), each ended by "\n". A text whose line count
//     is not a multiple of seven pastes nothing; pasted fields are appended
//     as they are, system flag included.
//  2. A system field is never deleted.
//  3. Every change goes straight into the working template.

#include "ui/QxListCtrl.h"

class CFormTemplate;
class CQxDoc;

class CHeadNoteList : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 542;
    static constexpr int kLinesPerField = 7;

    CHeadNoteList();

    void FillRows();

    BOOL CopyToClipboard(BOOL bCut) override;
    int ReadClipboard(CStringArray& texts, BOOL* pbCut) override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override { return kClipboardFormat; }
    int GetColumnFormat(int nColumn) override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;
    // "取默认值": the document's default fields.
    void OnDefaults();

    CQxDoc* m_pDoc = nullptr;
    CFormTemplate* m_pTemplate = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};
