/*
 * Divides a frame's client into view panes in two ways that share the table m_panes, with
 * m_bDynamic telling them apart. A static splitter leaves the placing to a QSplitter and gets its
 * panes one by one from CreateView, after CreateStatic. A dynamic one is a plain widget with its
 * own bars and split boxes: a released handle calls OnBarReleased or OnSplitBoxReleased, these
 * split or delete a row or column, and LayoutDynamic places everything anew. In both, the nearest
 * frame above makes the views, and the pane that takes the focus becomes that frame's active view.
 */
#include "platform/win/SplitterWnd.h"

#include <algorithm>

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QMouseEvent>
#include <QPalette>
#include <QSplitter>

#include "platform/base/RuntimeClass.h"
#include "platform/win/FrameWnd.h"
#include "platform/win/Document.h"
#include "platform/win/View.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

namespace {

// Must match the length of m_panes, m_ideal and m_minimum, which are indexed up to this bound.
constexpr int kMaxPanes = 16;

// Null for a dynamic splitter, whose widget is a DynamicArea; CreateView refuses on that and
// CurrentSize gives 0.
QSplitter* SplitterOf(QWidget* w) { return qobject_cast<QSplitter*>(w); }

constexpr int kBar = 5;  // the width of a dynamic splitter's bar
constexpr int kBox = 7;  // the thickness of a split box

// The client of a dynamic splitter: places its panes whenever it is resized.
class DynamicArea : public QWidget {
public:
    DynamicArea(CSplitterWnd* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        m_owner->LayoutDynamic();
    }

private:
    CSplitterWnd* m_owner;
};

// A bar between panes or a split box: dragged, it shows where it goes; let go, it tells the splitter.
class DragHandle : public QWidget {
public:
    DragHandle(CSplitterWnd* owner, QWidget* parent, bool columns, bool box)
        : QWidget(parent), m_owner(owner), m_columns(columns), m_box(box) {
        setCursor(columns ? Qt::SplitHCursor : Qt::SplitVCursor);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, box ? QColor(128, 128, 128) : QColor(192, 192, 192));
        setPalette(p);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The starting place supplies the coordinate that stays fixed during the drag; the grab
        // point is where inside the handle the mouse went down.
        m_start = pos();
        m_grab = e->position().toPoint();
        raise();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        // Taking off the grab point keeps the same spot of the handle under the mouse: grabbed 2
        // pixels in, with the mouse now at 150 in the parent, its left edge goes to 148.
        const QPoint at = mapToParent(e->position().toPoint()) - m_grab;
        move(m_columns ? QPoint(at.x(), m_start.y()) : QPoint(m_start.x(), at.y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPoint at = mapToParent(e->position().toPoint());
        const int position = m_columns ? at.x() : at.y();
        // The calls below can destroy views and run their code; if this handle goes with them,
        // m_owner must not be used any more.
        QPointer<DragHandle> alive(this);
        if (m_box) m_owner->OnSplitBoxReleased(m_columns, position);
        else m_owner->OnBarReleased(m_columns, position);
        // Puts the handle back in its place when the drag changed nothing, as when a split is
        // refused and its box was left in the middle of the window.
        if (alive) m_owner->LayoutDynamic();
    }

private:
    CSplitterWnd* m_owner;
    bool m_columns;
    bool m_box;
    QPoint m_start;
    QPoint m_grab;
};

}  // namespace

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

// Gives the place in m_panes, or -1 outside the present rows and columns. A dynamic splitter
// counts by its maximum columns, so a pane keeps its index when a column is added: with a maximum
// of 2 x 2, row 1 column 0 is index 2 whether one or two columns are shown. A static one has a
// single row or column and counts along it.
int CSplitterWnd::PaneIndex(int row, int col) const {
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return -1;
    if (m_bDynamic) return row * m_nMaxCols + col;
    return m_nRows == 1 ? col : row;
}

// Sixteen ids to a row cover the largest column count allowed, so no two panes share an id.
int CSplitterWnd::IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    // A splitter that already has its widget is refused, so it can be created only once.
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
    // Qt emits splitterMoved for a dragged bar and not for setSizes, so RecalcLayout does not set
    // the flag that ends its own use on resize.
    QObject::connect(splitter, &QSplitter::splitterMoved, SignalContext(), [this](int, int) { m_bUserSized = true; });
    FollowFocus();
    return TRUE;
}

