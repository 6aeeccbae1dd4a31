#include "platform/win/SplitterWnd.h"

#include <algorithm>

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QSplitter>

#include "platform/base/RuntimeClass.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/View.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

namespace {

constexpr int kMaxPanes = 16;

QSplitter* SplitterOf(QWidget* w) { return qobject_cast<QSplitter*>(w); }

}  // namespace

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

int CSplitterWnd::PaneIndex(int row, int col) const {
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return -1;
    return m_nRows == 1 ? col : row;
}

int CSplitterWnd::IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    if (!pParentWnd || !pParentWnd->GetWidget() || GetWidget()) return FALSE;
    if (nRows < 1 || nCols < 1 || (nRows > 1 && nCols > 1) || nRows * nCols > kMaxPanes) return FALSE;
    auto* splitter = new QSplitter(nRows == 1 ? Qt::Horizontal : Qt::Vertical, pParentWnd->GetWidget());
    splitter->setChildrenCollapsible(false);
    if (!CreateControl(splitter, dwStyle | WS_CHILD, CRect(), pParentWnd, nID)) {
        delete splitter;
        return FALSE;
    }
    m_nRows = nRows;
    m_nCols = nCols;
    // Design note 1.
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->SetClientWindow(this);
    QObject::connect(splitter, &QSplitter::splitterMoved, SignalContext(), [this](int, int) { m_bUserSized = true; });
    // Design note 2: the pane that takes the focus is the frame's active view.
    // The splitter's window may go before the connection's context does: the guard says when.
    // Only the splitter's own frame takes a pane: while that frame's window is being taken
    // down, a pane may still get the focus, and the nearest frame above it is then the main
    // window, which would keep a view that is about to be deleted.
    QPointer<QSplitter> alive(splitter);
    CFrameWnd* owner = nullptr;
    for (CWnd* w = pParentWnd; w && !owner; w = w->GetParent()) owner = dynamic_cast<CFrameWnd*>(w);
    QPointer<QWidget> ownerWidget(owner ? owner->GetWidget() : nullptr);
    QObject::connect(qApp, &QApplication::focusChanged, SignalContext(),
                     [this, alive, owner, ownerWidget](QWidget*, QWidget* now) {
        if (!alive || !now) return;
        if (owner && (!ownerWidget || CWnd::FromWidget(ownerWidget) != owner)) return;
        for (int i = 0; i < m_nRows * m_nCols; ++i) {
            auto* view = dynamic_cast<CView*>(m_panes[i]);
            if (!view || !view->GetWidget()) continue;
            if (view->GetWidget() == now || view->GetWidget()->isAncestorOf(now)) {
                CFrameWnd* frame = view->GetParentFrame();
                if (frame && (!owner || frame == owner)) frame->SetActiveView(view, FALSE);
                return;
            }
        }
    });
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    const int index = PaneIndex(row, col);
    QSplitter* splitter = SplitterOf(GetWidget());
    if (index < 0 || m_panes[index] || !splitter || !pViewClass) return FALSE;
    CFrameWnd* frame = nullptr;
    for (CWnd* w = GetParent(); w && !frame; w = w->GetParent()) frame = dynamic_cast<CFrameWnd*>(w);
    if (!frame) return FALSE;
    CCreateContext context;
    if (pContext) context = *pContext;
    context.m_pNewViewClass = pViewClass;
    CView* view = frame->CreatePaneView(&context, this, static_cast<UINT>(IdFromRowCol(row, col)));
    if (!view) return FALSE;
    // The panes stand in the order of their places, whatever the order they were made in.
    int position = 0;
    for (int i = 0; i < index; ++i)
        if (m_panes[i]) ++position;
    splitter->insertWidget(position, view->GetWidget());
    m_panes[index] = view;
    m_ideal[index] = m_nRows == 1 ? sizeInit.cx : sizeInit.cy;
    RecalcLayout();
    return TRUE;
}

int CSplitterWnd::CurrentSize(int index) const {
    // The splitter's own sizes: a hidden splitter keeps them without placing its panes.
    QSplitter* splitter = SplitterOf(GetWidget());
    CWnd* pane = m_panes[index];
    if (!splitter || !pane || !pane->GetWidget()) return 0;
    const int position = splitter->indexOf(pane->GetWidget());
    const QList<int> sizes = splitter->sizes();
    return position >= 0 && position < sizes.size() ? sizes[position] : 0;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    const int index = PaneIndex(row, col);
    return index < 0 ? nullptr : m_panes[index];
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    cxCur = cxMin = 0;
    const int index = m_nRows == 1 ? PaneIndex(0, col) : -1;
    if (index < 0) return;
    cxMin = m_minimum[index];
    cxCur = CurrentSize(index);
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    const int index = m_nRows == 1 ? PaneIndex(0, col) : -1;
    if (index < 0) return;
    m_ideal[index] = cxIdeal;
    m_minimum[index] = cxMin;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    cyCur = cyMin = 0;
    const int index = m_nCols == 1 && m_nRows > 1 ? PaneIndex(row, 0) : -1;
    if (index < 0) return;
    cyMin = m_minimum[index];
    cyCur = CurrentSize(index);
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    const int index = m_nCols == 1 && m_nRows > 1 ? PaneIndex(row, 0) : -1;
    if (index < 0) return;
    m_ideal[index] = cyIdeal;
    m_minimum[index] = cyMin;
}

void CSplitterWnd::RecalcLayout() {
    QSplitter* splitter = SplitterOf(GetWidget());
    if (!splitter) return;
    const int count = m_nRows * m_nCols;
    QList<int> sizes;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        if (!m_panes[i] || !m_panes[i]->GetWidget()) continue;
        QWidget* w = m_panes[i]->GetWidget();
        if (m_nRows == 1) w->setMinimumWidth(m_minimum[i]);
        else w->setMinimumHeight(m_minimum[i]);
        sizes.append(m_ideal[i]);
        last = static_cast<int>(sizes.size()) - 1;
    }
    if (last < 0) return;
    // Design note 3: the last pane takes the rest.
    const int total = m_nRows == 1 ? splitter->width() : splitter->height();
    int used = 0;
    for (int i = 0; i < last; ++i) used += sizes[i];
    sizes[last] = std::max(sizes[last], total - used - splitter->handleWidth() * last);
    splitter->setSizes(sizes);
    for (int i = 0; i < splitter->count(); ++i) splitter->setStretchFactor(i, i == last ? 1 : 0);
}

void CSplitterWnd::OnSize(UINT, int, int) {
    if (!m_bUserSized) RecalcLayout();
}

void CSplitterWnd::ActivateNext(BOOL bPrev) {
    const int count = m_nRows * m_nCols;
    int current = -1;
    CFrameWnd* frame = nullptr;
    for (int i = 0; i < count && !frame; ++i)
        if (auto* view = dynamic_cast<CView*>(m_panes[i])) frame = view->GetParentFrame();
    if (!frame) return;
    for (int i = 0; i < count; ++i)
        if (m_panes[i] && m_panes[i] == frame->GetActiveView()) current = i;
    for (int step = 1; step <= count; ++step) {
        const int i = ((current < 0 ? (bPrev ? 0 : count - 1) : current) + (bPrev ? count - step : step)) % count;
        if (auto* view = dynamic_cast<CView*>(m_panes[i])) {
            frame->SetActiveView(view, FALSE);
            view->SetFocus();
            return;
        }
    }
}
