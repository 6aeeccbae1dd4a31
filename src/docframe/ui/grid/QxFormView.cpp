// The grid engine: state, layout setters and the screen and printer geometry.
#include "docframe/ui/grid/QxFormView.h"

#include "docframe/ui/grid/GridText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QWidget>

#include "app/QxWinApp.h"
#include "app/YearFileSession.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "res/ModuleIds.h"
#include "res/ModuleTables.h"

IMPLEMENT_DYNCREATE(CQxFormView, CScrollView)

using vx::grid::Eq;

namespace {

constexpr int kDefaultColumnWidth = 14;
// A stored width larger than this is taken as this (keeps every edge inside int).
constexpr int kMaxColumnWidth = 1000;

// The font of a region: 0 title, 1 head, 2 body (column headers, body, totals), 3 foot.
int FontIndex(LPCTSTR region) {
    // Eq is false for a null pointer, so a null or unknown region gets the foot's font, as "FOOT"
    // and "TAIL" do.
    if (Eq(region, "TOPIC")) return 0;
    if (Eq(region, "HEAD")) return 1;
    if (Eq(region, "FORMHEAD") || Eq(region, "TEXT") || Eq(region, "FORMFOOT")) return 2;
    return 3;
}

}  // namespace

CQxFormView::CQxFormView() = default;
CQxFormView::~CQxFormView() = default;

BOOL CQxFormView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // Runs before the window exists, so messages sent during creation already find a layout. It
    // calls the virtual InitLayout, which reaches a derived class here but would not from the
    // constructor.
    InitViewState();
    if (!CScrollView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
    // Every move sets the cursor of what lies under the mouse, with a button or without.
    if (QWidget* w = GetWidget()) w->setMouseTracking(true);
    return TRUE;
}

void CQxFormView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    UpdateScrollSizes(TRUE);
}

BOOL CQxFormView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (nCode != CN_COMMAND) return CScrollView::OnCmdMsg(nID, nCode, pExtra);
    // m_nCommand names the command being carried out. The outer value is kept and put back,
    // because a handler may send another command through here before it returns.
    const UINT outer = m_nCommand;
    m_nCommand = nID;
    const BOOL r = CScrollView::OnCmdMsg(nID, nCode, pExtra);
    m_nCommand = outer;
    return r;
}

bool CQxFormView::IsRegion(LPCTSTR a, LPCTSTR b) const { return a && b && std::strcmp(a, b) == 0; }

// ---------------- the virtual operations' defaults ----------------

void CQxFormView::InitLayout() {
    m_nMarginLeft = 10;
    m_nMarginTop = 10;
    m_nMarginRight = 10;
    m_nMarginBottom = 20;
    m_bFullColumnLines = 1;
    // Must come before the line items: it empties the item lists and gives them their number of
    // lines, and SetLineItemArray ignores a line that does not exist.
    SetLineCounts(10, 1, 1, 1, 1);
    SetColumnWidths(5, 20, 10, 6, 12, 18);
    // Five items as pairs of position and width: the first starts at 335 thousandths of the usable
    // width and is 4 characters wide.
    SetLineItems("HEAD", 0, 5, 335, 4, 440, 2, 520, 2, 730, 4, 900, 4);
    SetLineItems("FOOT", 0, 2, 200, 4, 300, 20);
}

void CQxFormView::AppendRows(int) {}
void CQxFormView::DrawExtras(CDC*) {}
void CQxFormView::DrawItem(CDC*, int, int, LPCTSTR) {}

void CQxFormView::GetCell(int, int, LPCTSTR, CString& text, CString& type, int& editWidth, int& maxDecimals, int) {
    text = "派生类无值提供";
    type = "STRING";
    editWidth = 20;
    maxDecimals = 0;
}

void CQxFormView::SetCell(int, int, LPCTSTR, const CString&) {}
int CQxFormView::IsCellEditable(int, int, LPCTSTR) { return 1; }
void CQxFormView::OnCellChanged(const CString&, int, int, LPCTSTR) {}
void CQxFormView::InsertRows(int, int, int) {}
void CQxFormView::OnCellEntered(int, int, LPCTSTR) {}
void CQxFormView::OnCellLeaving(int, int, LPCTSTR) {}
void CQxFormView::DrawItemText(int, int, CDC*, const CString&, LPCTSTR, LPCTSTR, int) {}
int CQxFormView::CanEdit() { return 1; }
void CQxFormView::OnPrinterScaled() {}

