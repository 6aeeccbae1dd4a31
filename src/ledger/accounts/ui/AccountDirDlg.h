#pragma once
// CAccountDirDlg: the account directory (template 860), the one dialog through
// which the program sets up, browses and picks the accounts of the general
// ledger (ledger flag 1, table Subt) or of the cashier book (0, table XM), one
// level at a time. Used four ways: to set up accounts (pick mode 0), to set
// up accounts and adjust their opening balances (opening-balance flag), to
// choose an account for a field (pick mode 1 a detail account, 2 and 3 any
// account), and to choose accounts, months and multi-column options for a
// book query (query flag, pick mode 3).
//
//  1. The constructor's arguments are kept in the public members, which the
//     caller may set further before DoModal (the multi-selection flag, the
//     period text "YYYYMMEE", the codes to preselect) and reads after IDOK:
//     m_strCode the chosen account, m_strCodeText, the months as two-digit
//     texts, m_selectedCodes, the options and the first-page amount columns
//     (3..50; while the dialog runs the member holds the list index).
//  2. Open never closes the dialog by itself: every close with OK runs
//     CloseWithOK, which in the query refuses bad months with the focus on the
//     month at fault.
//  3. The opening-balance flag is 0 while the query flag is set.
//  4. New, modify, delete, paste and the attributes write the account table
//     at once through the logic layer (AccountDirectory.h, CZwSubt,
//     COpeningBalance); Cancel undoes nothing. Without the edit right none of
//     them is offered, and choosing still works.
//  5. Three heights: the list band only (set up), with the code, month or
//     totals band (opening balances, query), and with the multi-column band
//     (query of an account with sub-accounts and 多栏账 ticked).
//  6. For cashier accounts the first option is the value of 对方账户 (1057)
//     after OK and after closing with 关闭.

#include "platform/base/StringArray.h"
#include "ui/QxCodePickDlg.h"
#include "ui/QxEdit.h"

class CDaoDatabase;

class CAccountDirDlg : public CQxCodePickDlg {
public:
    // The list command of the attributes.
    static constexpr UINT kAttributesCommand = 43500;

    CAccountDirDlg(int nLedger, CDaoDatabase* pDatabase, int nMode, const CString& initialCode, BOOL bQuery = FALSE,
                   BOOL bOpening = FALSE, int nFirstOption = 0, int nThisBook = 1, BOOL bMultiColumn = FALSE,
                   BOOL bHideEmpty = FALSE, BOOL bRepeatDate = FALSE, int nFirstPageColumns = 5,
                   BOOL bOpenSubPages = FALSE, CWnd* pParent = nullptr);

    // ---- the hooks of the code-pick dialog, in slot order ----
    BOOL IsCommandEnabled(UINT nID) override;
    void SetupColumns() override;
    void GetRowTexts() override;
    void AddMenuItems(CMenu* pPopup) override;
    BOOL IsCommandAllowed(UINT nID) override;
    void GetIcons(CUIntArray& icons) override;
    int GetColumnFormat(int nColumn) override;
    UINT GetClipboardFormat() override;
    void CloseWithOK() override;
    BOOL CodeExists(const CString& code) override;
    BOOL IsCodeUsed(const CString& code) override;
    BOOL IsLeafCode(const CString& code) override;
    BOOL CanOpenCode(const CString& code) override;
    BOOL OnNewOrModify(CString& code, BOOL bNew) override;
    BOOL CanDelete(const CString& code, const CString& shownName) override;
    void DeleteCodes(const CString& code) override;
    int LoadCodeRecords(int nValue, CStringArray& codes) override;
    BOOL MoveOrCopyCodes(CDaoDatabase* pSource, const CString& oldCode, const CString& newCode, BOOL bCut) override;
    void InitControls() override;
    void AfterInit() override;

    // Replaces the codes by the codes of those accounts of the database and
    // all their sub-accounts; the count.
    int ExpandCodes(CDaoDatabase* pDatabase, CStringArray& codes);
    // The attributes of the selected accounts (button 1047, command 43500).
    void OnAttributes();
    // Shows the multi-column controls and sets the height (rules of a change of the code text).
    void UpdateMultiColumn();
    // The client heights of the three bands (invariant 5): 0 list, 1 with the bottom row, 2 whole.
    int GetBandHeight(int nBand) const;
    // The band the dialog now shows.
    int GetCurrentBand() const { return m_nBand; }
    // Whether the program has a ledger module.
    static BOOL HasLedgerModule();

    int m_nLedger;
    CString m_strCodeText;
    CString m_strStartMonth;
    CString m_strEndMonth;
    int m_bQuery;
    int m_bOpening;
    int m_nFirstOption;
    int m_nThisBook;
    int m_nFirstOptionCopy;
    int m_bMultiColumn;
    int m_bHideEmpty;
    int m_bRepeatDate;
    int m_nFirstPageColumns;
    int m_bOpenSubPages;
    int m_bMultiSelect = 0;
    CString m_strPeriod;
    CStringArray m_selectedCodes;
    int m_bEditRight;
    int m_nDirection = 1;
    int m_nListHeight = 0;
    int m_nBottomHeight = 0;
    int m_nFullHeight = 0;
    CQxEdit m_codeEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDescend();
    void OnNewButton();
    void OnModifyButton();
    void OnDeleteButton();
    void OnBack();
    void OnCodeTextChanged();
    void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMultiColumnClicked();
    DECLARE_MESSAGE_MAP()

private:
    void SetBand(int nBand);
    void ShowControl(unsigned id, bool show);
    void EnableControl(unsigned id, bool enable);
    // The module of the log entries: 1 ledger, 2 cashier book.
    int LogModule() const { return m_nLedger ? 1 : 2; }
    // Refuses a month with its message and the focus on it.
    void RefuseMonth(const char* text, unsigned id);

    int m_nBand = 0;
    bool m_bFilling = false;
};
