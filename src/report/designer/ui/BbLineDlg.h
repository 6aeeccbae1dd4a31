#pragma once
// CBbLineDlg: the line and background dialog (template 828). It opens on the
// selection's edges (top, bottom, left, right), inner lines and background:
// a kind the selection does not share starts at "保持原状", a colour it does
// not share starts unset. It never changes the grid: GetSettings hands back
// the styles and colours with a flag for each that says to apply it.

#include "report/designer/QxbbDocCore.h"
#include "ui/QxDlg.h"

class CBbLineDlg : public CQxDlg {
public:
    // Kinds in the order of their radio buttons 1021..1024, then 1020.
    enum Kind { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kInner = 4 };
    static constexpr int kKeep = -1;  // the style "保持原状"

    CBbLineDlg(const CQxbbDocCore::SelectionLines& lines, CWnd* pParent = nullptr);

    // The edges left, top, right, bottom, the inner lines and the background, with apply flags.
    CQxbbDocCore::SelectionLines GetSettings() const;

    void SelectKind(int kind);
    void SelectStyle(int style);  // 0..3 or kKeep
    void SetLineColor(COLORREF color);
    void SetBackColor(COLORREF color);
    void OnLineColor();
    void OnBackColor();
    void OnKindButton(UINT nID);
    void OnStyleButton(UINT nID);

    int m_nKind = kTop;
    int m_style[5] = {};
    COLORREF m_color[5] = {};
    BOOL m_colorSet[5] = {};
    COLORREF m_back = 0xFFFFFF;
    BOOL m_backSet = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;

private:
    void ShowKind();
    void Redraw();
    CRect ItemRect(int id) const;
    // Opens the colour dialog under the sample; TRUE with the colour chosen.
    BOOL ChooseColor(int sampleId, COLORREF current, BOOL set, COLORREF& chosen);

    DECLARE_MESSAGE_MAP()
};
