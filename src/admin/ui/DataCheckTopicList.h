#pragma once
// CDataCheckTopicList: the topic list of the data-relation check: number,
// topic and formula per row, the verdict as the row's picture (703 not
// evaluated, 702 failed, 700 does not hold, 701 holds).
//
//  1. New, modify, delete and paste write topics and need right "0004";
//     "检测" (open) needs right "0003"; cut is never offered. Each writing
//     operation asks again itself, whatever route reached it.
//  2. Copy and paste use the private text of format 537: a topic, "\n", its
//     formula, "\n" for each row; a pasted text whose topics cannot all be
//     stored stores none.

#include "ui/QxListCtrl.h"

class CDataCheckDlg;

class CDataCheckTopicList : public CQxListCtrl {
public:
    static constexpr UINT kClipboardFormat = 537;

    explicit CDataCheckTopicList(CDataCheckDlg* pDlg) : m_pDlg(pDlg) {}

    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    UINT GetClipboardFormat() override { return kClipboardFormat; }
    CString GetDatabasePath() override;
    void GetIcons(CUIntArray& icons) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCopy() override;
    void OnPaste() override;
    // Reloads the rows from the year file, each with the verdict last found
    // for its number; with bKeepSelection the selected numbers stay selected.
    virtual void Refill(BOOL bKeepSelection);

private:
    // Selects the row of the topic number alone; its index or -1.
    int SelectNumber(LONG nNumber);

    CDataCheckDlg* m_pDlg;
};
