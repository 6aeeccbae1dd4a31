#pragma once
// CZwFaShengEView: the view of the balance and turnover table
// (CZwFaShengEDoc): the accounts' rows with one total row, 子目余额 and 后退 to
// go down into a row's sub-accounts and back up, the toggles of the level and
// of the record-state and dropping options, and 刷新.
//
//  1. The total row sums the debit and credit turnovers and the signed
//     opening and closing amounts of the rows that count (each line once,
//     CZwFaShengEDoc note 5); a shown direction column gets the sign of its
//     amount total, or of its quantity total when the amount is level, as
//     "借" or "贷", or "平" when both are level, and the amount and quantity
//     totals of that group are shown as that sign times their value: rows
//     whose closing balances sum to -500.00 total "贷" and 500. The screen,
//     the printout and the workbook export (GetTotalLineTexts, with the
//     direction words in their columns) show the same total line.
//  2. With the name column hidden the code column shows the names; the
//     workbook export gives that column the code, a blank and the name
//     without its indent, so that the exported table keeps both.
//  3. The head fields "账户代码", "账户名称" and "日期" show the parent
//     account, its name and the period.
//  4. Going down, going back, a toggle and 刷新 reload the rows; when the
//     kinds of the listed accounts change, the view takes the document's new
//     template (columns, header blocks, print format and widths). After a
//     reload the current row lies inside the body, in column 0; going back
//     makes the account just left the current row.
//  5. The toggles change the document's members only; the remembered
//     conditions stay those of the last conditions dialog.
//  6. The update handlers enable and check each command by the same rule as
//     the context menu (CommandState), so that menu bar, keys and context
//     menu agree.

#include "docframe/ui/grid/ForthView.h"

class CZwFaShengEDoc;

class CZwFaShengEView : public CForthView {
    DECLARE_DYNCREATE(CZwFaShengEView)
public:
    static constexpr UINT kBackCommand = 43012;
    static constexpr UINT kSubAccountsCommand = 43013;
    static constexpr UINT kRefreshCommand = kReloadCommand;
    static constexpr UINT kIncludeCommand = 43512;
    static constexpr UINT kOwnBookCommand = 43513;
    static constexpr UINT kNextLevelCommand = 43515;
    static constexpr UINT kAllLevelsCommand = 43516;
    static constexpr UINT kDropLevelCommand = 43517;
    static constexpr UINT kDropQuietCommand = 43518;

    CZwFaShengEView();
    ~CZwFaShengEView() override;

    CZwFaShengEDoc* GetBalanceDoc() const;

    // ---- CForthView ----
    void InitLayout() override;
    void GetFieldValue(CFormHeadNote& field) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    void AccumulateRow(int row, CDoubleArray& sums) override;
    void DrawTotalValues(int firstLine, int lastLine, CStringArray& texts, CDC* pDC) override;
    // The total line with the direction words in their columns (note 1).
    void GetTotalLineTexts(CStringArray& texts) override;
    // The code column with the name column hidden: code and name (note 2).
    void GetExportCellText(int row, int column, CString& text) override;

    // Whether a command is enabled, and its check mark (-1 none, 0, 1) (note 6).
    BOOL CommandState(UINT nID, int& check);

    // ---- commands ----
    void OnSubAccountBalance();
    void OnBack();
    void OnRefresh();
    void OnNextLevel();
    void OnAllLevels();
    void OnToggleInclude();
    void OnToggleOwnBook();
    void OnToggleDropLevel();
    void OnToggleDropQuiet();
    void OnUpdateCommand(CCmdUI* pCmdUI);

    // Whether the table lists the next level only (the level at the last layout).
    int m_bNextLevel = 1;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Reloads the rows and brings the view up to date (note 4); with bRelayout
    // the layout is redone even when the template stayed.
    void Reload(bool bRelayout);
    // Takes the document's template: layout, print format, column widths.
    void Relayout();
    // The code column is shown.
    bool HasCodeColumn() const;
    // Gives the amount and quantity totals of each group with a shown
    // direction column their direction, and puts the direction's word into
    // `words` at that column (note 1).
    void ApplyTotalDirections(CStringArray& texts, CStringArray& words);
};
