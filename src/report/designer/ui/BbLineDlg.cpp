/*
 * Edits the line style and colour of five kinds of line, plus one background colour, in arrays
 * indexed by kind. The constructor translates the selection's edge order into kind order, and
 * GetSettings translates it back with the apply flags. The buttons and colour choosers change only
 * the kind held in m_nKind or the background, then ask for a repaint. Painting reads the same
 * arrays, so the samples and the preview show the state that GetSettings would return.
 */
#include "report/designer/ui/BbLineDlg.h"

#include "platform/win/Brush.h"
#include "platform/win/DC.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Pen.h"
#include "platform/win/System.h"
#include "res/ReportViewResources.h"
#include "ui/QxColorDlg.h"

namespace {

// Indexed by Kind, so the order must follow the enum, not the numeric order of the control ids.
const int kKindIds[5] = {vxres::IDC_LINE_KIND_TOP, vxres::IDC_LINE_KIND_BOTTOM, vxres::IDC_LINE_KIND_LEFT, vxres::IDC_LINE_KIND_RIGHT,
                         vxres::IDC_LINE_KIND_INNER};
// Indexes 0 to 3 are the style values themselves; index 4 stands for kKeep, which is -1 and cannot
// be an index.
const int kStyleIds[5] = {vxres::IDC_LINE_STYLE_NONE, vxres::IDC_LINE_STYLE_THIN, vxres::IDC_LINE_STYLE_THICK, vxres::IDC_LINE_STYLE_DOTTED,
                          vxres::IDC_LINE_STYLE_KEEP};
// The dialog's kinds (top, bottom, left, right) in the selection's edge order (left, top, right, bottom).
const int kEdgeOfKind[4] = {1, 3, 0, 2};

}  // namespace

BEGIN_MESSAGE_MAP(CBbLineDlg, CQxDlg)
    ON_COMMAND_RANGE(vxres::IDC_LINE_KIND_INNER, vxres::IDC_LINE_KIND_RIGHT, OnKindButton)
    ON_COMMAND_RANGE(vxres::IDC_LINE_STYLE_NONE, vxres::IDC_LINE_STYLE_DOTTED, OnStyleButton)
    ON_COMMAND_RANGE(vxres::IDC_LINE_STYLE_KEEP, vxres::IDC_LINE_STYLE_KEEP, OnStyleButton)
    ON_COMMAND(vxres::IDC_LINE_COLOR_BUTTON, OnLineColor)
    ON_COMMAND(vxres::IDC_LINE_BACK_BUTTON, OnBackColor)
END_MESSAGE_MAP()

CBbLineDlg::CBbLineDlg(const CQxbbDocCore::SelectionLines& lines, CWnd* pParent)
    : CQxDlg((vxres::InstallReportViewResources(), vxres::IDD_REPORT_LINES), pParent) {
    for (int k = 0; k < 4; ++k) {
        const int e = kEdgeOfKind[k];
        // Kind kRight (3) reads edge 2, for example. An unshared style becomes kKeep, while an
        // unshared colour is still copied and only its flag marks it as unset.
        m_style[k] = lines.styleSame[e] ? lines.style[e] : kKeep;
        m_color[k] = lines.color[e];
        m_colorSet[k] = lines.colorSame[e];
    }
    m_style[kInner] = lines.innerStyleSame ? lines.innerStyle : kKeep;
    m_color[kInner] = lines.innerColor;
    m_colorSet[kInner] = lines.innerColorSame;
    m_back = lines.back;
    m_backSet = lines.backSame;
}

CQxbbDocCore::SelectionLines CBbLineDlg::GetSettings() const {
    CQxbbDocCore::SelectionLines s;
    for (int k = 0; k < 4; ++k) {
        const int e = kEdgeOfKind[k];
        // A kept style is returned as 0, which is also the value for no line; only styleSame tells
        // the two apart, so a caller must test the flag first.
        s.style[e] = m_style[k] == kKeep ? 0 : m_style[k];
        s.styleSame[e] = m_style[k] != kKeep;
        s.color[e] = m_color[k];
        s.colorSame[e] = m_colorSet[k];
    }
    s.innerStyle = m_style[kInner] == kKeep ? 0 : m_style[kInner];
    s.innerStyleSame = m_style[kInner] != kKeep;
    s.innerColor = m_color[kInner];
    s.innerColorSame = m_colorSet[kInner];
    s.back = m_back;
    s.backSame = m_backSet;
    return s;
}

BOOL CBbLineDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    SelectKind(kTop);
    return TRUE;
}

void CBbLineDlg::ShowKind() {
    for (int k = 0; k < 5; ++k) CheckDlgButton(kKindIds[k], k == m_nKind ? BST_CHECKED : BST_UNCHECKED);
    const int style = m_style[m_nKind];
    // Button 4 is compared with kKeep and the others with their own index, so one button is
    // checked for each value SelectStyle admits.
    for (int s = 0; s < 5; ++s)
        CheckDlgButton(kStyleIds[s], (s == 4 ? style == kKeep : style == s) ? BST_CHECKED : BST_UNCHECKED);
    Redraw();
}

void CBbLineDlg::SelectKind(int kind) {
    if (kind < 0 || kind > 4) return;
    m_nKind = kind;
    ShowKind();
}

void CBbLineDlg::SelectStyle(int style) {
    if (style != kKeep && (style < 0 || style > 3)) return;
    m_style[m_nKind] = style;
    ShowKind();
}