void CSplitterWnd::FollowFocus() {
    // Design note 2: the pane that takes the focus is the frame's active view.
    // The splitter's window may go before the connection's context does: the guard says when.
    // Only the splitter's own frame takes a pane: while that frame's window is being taken
    // down, a pane may still get the focus, and the nearest frame above it is then the main
    // window, which would keep a view that is about to be deleted.
    QPointer<QWidget> alive(GetWidget());
    CFrameWnd* owner = nullptr;
    for (CWnd* w = GetParent(); w && !owner; w = w->GetParent()) owner = dynamic_cast<CFrameWnd*>(w);
    QPointer<QWidget> ownerWidget(owner ? owner->GetWidget() : nullptr);
    QObject::connect(qApp, &QApplication::focusChanged, SignalContext(),
                     [this, alive, owner, ownerWidget](QWidget*, QWidget* now) {
        if (!alive || !now) return;
        // The owner is compared as a bare pointer before it is used: once its widget is gone, or
        // no longer maps to it, the frame may be deleted.
        if (owner && (!ownerWidget || CWnd::FromWidget(ownerWidget) != owner)) return;
        // Goes through the whole table rather than the current rows and columns; empty places fail
        // the cast and are skipped. The focus may be on the view itself or on a widget inside it.
        for (int i = 0; i < kMaxPanes; ++i) {
            auto* view = dynamic_cast<CView*>(m_panes[i]);
            if (!view || !view->GetWidget()) continue;
            if (view->GetWidget() == now || view->GetWidget()->isAncestorOf(now)) {
                CFrameWnd* frame = view->GetParentFrame();
                if (frame && (!owner || frame == owner)) frame->SetActiveView(view, FALSE);
                return;
            }
        }
    });
}

// Fails for a place outside the grid, a place already filled, a null class, a splitter without a
// QSplitter, or when no frame stands above. The size counts as a width in a row of panes and as a
// height in a column.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    const int index = PaneIndex(row, col);
    QSplitter* splitter = SplitterOf(GetWidget());
    if (index < 0 || m_panes[index] || !splitter || !pViewClass) return FALSE;
    CFrameWnd* frame = nullptr;
    for (CWnd* w = GetParent(); w && !frame; w = w->GetParent()) frame = dynamic_cast<CFrameWnd*>(w);
    if (!frame) return FALSE;
    // Works on a copy, so the caller's context keeps its own view class.
    CCreateContext context;
    if (pContext) context = *pContext;
    context.m_pNewViewClass = pViewClass;
    CView* view = frame->CreatePaneView(&context, this, static_cast<UINT>(IdFromRowCol(row, col)));
    if (!view) return FALSE;
    // The panes stand in the order of their places, whatever the order they were made in.
    int position = 0;
    // Counts the panes already made before this place: with places 0 and 3 filled, the pane for
    // place 2 goes in at position 1.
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
    // The position in the QSplitter differs from the table index while earlier panes are not made
    // yet, so it is looked up by widget.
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
    // Widths exist only in a single row of panes; for a column of panes, or a column out of range,
    // both results stay 0.
    const int index = m_nRows == 1 ? PaneIndex(0, col) : -1;
    if (index < 0) return;
    cxMin = m_minimum[index];
    cxCur = CurrentSize(index);
}

// Only stores the numbers; a static splitter shows them at the next RecalcLayout.
void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    const int index = m_nRows == 1 ? PaneIndex(0, col) : -1;
    if (index < 0) return;
    m_ideal[index] = cxIdeal;
    m_minimum[index] = cxMin;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    cyCur = cyMin = 0;
    // A single pane counts as a row, here as in RecalcLayout, so its one stored size is a width
    // and the row functions leave it alone.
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

// Does not look at m_bUserSized, so a direct call on a static splitter puts the ideal sizes back
// even after the user has dragged a bar. Places without a pane are left out, and so last is an
// index into sizes and not into m_panes.
void CSplitterWnd::RecalcLayout() {
    if (m_bDynamic) {
        LayoutDynamic();
        return;
    }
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
    // There are as many bars as panes before the last. With ideal sizes 100, 150 and 50, a width
    // of 600 and bars of 5, the last pane gets 600 - 250 - 10 = 340. It is not asked to go below
    // its ideal size when the splitter is narrower.
    sizes[last] = std::max(sizes[last], total - used - splitter->handleWidth() * last);
    splitter->setSizes(sizes);
    // Gives room gained in a later resize to the last pane, also when OnSize no longer calls this
    // method.
    for (int i = 0; i < splitter->count(); ++i) splitter->setStretchFactor(i, i == last ? 1 : 0);
}

