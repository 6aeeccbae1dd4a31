#pragma once
// CQxxmView2: the grid view of entry by date (CQxxmDoc2): one total row; the
// name column and the fixed columns read-only; an account code looked up as
// it is typed (a beep and a blue cell for one that names no usable account);
// quantity, rate and amounts kept in line (CCashAmounts); the rate of a
// foreign currency filled from the rate table; the quantity columns shown
// as soon as the cursor leaves the code of a quantity or foreign-currency
// account, and hidden when none is left; the account directory (43507, F2,
// Enter on a bad code), 查账 (43111), 上一天 (43012) and 下一天 (43013).

#include "cashbook/ui/CashEntryView.h"

class CQxxmDoc2;

class CQxxmView2 : public CCashEntryView {
    DECLARE_DYNCREATE(CQxxmView2)
public:
    static constexpr UINT kDirectoryCommand = 43507;
    static constexpr UINT kPreviousDayCommand = 43012;
    static constexpr UINT kNextDayCommand = 43013;

    CQxxmView2();
    ~CQxxmView2() override;

    CQxxmDoc2* GetDateDoc() const;

    void InitLayout() override;
    int IsCellEditable(int row, int column, LPCTSTR region) override;
    void OnCellChanged(const CString& text, int row, int column, LPCTSTR region) override;
    void OnCellEntered(int row, int column, LPCTSTR region) override;
    void OnCellLeaving(int row, int column, LPCTSTR region) override;
    void GetFieldValue(CFormHeadNote& field) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;
    BOOL OnEnterKey() override;
    void OnActivateCell() override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    int MarkCode() const override;

    void OnAccountDirectory();
    void OnFindAccountBook();
    void OnPreviousDay();
    void OnNextDay();
    // Switches the template when the rows' accounts ask for the other one.
    void SwitchQuantityTemplate();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnAccountChanged(const CString& code, int row, int column);
    void FillRateFromTable(int row, int column);
    void StepDay(bool next);
};
