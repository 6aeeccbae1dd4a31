#pragma once
// A one-line progress bar with its percentage in a borderless window, drawn
// only by its own steps: construct, Create with the number of items, Start,
// one StepIt per item, Hide.

#include "platform/win/Dialog.h"
#include "platform/win/Static.h"

class CProgressDlg : public CDialog {
public:
    explicit CProgressDlg(CWnd* pParent = nullptr);
    ~CProgressDlg() override;

    // Creates the window for `total` steps (a total below 1 counts as 1); FALSE when that fails.
    BOOL Create(int nTotal, CWnd* pParent = nullptr);
    virtual void StepIt();
    virtual void DrawBar(CDC* pDC);
    virtual void Start();
    virtual void Hide();

    int GetPos() const { return m_nPos; }
    int GetTotal() const { return m_nTotal; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CStatic m_frame;
    int m_nTotal = 100;
    int m_nPos = 1;
    COLORREF m_barColor = RGB(0, 0, 128);
};