void CSplitterWnd::OnSize(UINT, int, int) {
    if (m_bDynamic) {
        LayoutDynamic();
        return;
    }
    // After a drag the user's sizes stand, and QSplitter alone shares out the change.
    if (!m_bUserSized) RecalcLayout();
}

void CSplitterWnd::ActivateNext(BOOL bPrev) {
    // A dynamic splitter's table can have gaps, so the maximum grid is searched: two rows in one
    // column of a 2 x 2 grid fill places 0 and 2.
    const int count = m_bDynamic ? m_nMaxRows * m_nMaxCols : m_nRows * m_nCols;
    int current = -1;
    CFrameWnd* frame = nullptr;
    for (int i = 0; i < count && !frame; ++i)
        if (auto* view = dynamic_cast<CView*>(m_panes[i])) frame = view->GetParentFrame();
    if (!frame) return;
    for (int i = 0; i < count; ++i)
        if (m_panes[i] && m_panes[i] == frame->GetActiveView()) current = i;
    for (int step = 1; step <= count; ++step) {
        // Stepping back adds count - step to avoid a negative remainder: from 0 of 4, the first
        // step gives 3. Without an active pane the start is chosen so that the first place tried
        // is 0 going forward and the last one going back. Empty places are passed over, and the
        // final step comes round to the current pane itself.
        const int i = ((current < 0 ? (bPrev ? 0 : count - 1) : current) + (bPrev ? count - step : step)) % count;
        if (auto* view = dynamic_cast<CView*>(m_panes[i])) {
            frame->SetActiveView(view, FALSE);
            view->SetFocus();
            return;
        }
    }
}

// ---- the dynamic splitter ----

BOOL CSplitterWnd::CreateDynamic(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                                 DWORD dwStyle, UINT nID) {
    if (!pParentWnd || !pParentWnd->GetWidget() || GetWidget() || !pContext || !pContext->m_pNewViewClass) return FALSE;
    if (nMaxRows < 1 || nMaxCols < 1 || nMaxRows > 2 || nMaxCols > 2) return FALSE;
    auto* area = new DynamicArea(this, pParentWnd->GetWidget());
    if (!CreateControl(area, dwStyle | WS_CHILD, CRect(), pParentWnd, nID)) {
        delete area;
        return FALSE;
    }
    // Until this is set LayoutDynamic returns at once, so a resize during CreateControl places
    // nothing.
    m_bDynamic = true;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    // At least 1, so that a split at 0 is refused and a bar let go at 0 or beyond the edge removes
    // the pane.
    m_sizeMin = CSize(std::max<int>(1, sizeMin.cx), std::max<int>(1, sizeMin.cy));
    m_nRows = m_nCols = 1;
    // Kept for the panes made by later splits, since the context itself is not kept. The document
    // is not owned here and must outlast the last split.
    m_pDynamicClass = pContext->m_pNewViewClass;
    m_pDynamicDoc = pContext->m_pCurrentDoc;
    // Index 0 serves columns and 1 serves rows. Both bars exist from the start, hidden until there
    // is a split; a box exists only where the maximum allows one, so its pointer may be null.
    for (int i = 0; i < 2; ++i) {
        m_bars[i] = new DragHandle(this, area, i == 0, false);
        m_bars[i]->hide();
        const bool wanted = i == 0 ? nMaxCols > 1 : nMaxRows > 1;
        m_boxes[i] = wanted ? new DragHandle(this, area, i == 0, true) : nullptr;
    }
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->SetClientWindow(this);
    CFrameWnd* frame = nullptr;
    for (CWnd* w = pParentWnd; w && !frame; w = w->GetParent()) frame = dynamic_cast<CFrameWnd*>(w);
    if (!frame) return FALSE;
    CCreateContext context = *pContext;
    CView* view = frame->CreatePaneView(&context, this, static_cast<UINT>(IdFromRowCol(0, 0)));
    if (!view) return FALSE;
    m_panes[0] = view;
    FollowFocus();
    LayoutDynamic();
    return TRUE;
}