void CQxFormView::InitViewState() {
    if (CQxWinApp* app = GetTheApp()) {
        m_pSession = &app->GetYearFileSession();
        m_pDatabase = app->GetCurrentDatabase();
    }
    m_bCaretShown = m_bHasFocus = m_nMouseState = 0;
    m_nDragRow = m_nDragCol = m_nDragStartX = m_nDragStartY = m_nDragLastX = m_nDragLastY = 0;
    m_nPendingLead = 0;
    m_bEditMode = m_bModified = m_bExtending = 0;
    m_nCaretPos = m_nCurRow = m_nCurCol = 0;
    std::memset(m_szDragRegion, 0, sizeof m_szDragRegion);
    std::memset(m_szCurRegion, 0, sizeof m_szCurRegion);
    // Sets the current cell to row 0, column 0 of the body, together with the zeros above.
    std::strcpy(m_szCurRegion, "TEXT");
    m_dScaleX = m_dScaleY = 0.7085;
    m_dScreenGap = 0.2;
    m_dFontScale = 1.8;
    m_nRows = 1;
    m_nColHeadRows = m_nTotalRows = m_nHeadLines = m_nFootLines = 0;
    vxres::InstallDocFrameResources();
    // Any menu from an earlier call is destroyed first, so the object is empty when the new one is
    // loaded.
    m_pContextMenu.DestroyMenu();
    m_pContextMenu.LoadMenu(vxres::IDR_GRID_CONTEXT);
    m_printFormat.m_strFieldMode = "0";
    // Called after the defaults above, so a derived class can replace the scales, the counts and
    // the field mode.
    InitLayout();
    SyncCurrentCell();
    // The mode InitLayout left selects the stored format. It is put back after loading, so it
    // stands whatever the load writes into the format.
    const CString key = m_printFormat.m_strFieldMode;
    if (m_pDatabase && m_pDatabase->IsOpen()) m_printFormat.Load(m_pDatabase, m_nFlag, key);
    else m_printFormat.LoadDefaults(m_nFlag, key);
    m_printFormat.m_strFieldMode = key;
    // Has to come last, as it compares the column count from InitLayout with the widths that were
    // just loaded.
    SyncColumnWidths();
}

void CQxFormView::FreeViewData() {
    m_colWidths.RemoveAll();
    m_nCols = 0;
    ClearLayout();
    m_pContextMenu.DestroyMenu();
}

void CQxFormView::OnDestroy() {
    CScrollView::OnDestroy();
    FreeViewData();
}

// ---------------- layout setters ----------------

void CQxFormView::ClearLayout() {
    // The line counts themselves are left as they are; ItemsOf and GetItemCount test against the
    // size of the lists and so answer null or 0 afterwards.
    m_headItemCounts.RemoveAll();
    m_footItemCounts.RemoveAll();
    m_headItems.clear();
    m_footItems.clear();
}

void CQxFormView::SetLineCounts(int rows, int colHeadRows, int totalRows, int headLines, int footLines) {
    ClearLayout();
    // The body keeps at least one row; the other counts may be zero, and negative values are
    // raised to it.
    m_nRows = std::max(1, rows);
    m_nColHeadRows = std::max(0, colHeadRows);
    m_nTotalRows = std::max(0, totalRows);
    m_nHeadLines = std::max(0, headLines);
    m_nFootLines = std::max(0, footLines);
    m_headItemCounts.SetSize(m_nHeadLines);
    m_footItemCounts.SetSize(m_nFootLines);
    for (int i = 0; i < m_nHeadLines; ++i) m_headItemCounts[i] = 0;
    for (int i = 0; i < m_nFootLines; ++i) m_footItemCounts[i] = 0;
    m_headItems.assign(static_cast<std::size_t>(m_nHeadLines), CFormLineItemArray());
    m_footItems.assign(static_cast<std::size_t>(m_nFootLines), CFormLineItemArray());
}

