#pragma once
// CQxxmView3: the view of the interest table (CQxxmDoc3) for either ledger.
//
//  1. A page total row at level 0 (下级同级); none at level 1, where parents
//     and their sub-accounts are listed together.
//  2. 子目 lists the accounts below the current row's account when it has
//     sub-accounts; 后退 lists the level above the current row's account and
//     returns to that account's row; the level and flag commands change the
//     document's value and reload; 刷新 reloads with the same conditions.
//  3. 查账 opens the module's account book (type 102 or 122) of the current
//     row's account for the whole year.
//  4. 记账 (cashier book only; on the context menu, and on the window's menu and tool bar
//     under IDR_CASHBOOK_INTEREST) posts the shown interest once per view
//     (CInterestPostDlg, PostInterest): after a posting it stays disabled in
//     this view, reloads included. The table is not reloaded by the posting.

#include "docframe/ui/grid/ForthView.h"
#include "res/ModuleIds.h"

class CQxxmDoc3;

class CQxxmView3 : public CForthView {
    DECLARE_DYNCREATE(CQxxmView3)
public:
    static constexpr UINT kBackCommand = 43012;
    static constexpr UINT kSubAccountsCommand = 43013;
    static constexpr UINT kViewBookCommand = 43111;
    static constexpr UINT kRefreshCommand = kReloadCommand;
    static constexpr UINT kIncludeCommand = 43512;
    static constexpr UINT kOwnBookCommand = 43513;
    static constexpr UINT kNextLevelCommand = 43515;
    static constexpr UINT kAllLevelsCommand = 43516;
    static constexpr UINT kRemoveZeroCommand = 43517;
    static constexpr UINT kPostCommand = vxres::ID_INTEREST_POST;

    CQxxmView3();
    ~CQxxmView3() override;

    CQxxmDoc3* GetInterestDoc() const;

    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;

    void OnSubAccounts();
    void OnBack();
    void OnNextLevel();
    void OnAllLevels();
    void OnToggleInclude();
    void OnToggleOwnBook();
    void OnToggleRemoveZero();
    void OnViewBook();
    void OnPost();
    void OnRefresh();

    int m_bPostAllowed = 1;

protected:
    void OnUpdateCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Enabled state; check -1 none, else the check mark.
    BOOL CommandState(UINT nID, int& check);
    bool HasSubAccounts(const CString& code) const;
    void Reload();
};