// Fills the place without looking at what it holds, so the caller must pass an empty one.
BOOL CSplitterWnd::MakeDynamicPane(int row, int col) {
    CFrameWnd* frame = nullptr;
    for (CWnd* w = GetParent(); w && !frame; w = w->GetParent()) frame = dynamic_cast<CFrameWnd*>(w);
    if (!frame || !m_pDynamicClass) return FALSE;
    CCreateContext context;
    context.m_pNewViewClass = m_pDynamicClass;
    context.m_pCurrentDoc = m_pDynamicDoc;
    CView* view = frame->CreatePaneView(&context, this, static_cast<UINT>(IdFromRowCol(row, col)));
    if (!view) return FALSE;
    m_panes[row * m_nMaxCols + col] = view;
    // A pane made by a split comes too late for the frame's initial update and gets its own here,
    // once it stands in the table.
    view->OnInitialUpdate();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore) {
    QWidget* area = GetWidget();
    if (!m_bDynamic || !area || m_nCols >= m_nMaxCols) return FALSE;
    // Both sides must keep the smallest size with the bar between them: with a width of 300 and a
    // smallest width of 50, positions 50 to 245 are accepted.
    if (cxBefore < m_sizeMin.cx || area->width() - cxBefore - kBar < m_sizeMin.cx) return FALSE;
    // Raised before the panes are made, so that GetPane already finds the new column while a view
    // gets its initial update.
    m_nCols = 2;
    for (int r = 0; r < m_nRows; ++r)
        if (!MakeDynamicPane(r, 1)) {
            // One row's pane failed, so those made in the rows above it are taken out of their
            // document and destroyed, which leaves the single column as it was.
            for (int k = 0; k < r; ++k) {
                CWnd*& pane = m_panes[k * m_nMaxCols + 1];
                if (auto* view = dynamic_cast<CView*>(pane))
                    if (CDocument* doc = view->GetDocument()) doc->RemoveView(view);
                if (pane) pane->DestroyWindow();
                pane = nullptr;
            }
            m_nCols = 1;
            return FALSE;
        }
    // Stored only once the new column is complete, so a failed split does not change it.
    m_cxFirst = cxBefore;
    LayoutDynamic();
    return TRUE;
}

// Works as SplitColumn does, with one new pane for each present column and the same undoing on
// failure.
BOOL CSplitterWnd::SplitRow(int cyBefore) {
    QWidget* area = GetWidget();
    if (!m_bDynamic || !area || m_nRows >= m_nMaxRows) return FALSE;
    if (cyBefore < m_sizeMin.cy || area->height() - cyBefore - kBar < m_sizeMin.cy) return FALSE;
    m_nRows = 2;
    for (int c = 0; c < m_nCols; ++c)
        if (!MakeDynamicPane(1, c)) {
            for (int k = 0; k < c; ++k) {
                // Row 1 begins at m_nMaxCols, not at m_nCols.
                CWnd*& pane = m_panes[m_nMaxCols + k];
                if (auto* view = dynamic_cast<CView*>(pane))
                    if (CDocument* doc = view->GetDocument()) doc->RemoveView(view);
                if (pane) pane->DestroyWindow();
                pane = nullptr;
            }
            m_nRows = 1;
            return FALSE;
        }
    m_cyFirst = cyBefore;
    LayoutDynamic();
    return TRUE;
}

// Moves the table entry and renews the control id; the window itself moves at the next
// LayoutDynamic. The target must already be empty, as its pointer is overwritten, and must differ
// from the source, which is cleared last.
void CSplitterWnd::MovePane(int fromRow, int fromCol, int toRow, int toCol) {
    CWnd*& from = m_panes[fromRow * m_nMaxCols + fromCol];
    m_panes[toRow * m_nMaxCols + toCol] = from;
    if (from) from->SetDlgCtrlID(IdFromRowCol(toRow, toCol));
    from = nullptr;
}

namespace {

// Takes the pane out of its document and its frame's active place, then destroys its window.
void DropPane(CWnd*& pane, CWnd* keep) {
    // The pane is a reference to its table place, so the last line empties that place. The active
    // view passes to the kept neighbour before the window goes, so that the frame does not hold on
    // to a destroyed view.
    if (!pane) return;
    if (auto* view = dynamic_cast<CView*>(pane)) {
        if (CFrameWnd* frame = view->GetParentFrame())
            if (frame->GetActiveView() == view) frame->SetActiveView(dynamic_cast<CView*>(keep), FALSE);
        if (CDocument* doc = view->GetDocument()) doc->RemoveView(view);
    }
    pane->DestroyWindow();
    pane = nullptr;
}

}  // namespace