// Setting a colour also sets its flag; without it the sample would go on showing the colour as
// kept and GetSettings would not mark it for use.
void CBbLineDlg::SetLineColor(COLORREF color) {
    m_color[m_nKind] = color;
    m_colorSet[m_nKind] = TRUE;
    Redraw();
}

void CBbLineDlg::SetBackColor(COLORREF color) {
    m_back = color;
    m_backSet = TRUE;
    Redraw();
}

void CBbLineDlg::OnKindButton(UINT nID) {
    for (int k = 0; k < 5; ++k)
        if (kKindIds[k] == static_cast<int>(nID)) SelectKind(k);
}

void CBbLineDlg::OnStyleButton(UINT nID) {
    for (int s = 0; s < 5; ++s)
        if (kStyleIds[s] == static_cast<int>(nID)) SelectStyle(s == 4 ? kKeep : s);
}

// The result is in client coordinates, as painting needs. A missing control leaves the rectangle
// empty, which OnPaint takes as a sign to skip it.
CRect CBbLineDlg::ItemRect(int id) const {
    CRect r;
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

BOOL CBbLineDlg::ChooseColor(int sampleId, COLORREF current, BOOL set, COLORREF& chosen) {
    CRect sample;
    if (CWnd* item = GetDlgItem(sampleId)) item->GetWindowRect(&sample);
    // The sample's rectangle stays in screen coordinates here. An unset colour is passed as -1, a
    // value RGB never yields, so it cannot be confused with black or white.
    CQxColorDlg dlg(set ? current : static_cast<COLORREF>(-1), sample.left, sample.bottom, sample.Height(), this);
    if (dlg.DoModal() != IDOK) return FALSE;
    chosen = dlg.m_crChosen;
    return dlg.m_bChosen;
}

void CBbLineDlg::OnLineColor() {
    COLORREF chosen = 0;
    const BOOL set = ChooseColor(vxres::IDC_LINE_COLOR_SAMPLE, m_color[m_nKind], m_colorSet[m_nKind], chosen);
    m_colorSet[m_nKind] = set;
    if (set) m_color[m_nKind] = chosen;
    Redraw();
}

void CBbLineDlg::OnBackColor() {
    COLORREF chosen = 0;
    const BOOL set = ChooseColor(vxres::IDC_LINE_BACK_SAMPLE, m_back, m_backSet, chosen);
    m_backSet = set;
    if (set) m_back = chosen;
    Redraw();
}

void CBbLineDlg::Redraw() {
    // The colour setters can run before the window exists; then there is nothing to repaint.
    if (GetSafeHwnd()) Invalidate();
}

void CBbLineDlg::OnPaint() {
    CPaintDC dc(this);
    // An unset colour is shown as a white field with the text for "keep as is", so it differs from
    // a chosen white.
    const auto sample = [&](int id, BOOL set, COLORREF color) {
        const CRect r = ItemRect(id);
        if (r.IsRectEmpty()) return;
        dc.FillSolidRect(r, set ? color : RGB(255, 255, 255));
        if (!set) {
            dc.SetBkColor(RGB(255, 255, 255));
            dc.SetTextColor(RGB(0, 0, 0));
            dc.ExtTextOut(r.left + 2, r.top + 1, ETO_CLIPPED, r, CString("保持原状"));
        }
    };
    sample(vxres::IDC_LINE_COLOR_SAMPLE, m_colorSet[m_nKind], m_color[m_nKind]);
    sample(vxres::IDC_LINE_BACK_SAMPLE, m_backSet, m_back);
    CRect area = ItemRect(vxres::IDC_LINE_PREVIEW);
    if (area.IsRectEmpty()) return;
    area.DeflateRect(2, 2);
    dc.FillSolidRect(area, GetSysColor(COLOR_WINDOW));
    // The margins add up to 26 at each side and 16 at top and bottom: a 200 by 100 preview control
    // leaves 148 by 68 for the lines. The background fill reaches 4 pixels beyond them.
    area.DeflateRect(20, 10);
    dc.FillSolidRect(area, m_backSet ? m_back : GetSysColor(COLOR_WINDOW));
    area.DeflateRect(4, 4);
    const auto line = [&](int kind, CPoint from, CPoint to) {
        const int style = m_style[kind];
        // Style 0 draws nothing. kKeep passes this test and is drawn as a thin solid line, black
        // if its colour is unset.
        if (style == 0) return;
        // Only style 2 gets width 3; the dotted style must stay at width 1, since GDI draws PS_DOT
        // pens dotted only at that width.
        CPen pen(style == 3 ? PS_DOT : PS_SOLID, style == 2 ? 3 : 1, m_colorSet[kind] ? m_color[kind] : RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
        // The old pen goes back before pen is destroyed, because a GDI pen must not be deleted
        // while selected into a device context.
        dc.SelectObject(old);
    };
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    // Inner lines come first, so that the outer edges are drawn over their ends.
    line(kInner, CPoint(cx, area.top), CPoint(cx, area.bottom));
    line(kInner, CPoint(area.left, cy), CPoint(area.right, cy));
    line(kLeft, area.TopLeft(), CPoint(area.left, area.bottom));
    line(kTop, area.TopLeft(), CPoint(area.right, area.top));
    line(kRight, CPoint(area.right, area.top), area.BottomRight());
    line(kBottom, CPoint(area.left, area.bottom), area.BottomRight());
}