int CQxFormView::SetColumnWidthArray(int count, const int* widths, int given) {
    // A count below 1 leaves the present columns untouched and is reported as 0.
    if (count < 1) return 0;
    m_nCols = count;
    m_colWidths.SetSize(count);
    // Values beyond the given ones take the default: 4 columns with the two widths 5 and 2000
    // become 5, 1000, 14 and 14.
    for (int i = 0; i < count; ++i)
        m_colWidths[i] = i < given ? std::clamp(widths[i], 0, kMaxColumnWidth) : kDefaultColumnWidth;
    return count;
}

void CQxFormView::SetLineItemArray(LPCTSTR region, int line, int count, const int* values, int given) {
    const bool head = Eq(region, "HEAD");
    if (!head && !Eq(region, "FOOT") && !Eq(region, "TAIL")) return;
    const int lines = head ? m_nHeadLines : m_nFootLines;
    // Relies on the counts from SetLineCounts; a line outside them is ignored, which keeps the
    // indexing below in range.
    if (line < 0 || count < 1 || line >= lines) return;
    (head ? m_headItemCounts : m_footItemCounts)[line] = count;
    CFormLineItemArray& items = (head ? m_headItems : m_footItems)[static_cast<std::size_t>(line)];
    items.SetSize(count);
    // The values are read as pairs, and a missing one counts as 0: two items from 335, 4, 440 give
    // (335, 4) and (440, 0).
    for (int i = 0; i < count; ++i) {
        items[i].nPosition = 2 * i < given ? values[2 * i] : 0;
        items[i].nWidth = 2 * i + 1 < given ? values[2 * i + 1] : 0;
    }
}

void CQxFormView::SyncColumnWidths() {
    CArray<int, int>& stored = m_printFormat.m_Widths;
    // Stored widths win only if there is one for each column. Then 0 or less becomes the default
    // 14, and 1500 becomes 1000. With any other number, say 4 stored for 5 columns, they are
    // dropped and the view's own widths are copied into the format.
    if (stored.GetSize() == m_nCols) {
        for (int i = 0; i < m_nCols; ++i) m_colWidths[i] = stored[i] <= 0 ? kDefaultColumnWidth : std::min(stored[i], kMaxColumnWidth);
        return;
    }
    stored.RemoveAll();
    for (int i = 0; i < m_nCols; ++i) stored.Add(m_colWidths[i]);
}

// ---------------- regions, cells, lines ----------------

int CQxFormView::LineCount(LPCTSTR region) const {
    if (Eq(region, "HEAD")) return m_nHeadLines;
    if (Eq(region, "FOOT") || Eq(region, "TAIL")) return m_nFootLines;
    if (Eq(region, "TEXT")) return m_nRows;
    return 0;
}

CFormLineItemArray* CQxFormView::ItemsOf(LPCTSTR region, int line) {
    const bool head = Eq(region, "HEAD");
    if (!head && !Eq(region, "FOOT") && !Eq(region, "TAIL")) return nullptr;
    auto& lists = head ? m_headItems : m_footItems;
    if (line < 0 || line >= static_cast<int>(lists.size())) return nullptr;
    // Points into the view's own list, so it must not be kept across SetLineCounts or ClearLayout,
    // which empty these lists.
    return &lists[static_cast<std::size_t>(line)];
}

int CQxFormView::ItemPosition(LPCTSTR region, int line, int item) {
    CFormLineItemArray* items = ItemsOf(region, line);
    if (!items || item < 0 || item >= items->GetSize()) return 0;
    return (*items)[item].nPosition;
}

int CQxFormView::GetItemCount(int line, LPCTSTR region) {
    if (Eq(region, "TEXT")) return m_nCols;
    const bool head = Eq(region, "HEAD");
    if (!head && !Eq(region, "FOOT")) return 0;
    const CArray<int, int>& counts = head ? m_headItemCounts : m_footItemCounts;
    return line >= 0 && line < counts.GetSize() ? counts[line] : 0;
}

int CQxFormView::GetMaxItemCount(LPCTSTR region) {
    // Any region other than the head is answered from the foot lines; without lines the result is
    // 0.
    const CArray<int, int>& counts = Eq(region, "HEAD") ? m_headItemCounts : m_footItemCounts;
    int most = 0;
    for (int i = 0; i < counts.GetSize(); ++i) most = std::max(most, counts[i]);
    return most;
}

