#pragma once
// CAstCardDoc: the fixed-asset cards of one class group (document type 111
// "固定资产卡片", opened with the right 0129). The group is a ledger account
// whose sub-accounts are fixed assets; the frame (CAstCardChildFrm) shows the
// group's cards in a list on the left (view kind 0) and the current card as a
// form over the drawn card on the right (view kind 1, an IAstCardForm).
//
// Design notes:
//  1. The document holds the class group (a ledger-account record), the
//     current card, the saved card (the current card as last loaded or
//     written: the reference of HasChanges), what the page read of the card
//     under its code (m_shownCard) and the codes, names and stored cards of
//     the list. Only WriteCard writes a card, and only over what the page
//     read (CAstRecord invariant 8: a refused save keeps the page as typed);
//     it renews the saved card. DeleteCards deletes only cards still stored
//     as the list read them.
//  2. Two setting texts of the type's settings list remember the class group
//     (default "171") and the code of the card shown last (default empty);
//     a list without exactly two texts is set to those defaults.
//  3. Opening: the account directory (pick mode 2) starts at the remembered
//     group and Cancel cancels the opening; the remembered card is loaded
//     with its full names and its two ledger balances. A code without a card
//     gives an empty card that keeps the code.
//  4. The card has 42 cells in ten rows on 900 x 120 units (cell numbers
//     below). BuildCard(FALSE), the screen card, leaves the seventeen value
//     cells that carry input controls empty and fills the five without (full
//     name of the asset, cost, full names of MO and ZO, depreciation taken);
//     BuildCard(TRUE), the printed card, fills every value cell.
//  5. Value cells are left-aligned and wrap their text (whole-line flag 0);
//     numbers are written unpadded with thousands separators and blank for 0:
//     quantity, life and run with at most 6 decimals, money with exactly 2;
//     a line break of the remarks is drawn as a line of the cell.
//  6. Without the right 0130 the document is read-only: it reports no change
//     and saving is disabled. "另存为" is always disabled.
//  7. Closing asks as every table document does (HasChanges after the form
//     read its controls, save on yes), then remembers the group and the card.

#include "docframe/ui/card/QxCardDoc.h"
#include "ledger/accounts/AstRecord.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/base/StringArray.h"

class CCmdUI;
class CView;
class IAstCardForm;

class CAstCardDoc : public CQxCardDoc {
    DECLARE_DYNCREATE(CAstCardDoc)
public:
    static constexpr int kDocType = 111;

    // The cells of the card (design note 4), left to right, top to bottom.
    enum Cell {
        kCellCode = 1,          // KNO            (edit 1012)
        kCellName = 3,          // full name of KNO
        kCellSpec = 5,          // ggtz           (1028)
        kCellLocation = 7,      // cfdd           (1029)
        kCellDepartment = 9,    // sybm           (1032)
        kCellCost = 11,         // cost
        kCellQuantity = 13,     // nu             (1015)
        kCellUnit = 15,         // dw             (1030)
        kCellPrice = 17,        // mmy            (1017)
        kCellInstall = 19,      // Amy            (1018)
        kCellSalvage = 21,      // zy             (1019)
        kCellMO = 23,           // MO             (1020)
        kCellMOName = 24,       // full name of MO
        kCellZO = 26,           // ZO             (1021)
        kCellZOName = 27,       // full name of ZO
        kCellBought = 29,       // BT             (1022)
        kCellMethod = 31,       // method name    (1027)
        kCellWorkUnit = 33,     // gb             (1031)
        kCellLife = 35,         // uy             (1024)
        kCellTaken = 37,        // depreciation taken
        kCellRun = 39,          // zt             (1025)
        kCellRemarks = 41,      // bz             (1026)
        kCellCount = 42
    };

    // The views: the list of the cards and the card form.
    enum ViewKind { kListView = 0, kFormView = 1 };

    CAstCardDoc();
    ~CAstCardDoc() override;

    // ---- overrides, in slot order ----
    void OnCloseDocument() override;
    void InitDocument() override;
    int IsReadOnly() override;
    int QueryOpen(int openMode) override;
    void LoadData() override;
    int SaveData(int mode) override;
    int HasChanges(CString& prompt) override;
    // A context-menu request on the card: the list view's context menu at that point.
    void OnCardContextMenu(CWnd* pWnd, CPoint point) override;
    CString GetCardTitle(int cardIndex) override;
    int GetCardOffset(int cardIndex) override;

    // ---- the card ----
    // The 42 cells, for the screen (FALSE) or for printing (TRUE) (design note 4).
    void BuildCard(BOOL bPrint);
    // "平均年限法", "工作量法", "年数和法", "双倍余额递减法" for 0 to 3 (the printed names); empty otherwise.
    static CString MethodName(int nMethod);

    // ---- what the views use ----
    // The list view (kind 0) or the card form view (kind 1); null when absent.
    CView* FindView(int nKind);
    // The form view as the document sees it; null when absent.
    IAstCardForm* GetForm();
    // Whether the operator may edit the cards (right 0130).
    static BOOL CanEdit();
    // The class group: its code, its account name, and a new group (its account
    // loaded when the code is not empty; an unknown code keeps the code only).
    CString GetGroupCode() const { return m_strGroupCode; }
    CString GetGroupName();
    void SetGroup(const CString& code);
    // Loads the card of the code as the current and the saved card (with names
    // and balances; a code without card: an empty card with that code) and
    // builds the screen card. The views load their controls afterwards.
    void SelectCard(const CString& code);
    // Fills the list's codes and names with the group's cards; the count.
    int ListCards();
    // Writes the current card unless it equals the saved card, in one
    // transaction, and makes it the saved card. FALSE after the engine's
    // message when the write failed (the stored card as it was). With pbWritten,
    // whether anything was written.
    BOOL WriteCard(BOOL* pbWritten = nullptr);
    // Deletes the cards of the codes as the list read them, in one transaction
    // (the accounts stay; CAstRecord::DeleteShown): a card changed or deleted
    // since stays, and the user is told after the transaction. The codes
    // really deleted in *pDeleted when given; FALSE after the engine's message.
    BOOL DeleteCards(const CStringArray& codes, CStringArray* pDeleted = nullptr);

    // Members, in order (design note 1).
    CZwSubt m_group{1};
    CAstRecord m_card;
    CAstRecord m_savedCard;
    CShownCard m_shownCard;
    CStringArray m_cardCodes;
    CStringArray m_cardNames;
    // The list's cards as ListCards read them, in the same order.
    std::vector<CAstRecord> m_listedCards;

protected:
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strGroupCode;
};
