#pragma once
// CTopWordList: the column-header block list of the sheet's block page, one
// row per block of the working template: its text and its two corners.
//
//  1. The private clipboard format is 541: for each copied block its text,
//     "\n", then "col1,row1,col2,row2", "\n". A text of an odd number of
//     lines pastes nothing; pasted blocks are appended as they are (the
//     sheet's OK checks the tiling).
//  2. Every change goes straight into the working template.

#include "ui/QxListCtrl.h"

class CFormTemplate;
class CQxDoc;

class CTopWordList : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 541;

    CTopWordList();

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
    // "取默认值": one block per shown column.
    void OnDefaults();

    CQxDoc* m_pDoc = nullptr;
    CFormTemplate* m_pTemplate = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
};