BOOL CQxFormView::CellExists(int row, int column, LPCTSTR region) {
    if (Eq(region, "TEXT")) return row >= 0 && row < m_nRows && column >= 0 && column < m_nCols;
    // The number of items differs from line to line, so the row is checked before the column.
    // Title, column headers and total rows have no cells in this sense.
    if (Eq(region, "HEAD") || Eq(region, "FOOT"))
        return row >= 0 && row < LineCount(region) && column >= 0 && column < GetItemCount(row, region);
    return FALSE;
}

CString CQxFormView::ReadCell(int row, int column, LPCTSTR region, int entering) {
    CString text, type;
    int width = 0, decimals = 0;
    GetCell(row, column, region, text, type, width, decimals, entering);
    // Besides returning the text, the call leaves the cell's type, edit width and decimals in
    // members. Reading another cell overwrites them, so they describe the cell read last.
    m_strCellType = type;
    m_nEditWidth = width;
    m_nMaxDecimals = decimals;
    return text;
}

// ---------------- fonts and widths ----------------

LOGFONT CQxFormView::GetRegionFont(LPCTSTR region, int printing) {
    LOGFONT lf = m_printFormat.m_Font[FontIndex(region)];
    // The geometry below adds the height as a distance, so it must be positive. With the print
    // scale 1.8, a height of -12 gives 12 on the screen and 21 in print, 21.6 being cut. Width 0
    // lets the system choose the width that suits the height.
    lf.lfHeight = std::abs(lf.lfHeight);
    if (printing) lf.lfHeight = static_cast<LONG>(lf.lfHeight * m_dFontScale);
    lf.lfWidth = 0;
    return lf;
}

COLORREF CQxFormView::GetRegionColor(LPCTSTR region) {
    switch (FontIndex(region)) {
    case 0: return m_printFormat.TopicColor;
    case 1: return m_printFormat.HeadColor;
    case 2: return m_printFormat.TextColor;
    default: return m_printFormat.TailColor;
    }
}

int CQxFormView::GetTextWidth(const CString& text, LPCTSTR region, int printing) {
    const LOGFONT lf = GetRegionFont(region, printing);
    CFont font;
    font.CreateFontIndirect(&lf);
    CDC dc;
    // The context is declared after the font and so goes first; a font must not be deleted while
    // it is selected.
    dc.SelectObject(&font);
    return dc.GetTextExtent(text).cx;
}

int CQxFormView::GetCharWidth(LPCTSTR region, int printing) {
    CharWidthCache& c = m_charWidths[FontIndex(region)][printing ? 1 : 0];
    const LOGFONT lf = GetRegionFont(region, printing);
    // Measuring builds a font and a context, and GetColumnX asks for this width on each call, so
    // the result is kept per font and output. The whole LOGFONT is compared, so a changed font or
    // print scale leads to a new measurement; a difference in unused bytes merely costs one more.
    if (!c.valid || std::memcmp(&c.font, &lf, sizeof lf) != 0) {
        c.font = lf;
        c.width = GetTextWidth("T", region, printing);
        c.valid = true;
    }
    return c.width;
}

int CQxFormView::GetLineHeight(int printing) {
    // This is the gap between two lines, not their distance, which also includes the font height.
    // A PageRow of 30 gives 6 on the screen at 0.2 and 21 in print at 0.7085.
    return static_cast<int>(m_printFormat.PageRow * (printing ? m_dScaleY : m_dScreenGap));
}

void CQxFormView::GetMargins(int printing, int& left, int& top, int& right, int& bottom) {
    if (!printing) {
        left = m_nMarginLeft;
        top = m_nMarginTop;
        right = m_nMarginRight;
        bottom = m_nMarginBottom;
        return;
    }
    const CQxPrintFormat& f = m_printFormat;
    // Each margin loses the print offset of its side before scaling, and GetGridSize takes the
    // offset off twice, so both refer to the same reduced page.
    left = static_cast<int>((f.PageLeft - m_nPrintOffsetX) * m_dScaleX);
    top = static_cast<int>((f.PageTop - m_nPrintOffsetY) * m_dScaleY);
    right = static_cast<int>((f.PageRight - m_nPrintOffsetX) * m_dScaleX);
    bottom = static_cast<int>((f.PageBottom - m_nPrintOffsetY) * m_dScaleY);
}

