#pragma once
// CAstCardListView: the left pane of the fixed-asset card window: the cards
// of the document's class group (代码, 名称), one row each, from which the
// user picks the card the form shows, and where cards are deleted.
//
//  1. Selecting exactly one row shows its card in the form. Before the card
//     shown is left, unsaved edits are asked about as closing the document
//     asks (HasChanges, then saved on yes); Cancel, or a save that failed,
//     keeps the card shown and puts the selection back on its row. The card
//     is shown after the selection's notification is over (a posted message):
//     a save refills the list, which must not happen while the list is still
//     changing its selection.
//  2. Every card written refills the list with its row selected, whether its
//     code is new or the one the form started with (a remembered code that
//     had no card). Rows the program selects itself (at the start, after a
//     save) load nothing: the document already holds that card.
//  3. Deleting needs the right 0130 and a yes to "真的要删除被选择固定资产卡片
//     吗？"; only the AST rows go, in one transaction, the accounts and their
//     postings stay. Only cards still stored as the list read them go; the
//     others are named and stay, and the list reads its rows again. A deleted
//     card that the form shows keeps no unsaved edits. After deleting one card
//     the row at its place (or the last row) is selected, which shows that card.
//  4. The Delete key without Shift, Ctrl or Alt deletes; 43713 passes the
//     focus to the form.

#include "ui/QxListView.h"

class CAstCardDoc;

class CAstCardListView : public CQxListView {
    DECLARE_DYNCREATE(CAstCardListView)
public:
    // Posted to the list to show the selected card (design note 1).
    static constexpr UINT kShowCardMessage = WM_APP + 0x111;

    CAstCardListView();
    ~CAstCardListView() override;

    CAstCardDoc* GetCardDoc() const;

    // ---- overrides ----
    void OnInitialUpdate() override;
    void GetColumns(CUIntArray& widths, CStringArray& captions) override;
    void FillRows() override;
    void AddMenuItems(CMenu* pPopup) override;
    void GetIcons(CUIntArray& icons) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void OnDelete() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // Refills the list and selects the row of the code, loading nothing
    // (design note 2); the row, -1 when the code has none.
    int RefillAndSelect(const CString& code);
    // Refills the list and selects its first row, which shows that card.
    void RefillAndShowFirst();
    // Shows the card of the code in the form (design note 1); FALSE when the
    // user kept the card shown.
    BOOL ShowCard(const CString& code);

protected:
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnShowSelectedCard(WPARAM wParam, LPARAM lParam);
    void OnNextPane();
    DECLARE_MESSAGE_MAP()

private:
    // Selects only the row of the code (none when it has no row), quietly.
    int SelectOnly(const CString& code);

    int m_nQuiet = 0;  // selections made by the program (design note 2)
    bool m_bShowPosted = false;  // a selected card waits to be shown (design note 1)
};
