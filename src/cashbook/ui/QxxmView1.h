#pragma once
// CQxxmView1: the grid view of entry by account (CQxxmDoc1): one total row;
// another operator's rows grey and not editable, wrong cells blue; the
// reconciliation marks shown as words; quantity, rate and amounts kept in
// line (CCashAmounts); the day checked as it is typed; the rate of a foreign
// currency filled from the rate table; the balances at the start and end of
// the month in the foot, the latter following the typing; and 查账 (43111),
// the account's book over the year.

#include "cashbook/ui/CashEntryView.h"

class CQxxmDoc1;

class CQxxmView1 : public CCashEntryView {
    DECLARE_DYNCREATE(CQxxmView1)
public:
    CQxxmView1();
    ~CQxxmView1() override;

    CQxxmDoc1* GetEntryDoc() const;

    void InitLayout() override;
    void GetCell(int row, int column, LPCTSTR region, CString& text, CString& type, int& editWidth, int& maxDecimals,
                 int entering) override;
    int IsCellEditable(int row, int column, LPCTSTR region) override;
    COLORREF GetTextColor(int column, int row, LPCTSTR region) override;
    int DrawCellCustom(CDC* pDC, int line, int item, LPCTSTR region) override;
    int MarkCode() const override;
    void OnCellChanged(const CString& text, int row, int column, LPCTSTR region) override;
    void OnCellEntered(int row, int column, LPCTSTR region) override;
    void OnActivateCell() override;
    void GetFieldValue(CFormHeadNote& field) override;
    void AddContextMenuItems(CMenu* pPopup) override;
    BOOL IsContextCommandEnabled(UINT nID) override;

    void OnFindAccountBook();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void CheckDay(int row, int column, const CString& text);
};