CSize CQxFormView::GetGridSize(int printing) {
    if (printing) {
        return CSize(static_cast<int>((m_printFormat.PageWidth - 2 * m_nPrintOffsetX) * m_dScaleX),
                     static_cast<int>((m_printFormat.PageLength - 2 * m_nPrintOffsetY) * m_dScaleY));
    }
    CSize client, bars;
    if (!GetTrueClientSize(client, bars)) return CSize(0, 0);
    int l, t, r, b;
    GetMargins(0, l, t, r, b);
    // GetBodyWidth asks GetColumnX for "TEXT". An item region must not be used here, because
    // GetColumnX calls this method for those and the two would call each other without end.
    const int width = GetBodyWidth(0) + r + l;
    // The height of the horizontal bar is taken off when the body is too wide for the window.
    return CSize(width, client.cy - (width > client.cx ? bars.cy : 0));
}

int CQxFormView::GetFixedHeight(int printing) {
    int l, t, r, b;
    GetMargins(printing, l, t, r, b);
    const int hT = GetRegionFont("TOPIC", printing).lfHeight;
    const int hH = GetRegionFont("HEAD", printing).lfHeight;
    const int hX = GetRegionFont("TEXT", printing).lfHeight;
    const int hF = GetRegionFont("TAIL", printing).lfHeight;
    const int lh = GetLineHeight(printing);
    // The 2 stands for the gaps above and below the title; every other line brings one gap of its
    // own. GetLineY stacks the regions with the same parts, so a change to one must be made in the
    // other.
    return t + b + hT + m_nHeadLines * hH + m_nFootLines * hF + (m_nColHeadRows + m_nTotalRows) * hX +
           lh * (m_nHeadLines + m_nColHeadRows + m_nFootLines + m_nTotalRows + 2);
}

int CQxFormView::GetLinesPerPage(int printing) {
    const int pitch = GetRegionFont("TEXT", printing).lfHeight + GetLineHeight(printing);
    // Guards the division below, as the font height and PageRow come from the format and could add
    // up to nothing.
    if (pitch <= 0) return 0;
    const int room = GetGridSize(printing).cy - GetFixedHeight(printing);
    if (room < pitch) return 0;
    // Whole lines only: room for 205 units at a pitch of 20 gives 10 lines. A page too small for
    // one line was answered with 0 above, so callers have to expect that.
    return room / pitch;
}

int CQxFormView::ScreenLines() { return GetLinesPerPage(0); }

int CQxFormView::GetBodyWidth(int printing) {
    int l, t, r, b;
    GetMargins(printing, l, t, r, b);
    return GetColumnX(m_nCols, printing, "TEXT", 0, 1) - l;
}