void CSplitterWnd::DeleteColumn(int col) {
    if (!m_bDynamic || m_nCols < 2 || col < 0 || col > 1) return;
    const int other = 1 - col;
    for (int r = 0; r < m_nRows; ++r) DropPane(m_panes[r * m_nMaxCols + col], m_panes[r * m_nMaxCols + other]);
    // The remaining column must become column 0, because a single column is looked up there. In a
    // 2 x 2 grid, places 0 and 2 are dropped, then 1 moves to 0 and 3 to 2.
    if (col == 0)
        for (int r = 0; r < m_nRows; ++r) MovePane(r, 1, r, 0);
    m_nCols = 1;
    LayoutDynamic();
}

void CSplitterWnd::DeleteRow(int row) {
    if (!m_bDynamic || m_nRows < 2 || row < 0 || row > 1) return;
    const int other = 1 - row;
    for (int c = 0; c < m_nCols; ++c) DropPane(m_panes[row * m_nMaxCols + c], m_panes[other * m_nMaxCols + c]);
    // As with columns: in a 2 x 2 grid, places 0 and 1 are dropped, then 2 moves to 0 and 3 to 1.
    if (row == 0)
        for (int c = 0; c < m_nCols; ++c) MovePane(1, c, 0, c);
    m_nRows = 1;
    LayoutDynamic();
}

void CSplitterWnd::OnSplitBoxReleased(BOOL bColumns, int pos) {
    if (bColumns) SplitColumn(pos);
    else SplitRow(pos);
}

void CSplitterWnd::OnBarReleased(BOOL bColumns, int pos) {
    QWidget* area = GetWidget();
    if (!area) return;
    // With a width of 300 and a smallest width of 50, a release at 30 removes the first column,
    // one at 260 leaves 35 and removes the second, and one at 120 becomes the first column's
    // width.
    if (bColumns && m_nCols == 2) {
        if (pos < m_sizeMin.cx) DeleteColumn(0);
        else if (area->width() - pos - kBar < m_sizeMin.cx) DeleteColumn(1);
        else m_cxFirst = pos;
    } else if (!bColumns && m_nRows == 2) {
        if (pos < m_sizeMin.cy) DeleteRow(0);
        else if (area->height() - pos - kBar < m_sizeMin.cy) DeleteRow(1);
        else m_cyFirst = pos;
    }
    LayoutDynamic();
}

// Works from the stored state and the present size alone, so it can be called again at will. A
// lone row or column takes the full extent.
void CSplitterWnd::LayoutDynamic() {
    QWidget* area = GetWidget();
    if (!m_bDynamic || !area) return;
    const int W = area->width(), H = area->height();
    int xs[2] = {0, 0}, ws[2] = {W, 0}, ys[2] = {0, 0}, hs[2] = {H, 0};
    if (m_nCols == 2) {
        // Clamps a copy and leaves m_cxFirst as it is, so the width returns after a shrink: 200
        // becomes 145 in an area 150 wide and is 200 again at 400.
        ws[0] = std::clamp(m_cxFirst, 0, std::max(0, W - kBar));
        xs[1] = ws[0] + kBar;
        ws[1] = std::max(0, W - xs[1]);
    }
    if (m_nRows == 2) {
        hs[0] = std::clamp(m_cyFirst, 0, std::max(0, H - kBar));
        ys[1] = hs[0] + kBar;
        hs[1] = std::max(0, H - ys[1]);
    }
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (CWnd* pane = m_panes[r * m_nMaxCols + c]; pane && pane->GetWidget()) {
                pane->GetWidget()->setGeometry(xs[c], ys[r], ws[c], hs[r]);
                pane->GetWidget()->show();
            }
    if (m_bars[0]) {
        m_bars[0]->setVisible(m_nCols == 2);
        m_bars[0]->setGeometry(ws[0], 0, kBar, H);
        // Bars and boxes are siblings of the panes and would be covered by a newly made one unless
        // raised after it.
        m_bars[0]->raise();
    }
    if (m_bars[1]) {
        m_bars[1]->setVisible(m_nRows == 2);
        m_bars[1]->setGeometry(0, hs[0], W, kBar);
        m_bars[1]->raise();
    }
    // The split boxes wait at the far ends while their direction can still split.
    if (m_boxes[0]) {
        m_boxes[0]->setVisible(m_nCols < m_nMaxCols);
        m_boxes[0]->setGeometry(std::max(0, W - kBox), 0, kBox, kBox * 2);
        m_boxes[0]->raise();
    }
    if (m_boxes[1]) {
        m_boxes[1]->setVisible(m_nRows < m_nMaxRows);
        m_boxes[1]->setGeometry(0, std::max(0, H - kBox), kBox * 2, kBox);
        m_boxes[1]->raise();
    }
}
