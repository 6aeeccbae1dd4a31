/*
 * Keeps a row of text panes for a frame window and draws them with a sizing grip at the right end.
 * SetIndicators builds the pane list; afterwards the program changes panes directly, or
 * OnUpdateCmdUI offers them to the frame's handlers, which write back through StatusCmdUI into the
 * same setters. Pane rectangles are not stored: Layout works them out from the pane list and the
 * client width when painting or GetItemRect needs them, so a change of text or size only asks for
 * a repaint.
 */
#include "platform/win/StatusBar.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "platform/win/CmdUI.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/PaintDC.h"
#include "platform/win/QtText.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {
constexpr int kGap = 2;          // between panes and at the bar's ends
constexpr int kTextMargin = 3;   // inside a pane's border, each side
constexpr int kGrip = 14;        // the sizing grip in the right corner

// A pane's state from its update handler (invariant 3).
class StatusCmdUI : public CCmdUI {
public:
    CStatusBar* bar = nullptr;
    // The base method is not called, so m_bEnableChanged is set here. Only the disabled bit
    // changes; a stretch or borderless pane stays one.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? style : style | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override {
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? style | SBPS_POPOUT : style);
    }
    void SetText(const char* text) override { bar->SetPaneText(static_cast<int>(m_nIndex), text); }
};
}  // namespace

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    // The bar lies flat along its side: no border bits.
    m_dwStyle &= ~CBRS_BORDER_ANY;
    return CreateBarWindow(pParentWnd, dwStyle & (WS_CHILD | WS_VISIBLE), nID, nullptr);
}

// Until the widget exists the application font is used, so panes can be measured before Create.
int CStatusBar::TextWidth(const CString& text) const {
    QFont font = GetWidget() ? GetWidget()->font() : QGuiApplication::font();
    return QFontMetrics(font).horizontalAdvance(vx::win::ToQString(text));
}

// Replaces the former panes with their styles and texts. lpIDArray must hold nIDCount ids. A
// string that fails to load turns the result to FALSE, but its pane is still added, so pane
// indexes go on matching the array.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    m_panes.clear();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // On a screen 1920 pixels wide a separator gets a text width of 480.
    const int quarter = screen ? screen->geometry().width() / 4 : 200;
    BOOL ok = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id == ID_SEPARATOR) {
            pane.cxText = quarter;
        } else {
            if (!vx::win::LoadStringResource(pane.id, pane.text)) ok = FALSE;
            pane.cxText = TextWidth(pane.text);
        }
        m_panes.push_back(pane);
    }
    if (QWidget* w = GetWidget()) w->update();
    return ok;
}

// A bad index gives 0, which is also the id of a separator.
UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].id : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].id == nIDFind) return i;
    return -1;
}

std::vector<CRect> CStatusBar::Layout() const {
    CRect client;
    GetClientRect(&client);
    int fixed = kGap;
    int stretchCount = 0;
    for (const Pane& p : m_panes) {
        fixed += p.cxText + 2 * kTextMargin + kGap;
        if (p.style & SBPS_STRETCH) ++stretchCount;
    }
    // Example: a client 500 wide with a stretch pane of 100 and a plain pane of 40. fixed is 2 +
    // 108 + 48 = 158, so spare is 500 - 14 - 158 = 328. The first pane runs from 2 to 436, the
    // second from 438 to 484. When the bar is too narrow, spare is 0 and the panes run past its
    // right end at their own widths.
    const int spare = std::max(0, static_cast<int>(client.Width()) - kGrip - fixed);
    std::vector<CRect> rects;
    int x = kGap, given = 0, seen = 0;
    for (const Pane& p : m_panes) {
        int w = p.cxText + 2 * kTextMargin;
        if ((p.style & SBPS_STRETCH) && stretchCount > 0) {
            ++seen;
            // The last stretch pane takes what division left over.
            int share = seen == stretchCount ? spare - given : spare / stretchCount;
            given += share;
            w += share;
        }
        rects.emplace_back(x, kGap, x + w, std::max<int>(kGap + 1, client.bottom - 1));
        x += w + kGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    std::vector<CRect> rects = Layout();
    *lpRect = nIndex >= 0 && nIndex < static_cast<int>(rects.size()) ? rects[static_cast<size_t>(nIndex)] : CRect();
}

// A bad index leaves the three results untouched.
void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    const Pane& p = m_panes[static_cast<size_t>(nIndex)];
    nID = p.id;
    nStyle = p.style;
    cxWidth = p.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    p.id = nID;
    p.style = nStyle;
    p.cxText = std::max(0, cxWidth);
    if (QWidget* w = GetWidget()) w->update();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    // Update handlers may set the same style again and again, so an unchanged one returns before
    // asking for a repaint.
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[static_cast<size_t>(nIndex)].style == nStyle) return;
    m_panes[static_cast<size_t>(nIndex)].style = nStyle;
    if (QWidget* w = GetWidget()) w->update();
}

CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].text : CString();
}

// Null counts as an empty text. FALSE means a bad index; an unchanged text is a success without a
// repaint. The pane's width does not follow the new text.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    CString text = lpszNewText ? lpszNewText : "";
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    if (p.text == text) return TRUE;
    p.text = text;
    if (bUpdate)
        if (QWidget* w = GetWidget()) w->update();
    return TRUE;
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    QFont font = GetWidget() ? GetWidget()->font() : QGuiApplication::font();
    // With a font 16 pixels high the bar is 16 + 4 + 4 = 24 high. A width of 32767 stands for the
    // whole side.
    const int height = QFontMetrics(font).height() + 2 * kGap + 4;
    return CSize(bStretch && bHorz ? 32767 : 0, height);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    if (!pTarget) return;
    StatusCmdUI ui;
    ui.bar = this;
    for (int i = 0; i < GetCount(); ++i) {
        UINT id = m_panes[static_cast<size_t>(i)].id;
        if (id == ID_SEPARATOR) continue;
        ui.m_nID = id;
        // The index tells the overrides of StatusCmdUI which pane to change, so it must be set
        // before DoUpdate.
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        // A pane nobody updates keeps its state.
        ui.DoUpdate(pTarget, FALSE);
    }
}

void CStatusBar::OnPaint() {
    CPaintDC dc(this);
    QPainter* p = dc.GetPainter();
    if (!p) return;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    p->setFont(GetWidget()->font());
    std::vector<CRect> rects = Layout();
    for (size_t i = 0; i < rects.size(); ++i) {
        const Pane& pane = m_panes[i];
        const CRect& r = rects[i];
        if (!(pane.style & SBPS_NOBORDERS)) {
            // Shadow above and to the left makes the pane look sunken; swapping the colours raises
            // it.
            COLORREF tl = GetSysColor(COLOR_BTNSHADOW), br = GetSysColor(COLOR_BTNHIGHLIGHT);
            if (pane.style & SBPS_POPOUT) std::swap(tl, br);
            dc.Draw3dRect(&r, tl, br);
        }
        // The border is already drawn, so a disabled pane loses only its text.
        if (pane.style & SBPS_DISABLED) continue;
        p->setPen(Qt::black);
        p->drawText(QRect(r.left + kTextMargin, r.top, r.Width() - 2 * kTextMargin, r.Height()),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, vx::win::ToQString(pane.text));
    }
    // The sizing grip: three short diagonals in the right corner.
    p->setPen(QColor(128, 128, 128));
    // The longest line reaches 2 + 12 = 14 pixels in from the right, the width that Layout keeps
    // free as kGrip.
    for (int k = 4; k <= 12; k += 4)
        p->drawLine(client.right - 2, client.bottom - 2 - k, client.right - 2 - k, client.bottom - 2);
}

void CStatusBar::OnSize(UINT, int, int) {
    if (QWidget* w = GetWidget()) w->update();
}

void CStatusBar::OnLButtonDown(UINT, CPoint) {}
void CStatusBar::OnLButtonDblClk(UINT, CPoint) {}