int CQxFormView::GetColumnX(int column, int printing, LPCTSTR region, int row, int useItems) {
    int l, t, r, b;
    GetMargins(printing, l, t, r, b);
    const bool items = Eq(region, "HEAD") || Eq(region, "FOOT") || Eq(region, "TAIL");
    if (items) {
        const LPCTSTR name = Eq(region, "HEAD") ? "HEAD" : "FOOT";
        // Positions are thousandths of the width between the margins: with a left margin of 10 and
        // 800 usable units, position 335 gives 10 + 268 = 278. With useItems 0 the column argument
        // itself is taken as the thousandths. The product is formed in long long so that it cannot
        // overflow.
        const long long units = useItems ? ItemPosition(name, row, column) : column;
        const long long usable = GetGridSize(printing).cx - r - l;
        return l + static_cast<int>(units * usable / 1000);
    }
    const int tw = GetCharWidth("TEXT", printing);
    // The column count itself is a valid argument and means the right edge of the last column.
    column = std::clamp(column, 0, m_nCols);
    if (!printing) {
        CSize client, bars;
        if (!GetTrueClientSize(client, bars)) return 0;
        const long long w = client.cx - bars.cx;
        // Each column takes its characters plus one as a gap, and one more character stands before
        // the first. Widths 5 and 7 at 8 units a character need 8 + 48 + 64 = 120.
        long long natural = tw;
        for (int i = 0; i < m_nCols; ++i) natural += static_cast<long long>(m_colWidths[i] + 1) * tw;
        const long long extra = std::max(0LL, w - r - l - natural);
        // Spare window width is shared out evenly, and what the division leaves goes to the right
        // edge: 31 units over 2 columns are 15 each, and the last 1 is added when the edge is
        // asked for.
        const long long share = m_nCols > 0 ? extra / m_nCols : 0;
        long long x = l + tw;
        for (int i = 0; i < column; ++i) x += static_cast<long long>(m_colWidths[i] + 1) * tw + share;
        if (column == m_nCols) x += extra - m_nCols * share;
        return static_cast<int>(x);
    }
    const int page = static_cast<int>(m_printFormat.PageWidth * m_dScaleX);
    const int avail = page - r - l;
    // The right edge is taken from the page directly, so the rounding below cannot move it.
    if (column == m_nCols) return l + avail;
    long long units = 1;
    // Starts at 1 for the character before the first column, which also keeps the divisor above
    // zero.
    for (int i = 0; i < m_nCols; ++i) units += m_colWidths[i] + 1;
    double dropped = 0;
    long long x = l + tw;
    for (int i = 0; i < column; ++i) {
        const double real = static_cast<double>(m_colWidths[i] + 1) * avail / static_cast<double>(units);
        // Columns are scaled to the page but cut to whole characters, and the loss is carried
        // along. At 10 units a character, a column of 57 prints as 50 and leaves 7; the next, of
        // 58, would also be 50, but the loss is then 15, so it gets 60 and 5 is carried on.
        int printed = tw > 0 ? static_cast<int>(real / tw) * tw : static_cast<int>(real);
        dropped += real - printed;
        if (tw > 0 && dropped > tw) {
            dropped -= tw;
            printed += tw;
        }
        x += printed;
    }
    return static_cast<int>(x);
}

int CQxFormView::GetColumnLineX(int column, int printing, LPCTSTR region, int row) {
    // The line runs through the gap before the text, about half a character to its left: 3 units
    // at a character width of 8.
    return GetColumnX(column, printing, region, row, 1) - (GetCharWidth(region, printing) - 1) / 2;
}

int CQxFormView::GetItemWidth(int column, int printing, LPCTSTR region, int row) {
    if (Eq(region, "HEAD") || Eq(region, "FOOT") || Eq(region, "TAIL")) {
        CFormLineItemArray* items = ItemsOf(region, row);
        const int width = items && column >= 0 && column < items->GetSize() ? (*items)[column].nWidth : 0;
        return GetCharWidth(region, printing) * width;
    }
    // The distance to the next column less the one-character gap, so any share of spare width
    // counts as part of the item. Width 5 at 8 units a character gives 48 - 8 = 40 when there is
    // none.
    return GetColumnX(column + 1, printing, "TEXT", row, 1) - GetCharWidth("TEXT", printing) -
           GetColumnX(column, printing, "TEXT", row, 1);
}

int CQxFormView::GetFirstVisibleLine(CDC* pDC) {
    // The scroll position counts body lines, not pixels, and a drawing context carries it as a
    // negative origin. A given context is asked first, so drawing follows the origin it was set up
    // with.
    if (pDC) return -pDC->GetViewportOrg().y;
    return GetScrollPosition().y;
}

bool CQxFormView::IsLineOnScreen(int line, LPCTSTR region, CDC* pDC) {
    if (!Eq(region, "TEXT")) return true;
    const int first = GetFirstVisibleLine(pDC);
    return line >= first && line < first + GetLinesPerPage(0);
}

int CQxFormView::GetLineY(int line, CDC* pDC, LPCTSTR region) {
    const int printing = pDC && pDC->IsPrinting() ? 1 : 0;
    int l, t, r, b;
    GetMargins(printing, l, t, r, b);
    const int first = GetFirstVisibleLine(pDC);
    // The context's origin is shifted up by the first line number, and adding the same number
    // cancels that. Title, headers, totals and foot therefore stay in place, while body rows move
    // by a full pitch for each line scrolled.
    const int base = t + first;
    const int lh = GetLineHeight(printing);
    const int hT = GetRegionFont("TOPIC", printing).lfHeight;
    const int hH = GetRegionFont("HEAD", printing).lfHeight;
    const int hX = GetRegionFont("TEXT", printing).lfHeight;
    const int hF = GetRegionFont("TAIL", printing).lfHeight;
    const int pitch = hX + lh;
    // The title takes its height and two gaps, then each head line its height and one gap. With
    // base 13, title height 20, gap 6 and one head line of height 12, the column headers start at
    // 13 + 20 + 12 + 18 = 63.
    const int colHead = base + hT + 2 * lh + m_nHeadLines * (hH + lh);
    if (Eq(region, "TOPIC")) return base + lh;
    if (Eq(region, "HEAD")) return base + hT + 2 * lh + line * (hH + lh);
    if (Eq(region, "FORMHEAD")) return colHead + line * pitch;
    if (Eq(region, "TEXT")) return colHead + m_nColHeadRows * pitch + (line - first) * pitch;
    const int lines = GetLinesPerPage(printing);
    // Totals follow the full number of lines the page can hold, not the last row in use, so they
    // and the foot keep their place when the table is short.
    const int totals = colHead + m_nColHeadRows * pitch + lines * pitch;
    if (Eq(region, "FORMFOOT")) return totals + line * pitch;
    if (Eq(region, "FOOT")) return totals + m_nTotalRows * pitch + line * (hF + lh);
    return 0;
}

int CQxFormView::GetLineTop(int line, CDC* pDC, LPCTSTR region) {
    const int printing = pDC && pDC->IsPrinting() ? 1 : 0;
    // The top line lies in the middle of the gap above the text: 3 units up for a gap of 6.
    return GetLineY(line, pDC, region) - (GetLineHeight(printing) + 1) / 2;
}

CRect CQxFormView::GetCellRect(int row, int column, LPCTSTR region, CDC* pDC) {
    const int printing = pDC && pDC->IsPrinting() ? 1 : 0;
    const int tw = GetCharWidth(region, printing);
    CRect rc;
    rc.left = GetColumnLineX(column, printing, region, row) + 1;
    rc.top = GetLineTop(row, pDC, region) + 1;
    rc.right = rc.left + GetItemWidth(column, printing, region, row) + tw - 1;
    rc.bottom = GetLineTop(row + 1, pDC, region);
    // The last head line and the first foot line border on the table, so they give up two units on
    // that side.
    if (Eq(region, "HEAD") && row == m_nHeadLines - 1) rc.bottom -= 2;
    if ((Eq(region, "FOOT") || Eq(region, "TAIL")) && row == 0) rc.top += 2;
    return rc;
}

CRect CQxFormView::GetSelectionRect(int anchorRow, int row, int anchorCol, int col, int, int, LPCTSTR anchorRegion,
                                    LPCTSTR region) {
    if (!Eq(anchorRegion, "TEXT") || !Eq(region, "TEXT")) return CRect(0, 0, 0, 0);
    const int first = GetFirstVisibleLine(nullptr);
    const int lines = GetLinesPerPage(0);
    // Anchor and current cell may come in either order; the ends are exclusive and the rows are
    // cut to those on screen. Anchor row 8 and row 5, with 6 as first visible line and 10 lines
    // shown, give rows 6 up to but not including 9.
    const int r0 = std::max(std::min(anchorRow, row), first);
    const int r1 = std::min(std::max(anchorRow, row) + 1, first + lines);
    const int c0 = std::max(std::min(anchorCol, col), 0);
    const int c1 = std::min(std::max(anchorCol, col) + 1, m_nCols);
    // A selection scrolled wholly out of view gives the empty rectangle, as does one that touches
    // a region other than the body.
    if (r0 >= r1 || c0 >= c1) return CRect(0, 0, 0, 0);
    return CRect(GetColumnLineX(c0, 0, "TEXT", 0), GetLineTop(r0, nullptr, "TEXT"), GetColumnLineX(c1, 0, "TEXT", 0),
                 GetLineTop(r1, nullptr, "TEXT"));
}

int CQxFormView::GetPageCount(int printing) {
    const int lines = GetLinesPerPage(printing);
    // -1 tells the caller that not even one line fits on the page, which also avoids a division by
    // zero.
    if (lines <= 0 || m_nRows < 1) return -1;
    // Rounds up: at 10 lines a page, 20 rows need 2 pages and 21 rows need 3.
    return (m_nRows - 1) / lines + 1;
}
