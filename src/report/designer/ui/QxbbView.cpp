/*
 * Draws the grid of a report document and scrolls it, in a view that may be one pane of a
 * splitter. OnDraw paints the headers and then the cells; ordinary cells go through DrawCell,
 * spanning ones through DrawSpanCell, and both reach DrawCellText, which places the text, and
 * LayoutCellText, which measures or draws it. Sizes in pixels come from the document's sizes, zoom
 * and scale, so SetScreenScale has to run before anything is measured. The first shown column and
 * row and the scroll bar positions describe the same place and are changed together, here and in
 * the panes that follow.
 */
#include "report/designer/ui/QxbbView.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/win/ClientDC.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/Pen.h"
#include "platform/win/SplitterWnd.h"
#include "platform/win/System.h"
#include "report/designer/BbEditCommands.h"
#include "report/designer/BbViewCommands.h"
#include "report/designer/ui/QxbbChildFrm.h"
#include "report/designer/ui/QxbbDoc.h"
#include "res/ModuleIds.h"

namespace {

constexpr char kEsc = 27;
constexpr char kValueEnd = 28;
constexpr char kPageNumber = 20;
constexpr char kPageCount = 21;
constexpr BYTE kSwissFamily = 0x20;  // a face without serifs
// The count is tested before a new font is added, and the whole cache is emptied at once, so a
// font pointer from FontOf holds good only until a later call for a font not yet cached.
constexpr size_t kMaxCachedFonts = 256;
// Texts measured whole: a few pages' worth, so that paging through a long report
// keeps the table small rather than filling and emptying a large one.
constexpr size_t kMaxMeasuredTexts = 8192;

// A byte from 0x80 up opens a two-byte character. Callers step over both bytes together, so that a
// run or a printed character is not cut in its middle.
bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Plain length of the text: its bytes less the codes, as the layout walk counts them.
int PlainLength(const CString& text) {
    CString plain = CQxbbDocCore::StripCodes(text);
    return plain.GetLength();
}

}  // namespace

IMPLEMENT_DYNCREATE(CQxbbView, CScrollView)

BEGIN_MESSAGE_MAP(CQxbbView, CScrollView)
    ON_COMMAND(CQxbbView::kCmdEditCellText, OnEditCellText)
    ON_UPDATE_COMMAND_UI(CQxbbView::kCmdEditCellText, OnUpdateEditCellText)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(CQxbbView::kCmdFontDialog, OnFontDialog)
    ON_UPDATE_COMMAND_UI(CQxbbView::kCmdFontDialog, OnUpdateGridCommand)
    ON_COMMAND(CQxbbView::kCmdBold, OnBold)
    ON_UPDATE_COMMAND_UI(CQxbbView::kCmdBold, OnUpdateBold)
    ON_COMMAND(CQxbbView::kCmdItalic, OnItalic)
    ON_UPDATE_COMMAND_UI(CQxbbView::kCmdItalic, OnUpdateItalic)
    ON_COMMAND(CQxbbView::kCmdUnderline, OnUnderline)
    ON_UPDATE_COMMAND_UI(CQxbbView::kCmdUnderline, OnUpdateUnderline)
    ON_CONTROL(CBN_SELENDOK, CBbFormatBar::kFaceList, OnListChosen)
    ON_CONTROL(CBN_SELENDOK, CBbFormatBar::kSizeList, OnListChosen)
    ON_CONTROL(CBN_SELENDOK, CBbFormatBar::kZoomList, OnListChosen)
    ON_CBN_CLOSEUP(CBbFormatBar::kFaceList, OnFaceClosed)
    ON_CBN_CLOSEUP(CBbFormatBar::kSizeList, OnSizeClosed)
    ON_CBN_CLOSEUP(CBbFormatBar::kZoomList, OnZoomClosed)
    ON_COMMAND(CQxbbView::kCmdLineDialog, OnLineDialog)
    ON_UPDATE_COMMAND_UI(CQxbbView::kCmdLineDialog, OnUpdateGridCommand)
    ON_COMMAND_RANGE(43336, 43343, OnLinePreset)
    ON_COMMAND_RANGE(33354, 33354, OnLinePreset)
    ON_UPDATE_COMMAND_UI_RANGE(43336, 43343, OnUpdateGridCommand)
    ON_UPDATE_COMMAND_UI(33354, OnUpdateGridCommand)
    // Mouse, clipboard and editing commands
    ON_COMMAND(CBbEditCommands::kCopy, OnCopyCommand)
    ON_COMMAND(CBbEditCommands::kCut, OnEditCut)
    ON_COMMAND(CBbEditCommands::kPaste, OnEditPaste)
    ON_COMMAND(CBbEditCommands::kUndo, OnEditUndo)
    ON_COMMAND(CBbEditCommands::kRedo, OnEditRedo)
    ON_COMMAND(CBbEditCommands::kInsert, OnInsertRowsColumns)
    ON_COMMAND(CBbEditCommands::kDelete, OnDeleteRowsColumns)
    ON_COMMAND(CBbEditCommands::kSizes, OnRowColumnSize)
    ON_COMMAND(CBbEditCommands::kNumberFormat, OnNumberFormat)
    ON_COMMAND_RANGE(CBbEditCommands::kCellLayout, CBbEditCommands::kCellLayout, OnAlignmentCommand)
    ON_COMMAND_RANGE(CBbEditCommands::kAlignLeft, CBbEditCommands::kAlignRight, OnAlignmentCommand)
    ON_COMMAND_RANGE(CBbEditCommands::kAlignDistributed, CBbEditCommands::kVertAcrossRows, OnAlignmentCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kCopy, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kCut, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kPaste, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kUndo, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kRedo, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kInsert, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kDelete, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kSizes, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kNumberFormat, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI(CBbEditCommands::kCellLayout, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CBbEditCommands::kAlignLeft, CBbEditCommands::kAlignRight, OnUpdateEditCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CBbEditCommands::kAlignDistributed, CBbEditCommands::kVertAcrossRows,
                               OnUpdateEditCommand)
    // Printing and tool commands
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(vxres::ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_DIRECT, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(vxres::ID_FILE_PRINT_PREVIEW, OnUpdatePrint)
    ON_COMMAND_RANGE(CBbViewCommands::kMotherText, CBbViewCommands::kFetchFormula, OnEditState)
    ON_UPDATE_COMMAND_UI_RANGE(CBbViewCommands::kMotherText, CBbViewCommands::kFetchFormula, OnUpdateToolCommand)
    ON_COMMAND(CBbViewCommands::kPrintByRow, OnPrintByRow)
    ON_COMMAND(CBbViewCommands::kPrintByColumn, OnPrintByColumn)
    ON_COMMAND(CBbViewCommands::kCalculate, OnCalculate)
    ON_COMMAND(CBbViewCommands::kAudit, OnAudit)
    ON_COMMAND(CBbViewCommands::kConsolidate, OnConsolidate)
    ON_COMMAND(CBbViewCommands::kPasswords, OnEncrypt)
    ON_COMMAND(CBbViewCommands::kVariables, OnVariables)
    ON_COMMAND(CBbViewCommands::kPageSetup, OnPageSetup)
    ON_COMMAND(CBbViewCommands::kCalculator, OnCalculator)
    ON_COMMAND(CQxbbDoc::kCmdSaveAs, OnExport)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kPrintByRow, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kPrintByColumn, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kCalculate, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kAudit, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kConsolidate, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kPasswords, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kVariables, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kPageSetup, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(CBbViewCommands::kCalculator, OnUpdateToolCommand)
END_MESSAGE_MAP()

CQxbbView::CQxbbView() = default;
CQxbbView::~CQxbbView() = default;

// Gives null when no document is attached or it is of another class, which is why the geometry and
// scrolling methods test the result before they use it.
CQxbbDoc* CQxbbView::GetDocument() const { return dynamic_cast<CQxbbDoc*>(CScrollView::GetDocument()); }

// ---- geometry ----

void CQxbbView::GetPanePlace(int& paneRow, int& paneColumn, int& paneRows, int& paneColumns) const {
    // These defaults describe a view standing alone: one pane at row 0, column 0. They also remain
    // as the place when the splitter does not hold this view, though the row and column counts are
    // then the splitter's.
    paneRow = paneColumn = 0;
    paneRows = paneColumns = 1;
    auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent());
    if (!splitter) return;
    paneRows = splitter->GetRowCount();
    paneColumns = splitter->GetColumnCount();
    for (int r = 0; r < paneRows; ++r)
        for (int c = 0; c < paneColumns; ++c)
            if (splitter->GetPane(r, c) == this) {
                paneRow = r;
                paneColumn = c;
            }
}

// Lists the report views of the splitter row by row, this one included, or this view alone without
// a splitter. Panes of another class are left out, so a position in the list need not equal
// GetPaneIndex.
std::vector<CQxbbView*> CQxbbView::Panes() const {
    std::vector<CQxbbView*> panes;
    auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent());
    if (!splitter) {
        panes.push_back(const_cast<CQxbbView*>(this));
        return panes;
    }
    for (int r = 0; r < splitter->GetRowCount(); ++r)
        for (int c = 0; c < splitter->GetColumnCount(); ++c)
            if (auto* view = dynamic_cast<CQxbbView*>(splitter->GetPane(r, c))) panes.push_back(view);
    return panes;
}

// Numbers the panes row by row: in a splitter of 2 by 2 the lower left pane, row 1 and column 0,
// gives 1 * 2 + 0 = 2. Index 0 is the upper left pane, the one that draws the corner between the
// headers.
int CQxbbView::GetPaneIndex() const {
    int row = 0, column = 0, rows = 1, columns = 1;
    GetPanePlace(row, column, rows, columns);
    if (rows <= 1 && columns <= 1) return 0;
    return row * columns + column;
}

// The row numbers take room only in the first pane column and the column letters only in the first
// pane row; elsewhere that side is 0. At zoom 150 the upper left pane gives 45 by 30 pixels. Cell
// origins begin after this size, so it enters the geometry of the whole pane.
CSize CQxbbView::GetHeaderSize() const {
    const CQxbbDoc* doc = GetDocument();
    const int zoom = doc ? doc->Grid().nScrFact : 100;
    int row = 0, column = 0, rows = 1, columns = 1;
    GetPanePlace(row, column, rows, columns);
    return CSize(column == 0 ? zoom * 30 / 100 : 0, row == 0 ? zoom * 20 / 100 : 0);
}

// Turns the zoom in percent into a factor, the print zoom for a printing context and the screen
// zoom otherwise, also for a null context. The view must have its document, since it is not tested
// here.
double CQxbbView::ZoomOf(CDC* pDC) const {
    const CQxbbData& g = GetDocument()->Grid();
    return (pDC && pDC->IsPrinting() ? g.nLpFact : g.nScrFact) * 0.01;
}

// Stored widths are tenths of a millimetre on paper, as the printer scale is pixels per tenth. A
// width of 200 at print zoom 100 on a printer with 2.3619 pixels per tenth gives 472.38, cut to
// 472. An index outside the stored widths gives 0, so callers may sum past the end.
int CQxbbView::ColumnPixels(int column, CDC* pDC) const {
    const CQxbbDoc* doc = GetDocument();
    if (!doc || column < 0 || column >= doc->Grid().arColWidth.GetSize()) return 0;
    const bool printing = pDC && pDC->IsPrinting();
    const double scale = printing ? doc->m_dPrinterScaleX : doc->m_core.m_dScreenScaleX;
    const int zoom = printing ? doc->Grid().nLpFact : doc->Grid().nScrFact;
    const double pixels = doc->Grid().arColWidth[column] * static_cast<double>(zoom) * scale * 0.01;
    // The bounds are tested before the cast, because a double too large for an int has no defined
    // result. A zero or negative size and a value that is not a number fail the test too and count
    // as a hidden column.
    return pixels > 0 && pixels < 1e7 ? static_cast<int>(pixels) : 0;
}

// The same reckoning as ColumnPixels with the vertical scale. Each size is cut to whole pixels by
// itself, so the place of a row must be the sum of the cut heights and not one product over their
// total.
int CQxbbView::RowPixels(int row, CDC* pDC) const {
    const CQxbbDoc* doc = GetDocument();
    if (!doc || row < 0 || row >= doc->Grid().arRowHeight.GetSize()) return 0;
    const bool printing = pDC && pDC->IsPrinting();
    const double scale = printing ? doc->m_dPrinterScaleY : doc->m_core.m_dScreenScaleY;
    const int zoom = printing ? doc->Grid().nLpFact : doc->Grid().nScrFact;
    const double pixels = doc->Grid().arRowHeight[row] * static_cast<double>(zoom) * scale * 0.01;
    return pixels > 0 && pixels < 1e7 ? static_cast<int>(pixels) : 0;
}

// Gives the distance in screen pixels from the first cell to the start of the given column or row,
// headers not counted. The sums are kept with the zoom, scale and sizes they were made from and
// are made again when one of these differs. An index past the end gives the total length.
int CQxbbView::ScreenStart(bool bRows, int index) const {
    const CQxbbDoc* doc = GetDocument();
    if (!doc || index <= 0) return 0;
    const CArray<int, int>& sizes = bRows ? doc->Grid().arRowHeight : doc->Grid().arColWidth;
    const int zoom = doc->Grid().nScrFact;
    const double scale = bRows ? doc->m_core.m_dScreenScaleY : doc->m_core.m_dScreenScaleX;
    Edges& e = bRows ? m_rowEdges : m_columnEdges;
    bool& checked = bRows ? m_rowEdgesChecked : m_columnEdgesChecked;
    const size_t count = static_cast<size_t>(sizes.GetSize());
    // Checked against the sizes on every use (the grid's arrays change in many
    // places), but once only while a paint or a scroll runs.
    const bool same = e.zoom == zoom && e.scale == scale && e.sizes.size() == count &&
                      ((m_edgesSteady > 0 && checked) || count == 0 ||
                       std::memcmp(e.sizes.data(), sizes.GetData(), count * sizeof(int)) == 0);
    // The mark is set even when the comparison failed, since the sums are rebuilt just below and
    // then agree with the sizes for the rest of the paint or scroll.
    if (m_edgesSteady > 0) checked = true;
    if (!same) {
        e.zoom = zoom;
        e.scale = scale;
        e.sizes.assign(sizes.GetData(), sizes.GetData() + count);
        // One entry more than there are sizes: widths of 40, 60 and 50 pixels give 0, 40, 100 and
        // 150. The last entry is the far end of the grid, which UpdateScrollSizes asks for by
        // passing the count as the index.
        e.starts.assign(count + 1, 0);
        for (size_t i = 0; i < count; ++i)
            e.starts[i + 1] = e.starts[i] + (bRows ? RowPixels(static_cast<int>(i)) : ColumnPixels(static_cast<int>(i)));
    }
    return e.starts[std::min(static_cast<size_t>(index), count)];
}

// The origin is in the coordinates of the whole report with the header size added and the scroll
// position not taken off. To compare it with client coordinates the scroll position must be
// subtracted, as ShowScrolled does. For a printing context the sizes are summed on each call,
// because the kept edges hold screen pixels.
CPoint CQxbbView::GetCellOrigin(int column, int row, CDC* pDC) const {
    const CSize header = GetHeaderSize();
    CPoint origin(header.cx, header.cy);
    if (pDC && pDC->IsPrinting()) {
        for (int c = 0; c < column; ++c) origin.x += ColumnPixels(c, pDC);
        for (int r = 0; r < row; ++r) origin.y += RowPixels(r, pDC);
        return origin;
    }
    // Long reports scroll and draw deep down: the screen's edges are summed once.
    origin.x += ScreenStart(false, column);
    origin.y += ScreenStart(true, row);
    return origin;
}

CRect CQxbbView::GetCellRect(int column, int row, CDC* pDC) const {
    const CPoint o = GetCellOrigin(column, row, pDC);
    return CRect(o.x, o.y, o.x + ColumnPixels(column, pDC), o.y + RowPixels(row, pDC));
}

// The part of the pane below and right of the headers. Despite the parameter's name, TRUE gives
// client coordinates, while FALSE adds the scroll position, so that the result can be intersected
// with rectangles from GetCellRect and GetBlockRect.
CRect CQxbbView::GetCellArea(BOOL bUnscrolled) const {
    CRect area;
    GetClientRect(&area);
    const CSize header = GetHeaderSize();
    area.left += header.cx;
    area.top += header.cy;
    if (!bUnscrolled) area.OffsetRect(GetScrollPosition());
    return area;
}

// The range is larger than the grid by a whole screen each way. A scroll position is the start of
// the first shown column or row, so the last one must be able to stand at the pane's edge with
// empty space after it.
void CQxbbView::UpdateScrollSizes() {
    const CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    const CPoint end = GetCellOrigin(doc->Grid().nColNum, doc->Grid().nRowNum);
    const int screenX = GetSystemMetrics(SM_CXSCREEN), screenY = GetSystemMetrics(SM_CYSCREEN);
    SetScrollSizes(MM_TEXT, CSize(end.x + screenX, end.y + screenY), CSize(360, 360), CSize(72, 20));
}

// For a printing context the scale is the resolution divided by the paper size: 4960 pixels over
// 210 mm give about 2.36 pixels per tenth of a millimetre. A device that reports no size gets
// scale 0, by which its cells measure 0. The printer's and the screen's scales are kept apart, so
// printing does not disturb the display.
void CQxbbView::SetScreenScale(CDC* pDC) {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    if (pDC && pDC->IsPrinting()) {
        const int mmX = pDC->GetDeviceCaps(HORZSIZE), mmY = pDC->GetDeviceCaps(VERTSIZE);
        doc->m_dPrinterScaleX = mmX > 0 ? pDC->GetDeviceCaps(HORZRES) * 0.1 / mmX : 0.0;
        doc->m_dPrinterScaleY = mmY > 0 ? pDC->GetDeviceCaps(VERTRES) * 0.1 / mmY : 0.0;
        return;
    }
    // A fixed scale, not the display's: reports look alike on every screen.
    doc->m_core.m_dScreenScaleX = kScreenScale;
    doc->m_core.m_dScreenScaleY = kScreenScale;
}

// Takes x in the coordinates of GetCellOrigin, header included. A right edge belongs to the column
// it ends: with a header of 30 and widths of 40 and 60 the edges are 70 and 130, so 70 finds
// column 0 and 71 column 1. A place past the last edge gives the last column, and an empty grid
// gives 0.
int CQxbbView::FindColumnAt(int x) const {
    const CQxbbDoc* doc = GetDocument();
    const int count = doc ? doc->Grid().nColNum : 0;
    int edge = GetHeaderSize().cx;
    for (int c = 0; c < count; ++c) {
        edge += ColumnPixels(c);
        if (edge >= x) return c;
    }
    return count > 0 ? count - 1 : 0;
}

// The counterpart of FindColumnAt for rows, with the same rule at the edges. A caller holding a
// scroll bar position has to add the header height first, as ScrollOne does.
int CQxbbView::FindRowAt(int y) const {
    const CQxbbDoc* doc = GetDocument();
    const int count = doc ? doc->Grid().nRowNum : 0;
    int edge = GetHeaderSize().cy;
    for (int r = 0; r < count; ++r) {
        edge += RowPixels(r);
        if (edge >= y) return r;
    }
    return count > 0 ? count - 1 : 0;
}

CFont* CQxbbView::FontOf(const LOGFONT& font) {
    // Cell texts ask for the same font run after run: the last one is kept at hand.
    if (m_lastFont && std::memcmp(&font, &m_lastFontKey, offsetof(LOGFONT, lfFaceName)) == 0 &&
        std::strncmp(font.lfFaceName, m_lastFontKey.lfFaceName, sizeof(font.lfFaceName)) == 0)
        return m_lastFont;
    // The key is a copy, because the bytes after the end of the face name are cleared next. The
    // map compares the whole structure byte by byte, and leftovers there would make a second font
    // of an equal one.
    LOGFONT key = font;
    // Only the face up to its end tells fonts apart.
    const size_t face = strnlen(key.lfFaceName, sizeof(key.lfFaceName));
    std::memset(key.lfFaceName + face, 0, sizeof(key.lfFaceName) - face);
    std::string bytes(reinterpret_cast<const char*>(&key), sizeof(key));
    // A report from elsewhere may name any number of faces and sizes: the cache stays small.
    // The font a device context holds selected stays alive: the pass selects the old one back first.
    if (m_fonts.size() >= kMaxCachedFonts && m_fonts.find(bytes) == m_fonts.end()) m_fonts.clear();
    std::unique_ptr<CFont>& slot = m_fonts[bytes];
    if (!slot) {
        slot = std::make_unique<CFont>();
        slot->CreateFontIndirect(&key);
    }
    // Emptying the cache destroys the font that the last pointer named. The key and pointer are
    // therefore renewed on this path each time, so that the shortcut at the top of the method
    // meets a font that still exists.
    m_lastFontKey = key;
    m_lastFont = slot.get();
    return slot.get();
}

// ---- the layout pass ----
//
// Measures a cell text (no origin: the text is left with its codes removed) or
// draws it at the origin, bottom-aligned, clipped to the clip rectangle. Runs
// of plain text between codes are measured with the font of the working state,
// which starts from the default cell font at the zoom and follows the codes;
// the text selection of the current cell and a selected cell draw through the
// standard colour map. With a hit-test x, the answer position (pHit->y) is the
// plain position of the character under it.
CSize CQxbbView::LayoutCellText(CDC* pDC, int column, int row, const CPoint* pOrigin, const CRect* pClip,
                                CString& text, int gapWidth, int firstPos, int lastPos, CPoint* pHit,
                                COLORREF* pColor, CellFont* pState) {
    CQxbbDoc* doc = GetDocument();
    const CQxbbData& g = doc->Grid();
    const bool printing = pDC->IsPrinting() != FALSE;
    // Font heights are kept for the screen scale. For paper they are brought over by the ratio of
    // the two scales and the print zoom: a printer scale of 2.4 against a screen scale of 0.4 at
    // print zoom 50 gives a factor of 3.
    double zoom = g.nScrFact * 0.01;
    if (printing && doc->m_core.m_dScreenScaleY > 0)
        zoom = doc->m_dPrinterScaleY / doc->m_core.m_dScreenScaleY * g.nLpFact * 0.01;

    // Page placeholders: the page number and count when printing, nothing on screen.
    const std::string_view bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
    // Bytes from 0x80 up are negative where char is signed, and the test for zero or more keeps
    // them from counting as codes. Tabs and line ends do count, which only sends the text along
    // the longer way below.
    const bool codes = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0 && c < 0x20; });
    // The text itself unless it holds placeholders: a cell's text is laid out twice a paint, uncopied.
    const bool placeholders =
        bytes.find(kPageNumber) != std::string_view::npos || bytes.find(kPageCount) != std::string_view::npos;
    CString replaced;
    if (placeholders) {
        for (const char c : bytes) {
            if (c == kPageNumber || c == kPageCount) {
                if (printing) replaced += FormatString("%d", c == kPageNumber ? m_nPage : m_nPageCount);
            } else {
                replaced += c;
            }
        }
    }
    const CString& source = placeholders ? replaced : text;

    LOGFONT font = GetDefaultLogFont();
    font.lfHeight = static_cast<LONG>(font.lfHeight * zoom);
    COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    // The caller sets the cell's background on the device context before drawing. It is read here
    // once, used for the gaps and the space around the runs, and put back at the end, since
    // selected runs change it on the way.
    const COLORREF back = pDC->GetBkColor();

    // The ends of a text selection are byte positions in the plain text and may stand in either
    // order: an anchor of 5 with an end of 2 selects positions 2 to 4. The value -1 means that
    // this cell has no text selection.
    int selStart = -1, selEnd = -1;
    if (g.nSelMode == 1 && g.nTextSelAnchor != g.nTextSelEnd && column == g.nCurCol && row == g.nCurRow) {
        selStart = std::min(g.nTextSelAnchor, g.nTextSelEnd);
        selEnd = std::max(g.nTextSelAnchor, g.nTextSelEnd);
    }
    // A plain measure of a text without a text selection is the same wherever the text stands.
    const bool plainMeasure = !printing && !pOrigin && !pHit && !pColor && !pState && firstPos == 0 &&
                              lastPos == -1 && selStart < 0;
    if (plainMeasure && !codes && !source.IsEmpty()) {
        // A text without codes is one run in the cell font: the device context keeps its measure.
        CFont* old = pDC->SelectObject(FontOf(font));
        const CSize extent = pDC->GetTextExtent(source);
        pDC->SelectObject(old);
        return extent;
    }
    std::string measureKey;
    if (plainMeasure) {
        // The zoom is part of the key although the font height already depends on it, because
        // heights are cut to whole numbers. A cell font of height 10 stays 10 at zoom 100 and 105,
        // while a size code of 50 in the same text gives 50 and 52, so the two measures differ.
        const int head[3] = {pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY), g.nScrFact};
        measureKey.reserve(sizeof head + sizeof font + static_cast<size_t>(source.GetLength()));
        measureKey.append(reinterpret_cast<const char*>(head), sizeof head);
        LOGFONT keyFont = font;
        const size_t face = strnlen(keyFont.lfFaceName, sizeof(keyFont.lfFaceName));
        std::memset(keyFont.lfFaceName + face, 0, sizeof(keyFont.lfFaceName) - face);
        measureKey.append(reinterpret_cast<const char*>(&keyFont), sizeof keyFont);
        measureKey.append(source.GetString(), static_cast<size_t>(source.GetLength()));
        if (const auto it = m_measured.find(measureKey); it != m_measured.end()) {
            // A remembered measure has to leave what a fresh one would leave: the text without its
            // codes as well as the size. The key was built from the text before this assignment.
            text = it->second.plain;
            return it->second.size;
        }
    }
    const bool cellSelected = !printing && doc->m_core.IsSelected(column, row);
    // Drawing needs both an origin and a clip. Without them the same walk only adds up widths and
    // heights, which keeps the measured and the drawn layout in step.
    const bool drawing = pOrigin && pClip;
    CPoint origin = pOrigin ? *pOrigin : CPoint(0, 0);
    CRect clip = pClip ? *pClip : CRect();
    // The background before the text, filled after the runs (see below).
    CRect lead;
    // Text that starts right of the clip has empty background before it, which this rectangle
    // covers. The clip grows a little for it; for an ordinary cell DrawCellText has drawn the box
    // in by 5 units at the sides and by one unit and 2 pixels above and below, so the growth stays
    // within the cell.
    if (drawing && origin.x > clip.left) {
        const int unit = GetPixelsPerQuarterMm(pDC);
        clip.left -= unit;
        clip.top -= unit;
        clip.bottom += unit;
        clip.right += 2 * unit;
        lead = CRect(clip.left, clip.top, origin.x, clip.bottom);
    }
    // A background fill stays inside the clip: a spanning text is laid out over its whole
    // span for the part of it that a paint or a printed page shows, and its origin and its
    // end may lie far outside that part, over what other cells or blocks have drawn. Over
    // cells filled each with its own background beforehand only the glyphs are drawn.
    const bool fills = !m_bGlyphsOnly;
    const auto fill = [&](CRect r, COLORREF color) {
        if (fills && r.IntersectRect(r, clip)) pDC->FillSolidRect(r, color);
    };
    bool firstRun = true;
    // Each run's box is filled just before its text: the text itself draws no background.
    const int oldBkMode = drawing ? pDC->SetBkMode(TRANSPARENT) : 0;

    const int hitX = pHit ? pHit->x : -1;
    int hitPos = -1;
    bool anyPlain = false;
    int pos = 0;
    int width = 0, height = 0;
    // An end position of 0 lays out nothing: the loop is not entered, so even codes before the
    // first character are not followed and the state stays that of the cell font. The value -1
    // means up to the end of the text.
    bool stop = lastPos == 0;
    const int length = source.GetLength();
    int i = 0;
    while (i < length && !stop) {
        const char c = source[i];
        if (c == kEsc) {
            if (i + 1 >= length) break;  // a lone byte 27 at the end
            const char letter = source[i + 1];
            switch (letter) {
            case 'A': font.lfItalic = 1; i += 2; continue;
            case 'B': font.lfItalic = 0; i += 2; continue;
            case 'C': font.lfUnderline = 1; i += 2; continue;
            case 'D': font.lfUnderline = 0; i += 2; continue;
            case 'E': font.lfStrikeOut = 1; i += 2; continue;
            case 'F': font.lfStrikeOut = 0; i += 2; continue;
            case 'G': font.lfWeight = 700; i += 2; continue;
            case 'H': font.lfWeight = 400; i += 2; continue;
            // The gap code stands where distributed text is spread. While measuring, DrawCellText
            // passes no gap width, so the size is that of the characters alone; when drawing, the
            // gap takes the width worked out from the room left over.
            case 'I':
                if (drawing) {
                    fill(CRect(origin.x, clip.top, origin.x + gapWidth, clip.bottom), back);
                    origin.x += gapWidth;
                    firstRun = false;  // the gap lies between the fill before the text and the run
                }
                width += gapWidth;
                i += 2;
                continue;
            case 'O':
            case 'P':
            case 'Q': {
                // These three codes carry a value that ends with byte 28: a face name, a font size
                // or a colour. An empty value leaves the state unchanged, and the code is still
                // skipped as a whole.
                const int end = source.Find(kValueEnd, i + 2);
                if (end < 0) {  // no end: only the byte 27 goes
                    i += 1;
                    continue;
                }
                const CString value = source.Mid(i + 2, end - i - 2);
                if (!value.IsEmpty()) {
                    if (letter == 'O') {
                        // The name is cut to leave room for the closing zero, and a two-byte
                        // character halved by the cut is dropped. The old name is cleared first,
                        // so that no end of a longer name remains behind a shorter one.
                        const CString face = DropBrokenTrailByte(value.Left(static_cast<int>(sizeof(font.lfFaceName)) - 1));
                        std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
                        std::memcpy(font.lfFaceName, face.GetString(), static_cast<size_t>(face.GetLength()));
                    } else if (letter == 'P') {
                        const long size = std::strtol(value.GetString(), nullptr, 10);
                        // The size is limited before the zoom is applied, so a senseless number in
                        // a text still fits the cast. A size of -20 at zoom 150 becomes -30, the
                        // sign being kept.
                        const double h = std::clamp(static_cast<double>(size), -10000.0, 10000.0) * zoom;
                        font.lfHeight = static_cast<LONG>(h);
                    } else {
                        // Only the low 24 bits are a colour; Windows reads the highest byte of a
                        // COLORREF as a mark for palette use, so a value from a text must not
                        // reach it.
                        textColor = static_cast<COLORREF>(std::strtoul(value.GetString(), nullptr, 10) & 0xFFFFFF);
                    }
                }
                i = end + 1;
                continue;
            }
            default: i += 2; continue;  // a code this program never writes
            }
        }
        // A run of plain text up to the next code, cut at the selection ends and the first position.
        int runEnd = i;
        int runPlain = 0;
        const int limit = hitX != -1 ? 1 : 1 << 30;  // one character a run when hit-testing
        int chars = 0;
        while (runEnd < length && source[runEnd] != kEsc && chars < limit) {
            const int at = pos + runPlain;
            // Cutting at the selection ends lets one test of the run's start decide its colours:
            // ten characters of one byte with positions 3 to 5 selected become runs from 0, 3 and
            // 6. The test for a run already begun keeps a run that starts on such a position from
            // ending with nothing.
            if (runPlain > 0 && (at == selStart || at == selEnd || at == firstPos)) break;
            if (lastPos != -1 && at >= lastPos) break;
            // A lead byte takes the next byte with it, except at the end of the text or before a
            // code. A broken character there counts as one byte, so that byte 27 is still seen and
            // its code followed.
            const int step = IsLead(source[runEnd]) && runEnd + 1 < length && source[runEnd + 1] != kEsc ? 2 : 1;
            runEnd += step;
            runPlain += step;
            ++chars;
        }
        // An empty run would leave the position where it is, and the loop would not end.
        if (runPlain == 0) {
            stop = true;
            break;
        }
        // A text without codes is its own only run.
        const bool whole = i == 0 && runEnd == length;
        const CString part = whole ? CString() : source.Mid(i, runEnd - i);
        const CString& run = whole ? source : part;
        anyPlain = true;
        const bool inSelection = selStart >= 0 && pos >= selStart && pos < selEnd;
        COLORREF runText = textColor, runBack = back;
        if (!printing && inSelection) {
            runText = InvertStandardColor(runText, false);
            runBack = InvertStandardColor(runBack, false);
        }
        // Only the text colour is turned for a selected cell. DrawCellText has already turned the
        // background before setting it on the device context, so turning it here again would bring
        // back the unselected colour.
        if (cellSelected) runText = InvertStandardColor(runText, false);
        // A run wholly before the first position adds neither width nor height, though the codes
        // ahead of it have been followed. The cut at the first position above makes the counted
        // part begin exactly there.
        if (pos + runPlain > firstPos) {
            CFont* runFont = FontOf(font);
            CFont* old = pDC->SelectObject(runFont);
            // Measured once per font and device resolution by the device context, which keeps it.
            const CSize extent = pDC->GetTextExtent(run);
            // When looking for a place, a run is one character, so the first one whose right edge
            // lies beyond x is the answer. With characters 8 pixels wide and x = 17 the edges are
            // 8, 16 and 24, which gives the third character, position 2 for one-byte characters.
            if (hitX != -1 && width + extent.cx > hitX) {
                hitPos = pos;
                pDC->SelectObject(old);
                break;
            }
            if (drawing) {
                // Each run shows clipped to its own box. What its glyphs put past the
                // box's right end is painted over by the runs and the fill after it,
                // and before the first run by the fill before the text, put last: a
                // run is clipped only where nothing paints over it, which leaves most
                // runs inside their clip and spares the raster engine a costly clip.
                CRect box(origin.x, clip.top, std::min<LONG>(origin.x + extent.cx, clip.right), clip.bottom);
                box.IntersectRect(box, clip);
                CRect reach(firstRun && !lead.IsRectEmpty() ? clip.left : origin.x, clip.top, clip.right, clip.bottom);
                reach.IntersectRect(reach, clip);
                pDC->SetTextColor(runText);
                if (fills) pDC->FillSolidRect(box, runBack);
                pDC->SetBkColor(runBack);
                if (printing && (origin.x < reach.left || origin.x + extent.cx > reach.right)) {
                    // On paper a clip hides nothing from what reads the page: a run that
                    // the clip cuts puts out only the characters that show, each at its place.
                    int x = origin.x;
                    for (int k = 0; k < run.GetLength();) {
                        const int step = IsLead(run[k]) && k + 1 < run.GetLength() ? 2 : 1;
                        const CString character = run.Mid(k, step);
                        const int w = static_cast<int>(pDC->GetTextExtent(character).cx);
                        if (x + w > reach.left && x < reach.right)
                            pDC->ExtTextOut(x, origin.y, ETO_CLIPPED, reach, character);
                        x += w;
                        k += step;
                    }
                } else {
                    pDC->ExtTextOut(origin.x, origin.y, ETO_CLIPPED, reach, run);
                }
                origin.x += extent.cx;
                firstRun = false;
            }
            pDC->SelectObject(old);
            width += extent.cx;
            height = std::max<int>(height, extent.cy);
        }
        pos += runPlain;
        i = runEnd;
        if (lastPos != -1 && pos >= lastPos) stop = true;
    }
    // The runs have moved the origin to the end of the text, so this fill takes the rest of the
    // clip to the right. The space before the text comes last, as it covers what the first run's
    // glyphs put out on the left.
    if (drawing) {
        pDC->SetBkMode(oldBkMode);
        pDC->SetBkColor(back);
        fill(CRect(origin.x, clip.top, clip.right, clip.bottom), back);
        if (!lead.IsRectEmpty()) fill(lead, back);
    }
    // A text without characters has no width, even if it holds gaps, but keeps the height of the
    // font its codes left behind. The stacked layout in DrawCellText relies on the width 0 to tell
    // empty lines.
    if (!anyPlain) {
        width = 0;
        height = std::abs(static_cast<int>(font.lfHeight));
    }
    // A place right of the last character gives the end of the text. The answer counts bytes of
    // the text without codes, as the selection positions do.
    if (pHit) pHit->y = hitPos >= 0 ? hitPos : std::max(PlainLength(source), pos);
    if (pColor) {
        COLORREF c = textColor;
        // The colour asked for is that of the character just before the position reached, hence
        // the shifted bounds. With positions 2 to 4 selected, a layout that stops at 5 reports the
        // turned colour and one that stops at 2 the plain one.
        if (!printing && selStart >= 0 && pos > selStart && pos <= selEnd) c = InvertStandardColor(c, false);
        if (cellSelected) c = InvertStandardColor(c, false);
        *pColor = c;
    }
    if (pState) {
        pState->font = font;
        pState->color = textColor;
    }
    // Measuring replaces the caller's text by its plain form. A caller that means to draw the text
    // afterwards has to measure a copy, or the formatting codes and gaps would be lost;
    // DrawCellText does so.
    if (!pOrigin) text = CQxbbDocCore::StripCodes(source);
    if (plainMeasure) {
        if (m_measured.size() >= kMaxMeasuredTexts) m_measured.clear();
        m_measured.emplace(std::move(measureKey), Measured{CSize(width, height), text});
    }
    return CSize(width, height);
}

// ---- drawing ----

void CQxbbView::OnDraw(CDC* pDC) {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    // Holds for the whole paint, so that the kept edges are compared with the grid's sizes once
    // and not for each cell. Column and row sizes must not change while it lives.
    const SteadyEdges steady(*this);
    DrawHeaders(pDC);
    DrawCells(pDC);
}

void CQxbbView::DrawHeaderCell(CDC* pDC, const CRect& cell, const CString& text, BOOL selected) {
    COLORREF face = GetSysColor(COLOR_BTNFACE), ink = GetSysColor(COLOR_WINDOWTEXT), light = GetSysColor(COLOR_WINDOW);
    if (selected) {
        face = InvertStandardColor(face, false);
        ink = InvertStandardColor(ink, false);
        light = InvertStandardColor(light, false);
    }
    pDC->FillSolidRect(CRect(cell.left, cell.top, cell.left + 2, cell.bottom), light);
    pDC->FillSolidRect(CRect(cell.left, cell.top, cell.right, cell.top + 2), light);
    const CRect box(cell.left + 2, cell.top + 2, cell.right - 1, cell.bottom - 1);
    LOGFONT lf = GetDefaultLogFont();
    // The font height is the header height less 4 pixels, at zoom 100 for example 20 - 4 = 16,
    // which leaves room for the light edge above and the dark one below.
    lf.lfHeight = GetDocument()->Grid().nScrFact * 20 / 100 - 4;
    lf.lfWeight = 600;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfPitchAndFamily = kSwissFamily;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    const UINT align = pDC->SetTextAlign(TA_CENTER | TA_BOTTOM);
    pDC->SetTextColor(ink);
    pDC->SetBkColor(face);
    pDC->ExtTextOut((box.left + box.right) / 2, box.bottom - 3, ETO_CLIPPED | ETO_OPAQUE, box, text);
    pDC->SetTextAlign(align);
    // The font is local to this method, so the old one must be back in the device context before
    // the method ends and the font is destroyed.
    pDC->SelectObject(old);
    pDC->FillSolidRect(CRect(cell.left, cell.bottom - 1, cell.right, cell.bottom), ink);
    pDC->FillSolidRect(CRect(cell.right - 1, cell.top, cell.right, cell.bottom), ink);
}

void CQxbbView::DrawHeaders(CDC* pDC) {
    CQxbbDoc* doc = GetDocument();
    const CQxbbData& g = doc->Grid();
    const CSize header = GetHeaderSize();
    // Headers are placed at the scroll position itself in the direction they must not move, so
    // that they stay at the pane's edge while the cells run past. In the other direction they
    // follow the edges of their columns or rows.
    const CPoint scroll = GetScrollPosition();
    CRect client;
    GetClientRect(&client);

    if (GetPaneIndex() == 0 && header.cx > 0 && header.cy > 0)
        DrawHeaderCell(pDC, CRect(scroll.x, scroll.y, scroll.x + header.cx, scroll.y + header.cy), CString(), FALSE);
    const CPoint start = GetCellOrigin(m_nFirstColumn, m_nFirstRow);
    if (header.cy > 0) {
        int left = start.x;
        for (int c = m_nFirstColumn; c < g.nColNum; ++c) {
            const CRect cell(left, 0, left + ColumnPixels(c), 0);
            left = cell.right;
            if (cell.left > scroll.x + client.right) break;
            const CRect shown(cell.left, scroll.y, cell.right, scroll.y + header.cy);
            // A hidden column is passed without drawing, but its edge has already been taken over.
            // The same holds for the rows below; the loops end at the first header that starts
            // beyond the pane.
            if (cell.Width() <= 0 || !pDC->RectVisible(&shown)) continue;
            DrawHeaderCell(pDC, shown, ColumnIndexToLetters(c),
                           doc->m_core.IsSelected(c, -1));
        }
    }
    if (header.cx > 0) {
        int top = start.y;
        for (int r = m_nFirstRow; r < g.nRowNum; ++r) {
            const CRect cell(0, top, 0, top + RowPixels(r));
            top = cell.bottom;
            if (cell.top > client.bottom + scroll.y) break;
            const CRect shown(scroll.x, cell.top, scroll.x + header.cx, cell.bottom);
            if (cell.Height() <= 0 || !pDC->RectVisible(&shown)) continue;
            DrawHeaderCell(pDC, shown, FormatString("%d", r + 1),
                           doc->m_core.IsSelected(-1, r));
        }
    }
}

void CQxbbView::DrawCell(CDC* pDC, int column, int row) { DrawCell(pDC, column, row, GetCellRect(column, row, pDC)); }

// Draws an ordinary cell in a rectangle the caller has already worked out, which spares DrawCells
// a sum of edges per cell. The lines come after the text, because the background fill would
// otherwise cover them.
void CQxbbView::DrawCell(CDC* pDC, int column, int row, const CRect& rect) {
    CQxbbDoc* doc = GetDocument();
    const CQxbbDoc::CellAttributes a = doc->GetCellAttributes(column, row);
    const CString text = doc->m_core.GetCellDisplayText(column, row, TRUE, TRUE);
    DrawCellText(pDC, column, row, rect, a.back, a.align, a.spanStart, a.spanEnd, a.lineStyle[0], a.lineStyle[1], text);
    DrawCellLines(pDC, column, row, rect, doc->Grid().nColNum - 1, doc->Grid().nRowNum - 1, a.lineStyle, a.lineColor,
                  a.align, a.spanStart);
}

void CQxbbView::DrawCells(CDC* pDC) {
    CQxbbDoc* doc = GetDocument();
    const CQxbbData& g = doc->Grid();
    // The caret is hidden while its surroundings are painted, or its inverted block would be mixed
    // with the new pixels. Hiding adds up in Windows, so the ShowCaret after the cells has to
    // match this call; both are left out for a read-only report and for printing.
    if (!doc->IsReadOnly() && !pDC->IsPrinting()) HideCaret();
    const CPoint scroll = GetScrollPosition();
    CRect client;
    GetClientRect(&client);
    int bottom = -1, right = -1;
    bool allRows = true, allColumns = true;
    // The edges of the shown columns, summed once for the whole repaint rather than once a cell.
    const CPoint start = GetCellOrigin(m_nFirstColumn, m_nFirstRow, pDC);
    std::vector<int> lefts;  // lefts[k] for column m_nFirstColumn + k, one more for the last right
    bool columnsEnd = true;
    // Collects left edges and one closing right edge: from 30, widths of 40, 60 and 50 give 30,
    // 70, 130 and 180 for three columns. If the pane ends first, the last edge stored is that of
    // the first column out of sight, and the mark below records that the grid goes on.
    for (int c = m_nFirstColumn, x = start.x; c <= g.nColNum; ++c) {
        lefts.push_back(x);
        if (c == g.nColNum) break;
        if (x > client.right + scroll.x) {
            columnsEnd = false;
            break;
        }
        x += ColumnPixels(c, pDC);
    }
    const int shownColumns = static_cast<int>(lefts.size()) - 1;
    // Only cells whose drawing reaches into the clip box are drawn, each as a full
    // repaint draws it: a cell draws at most kReach pixels past its edges (a thick
    // line, the fill below the last row), so the pixels inside come out the same.
    const int reach = kReach * GetPixelsPerQuarterMm(pDC);
    const auto reaches = [&](CRect r) {
        r.InflateRect(reach, reach);
        return pDC->RectVisible(&r) != FALSE;
    };
    const int rowLeft = shownColumns > 0 ? lefts.front() : start.x;
    const int rowRight = shownColumns > 0 ? lefts[static_cast<size_t>(shownColumns)] : start.x;
    // The spans whose text this paint has written (note 6).
    std::vector<SpanWritten> written;
    // Tells spanning cells from the alignment alone, before the attributes are fetched. The test
    // must agree with GetSpanCells, or DrawSpanCell would return without drawing the cell. Cells
    // past the end of the stored alignments count as ordinary.
    const auto spanning = [&](int c, int r) {
        const INT_PTR i = c + static_cast<INT_PTR>(r) * g.nColNum;
        if (i >= g.arAlign.GetSize()) return false;
        const CQxbbData::Pair align = g.arAlign[i];
        return align.first > 3 || align.second == 4;
    };
    int top = start.y;
    for (int r = m_nFirstRow; r < g.nRowNum; ++r) {
        const CRect first(start.x, top, start.x, top + RowPixels(r, pDC));
        if (first.top > client.bottom + scroll.y) {
            allRows = false;
            break;
        }
        bottom = first.bottom;
        allColumns = columnsEnd;
        if (shownColumns > 0) right = lefts[static_cast<size_t>(shownColumns)];
        // A row outside the clip box is settled by one test here, so that its ordinary cells are
        // passed over without a test for each.
        const bool rowReaches = reaches(CRect(rowLeft, first.top, rowRight, first.bottom));
        for (int k = 0; k < shownColumns; ++k) {
            const int c = m_nFirstColumn + k;
            const CRect cell(lefts[k], first.top, lefts[k + 1], first.bottom);
            // A span's cell is passed even where it draws nothing: the first one passed writes the text.
            if (spanning(c, r)) DrawSpanCell(pDC, c, r, cell, rowReaches && reaches(cell), written);
            else if (rowReaches && reaches(cell)) DrawCell(pDC, c, r, cell);
        }
        top = first.bottom;
    }
    // Comes after the cells, as their background fills would otherwise paint over what marks the
    // current cell.
    if (!pDC->IsPrinting()) DrawCurrentCell(pDC, g.nCurCol, g.nCurRow, nullptr, TRUE);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    if (!doc->IsReadOnly() && !pDC->IsPrinting() && CWnd::GetFocus() == this) ShowCaret();
    // The space below the grid is cleared only when the last row was passed, as otherwise rows go
    // on beyond the pane. A bottom of -1 means that no row was drawn. The fill to the right of the
    // last column follows the same rule.
    if (allRows && bottom >= 0 && bottom + 1 < client.bottom + scroll.y)
        pDC->FillSolidRect(CRect(scroll.x, bottom + 1, client.right + scroll.x, client.bottom + scroll.y), window);
    if (allColumns && right >= 0 && right + 1 < client.right + scroll.x)
        pDC->FillSolidRect(CRect(right + 1, scroll.y, client.right + scroll.x, client.bottom + scroll.y), window);
}

// Horizontal alignment 0 is left, 1 right, 2 centred and 3 distributed; larger values span columns
// and keep the same meaning modulo 4. Vertical alignment 0 is centred, 2 top, 4 spans rows, and
// the others stand at the bottom. The text given serves ordinary cells only; for a span the texts
// are read from the anchor, so callers may pass an empty one.
void CQxbbView::DrawCellText(CDC* pDC, int column, int row, CRect rect, COLORREF back, CQxbbData::Pair align,
                             CQxbbData::Pair spanStart, CQxbbData::Pair spanEnd, int leftStyle, int topStyle,
                             const CString& text) {
    if (column < 0 || row < 0) return;
    CQxbbDoc* doc = GetDocument();
    const bool printing = pDC->IsPrinting() != FALSE;
    if (!printing && doc->m_core.IsSelected(column, row)) back = InvertStandardColor(back, false);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkColor(back);
    const int u = GetPixelsPerQuarterMm(pDC);
    const int horizontal = align.first, vertical = align.second;
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_BOTTOM);

    if (vertical == 4 || horizontal > 3) {
        // The text of a span's anchor, laid out over the whole span, shows in the rectangle
        // given: a part of the span, one cell of it or more (note 6).
        const CQxbbData& g = doc->Grid();
        // A thick line takes a pixel from the text's room at the span's own first column or row,
        // so that the background does not cover it. Cells further inside the span have no such
        // line of their own.
        if (horizontal > 3 && column == spanStart.first && leftStyle == 2) rect.left += 1;
        if (vertical > 3 && row == spanStart.second && topStyle == 2) rect.top += 1;
        const int anchorColumn = horizontal > 3 ? spanStart.first : column;
        const int anchorRow = vertical > 3 ? spanStart.second : row;
        const int lastColumn = horizontal > 3 ? std::min(spanEnd.first, g.nColNum - 1) : column;
        const int lastRow = vertical > 3 ? std::min(spanEnd.second, g.nRowNum - 1) : row;
        CRect span(GetCellOrigin(anchorColumn, anchorRow, pDC), CSize(0, 0));
        for (int c = anchorColumn; c <= lastColumn; ++c) span.right += ColumnPixels(c, pDC);
        for (int r = anchorRow; r <= lastRow; ++r) span.bottom += RowPixels(r, pDC);
        // On screen the clip also keeps a span that starts left of or above the shown part from
        // drawing into the headers. It is made before the span is drawn in, so that the background
        // reaches the edges while the text keeps its margins.
        CRect clip = printing ? rect : GetCellArea(FALSE);
        clip.IntersectRect(clip, rect);
        clip.IntersectRect(clip, span);
        span.DeflateRect(5 * u, u + 2);
        const int p = horizontal % 4;
        const int H = span.Height(), W = span.Width();
        // A span over columns with at most two rows shows the anchor's text as one line. Rows 4 to
        // 5 are laid out so, while rows 4 to 6, or a span over rows alone, are stacked with one
        // line for each row's text.
        if (horizontal > 3 && lastRow - anchorRow <= 1) {
            CString shown = doc->m_core.GetCellDisplayText(anchorColumn, anchorRow, TRUE, TRUE);
            int gaps = 0;
            if (p == 3) shown = CQxbbDocCore::ExpandDistributedGaps(shown, gaps);
            CString measured = shown;
            const CSize size = LayoutCellText(pDC, anchorColumn, anchorRow, nullptr, nullptr, measured);
            int x = span.left;
            if (p == 1) x = span.right - size.cx;
            else if (p == 2) x = span.left + (span.right - size.cx - span.left) / 2;
            else if (p == 3) x = span.left + (span.right - size.cx - span.left) / (gaps + 2);
            int y = span.bottom;
            if ((vertical == 0 || vertical == 4) && size.cy < H) y = span.bottom - (H - size.cy) / 2;
            else if (vertical == 2 && size.cy < H) y = span.top + size.cy;
            const CPoint at(x, y);
            // For distributed text the distance from the span's left edge to the text is the gap
            // width itself, so it is passed on as such.
            LayoutCellText(pDC, anchorColumn, anchorRow, &at, &clip, shown, x - span.left);
        } else {
            // Stacked: the anchor column's texts of every row of the range, with equal gaps.
            struct Line {
                CString text;
                CSize size;
                int gaps = 0;
            };
            std::vector<Line> lines;
            int n = 0, total = 0;
            for (int r = anchorRow; r <= lastRow; ++r) {
                Line line;
                line.text = doc->m_core.GetCellDisplayText(anchorColumn, r, TRUE, TRUE);
                if (p == 3) line.text = CQxbbDocCore::ExpandDistributedGaps(line.text, line.gaps);
                CString measured = line.text;
                line.size = LayoutCellText(pDC, anchorColumn, r, nullptr, nullptr, measured);
                if (line.size.cx > 0) {
                    ++n;
                    total += line.size.cy;
                }
                lines.push_back(line);
            }
            if (n == 0) {
                CString empty;
                const CPoint at(span.left, span.top);
                LayoutCellText(pDC, anchorColumn, anchorRow, &at, &clip, empty);
            } else {
                // Half a gap stands above and half below each line that has text; empty ones take
                // no room. Three lines of 20 in a height of 100 give a gap of 40 / 3 = 13 and
                // halves of 6, so their lower edges lie 26, 58 and 90 below the top.
                const int gap = (H - total) / n;
                int y = span.top;
                for (size_t k = 0; k < lines.size(); ++k) {
                    Line& line = lines[k];
                    if (line.size.cx <= 0) continue;
                    // Each line may paint background from its upper edge down to the end of the
                    // clip. The following line paints over the lower part, and the last one leaves
                    // the remainder filled.
                    CRect lineClip(clip.left - 3, y - (k == 0 ? 3 : 0), clip.right + 3, clip.bottom);
                    lineClip.IntersectRect(lineClip, clip);
                    y += gap / 2 + line.size.cy;
                    int x = span.left;
                    int gapWidth = 0;
                    // A line wider than the span stays at the left edge whatever its alignment, so
                    // that its beginning is what shows.
                    if (line.size.cx < W) {
                        if (p == 1) x = span.right - line.size.cx;
                        else if (p == 2) x = span.left + (W - line.size.cx) / 2;
                        else if (p == 3) {
                            gapWidth = (W - line.size.cx) / (line.gaps + 2);
                            x = span.left + gapWidth;
                        }
                    }
                    const CPoint at(x, y);
                    LayoutCellText(pDC, anchorColumn, anchorRow + static_cast<int>(k), &at, &lineClip, line.text,
                                   gapWidth);
                    if (k + 1 < lines.size()) y += gap / 2;
                }
            }
        }
        pDC->SetTextAlign(oldAlign);
        return;
    }

    if (leftStyle == 2) rect.left += 1;
    if (topStyle == 2) rect.top += 1;
    // The background as a plain fill: an empty text would still go through the text machinery.
    if (rect.Width() > 0 && rect.Height() > 0) pDC->FillSolidRect(rect, back);
    if (!text.IsEmpty()) {
        CRect box = rect;
        // The text keeps 5 units of margin at the sides and one unit plus 2 pixels above and
        // below. A cell too small for these margins gets its background only.
        box.DeflateRect(5 * u, u + 2);
        if (box.Width() > 0 && box.Height() > 0) {
            CString shown = text;
            int gaps = 0;
            if (horizontal == 3) shown = CQxbbDocCore::ExpandDistributedGaps(shown, gaps);
            CString measured = shown;
            const CSize size = LayoutCellText(pDC, column, row, nullptr, nullptr, measured);
            const int H = box.Height(), W = box.Width();
            // The y given to the text is its lower edge. In a box 30 high a text of 16 that is
            // centred stands (30 - 16) / 2 = 7 above the bottom; a text taller than the box stays
            // on the bottom edge and loses its top to the clip.
            int y = box.bottom;
            if (vertical == 0 && size.cy < H) y = box.bottom - (H - size.cy) / 2;
            else if (vertical == 2 && size.cy < H) y = box.top + size.cy;
            int x = box.left;
            int gapWidth = 0;
            if (horizontal == 1 && size.cx < W) x = box.left + W - size.cx;
            else if (horizontal == 2 && size.cx < W) x = box.left + (W - size.cx) / 2;
            else if (horizontal == 3 && size.cx < W) {
                gapWidth = (W - size.cx) / (gaps + 2);
                x = box.left + gapWidth;
            }
            const CPoint at(x, y);
            LayoutCellText(pDC, column, row, &at, &box, shown, gapWidth);
        }
    }
    pDC->SetTextAlign(oldAlign);
}

// Gives the cells over which a spanning text is laid out, or FALSE and an untouched area for an
// ordinary cell. In a direction that does not span, the area is the cell itself: columns 2 to 5
// spanned in row 7 give left 2, right 5 and top and bottom 7.
BOOL CQxbbView::GetSpanCells(int column, int row, CQxbbData::Pair align, CQxbbData::Pair spanStart,
                             CQxbbData::Pair spanEnd, CQxbbData::Area& span) const {
    const int horizontal = align.first, vertical = align.second;
    if (vertical != 4 && horizontal <= 3) return FALSE;
    const CQxbbData& g = GetDocument()->Grid();
    // As the spanning placement reads them: the anchor from the span's start, the end cut to the grid.
    span.left = horizontal > 3 ? spanStart.first : column;
    span.top = vertical > 3 ? spanStart.second : row;
    span.right = horizontal > 3 ? std::min(spanEnd.first, g.nColNum - 1) : column;
    span.bottom = vertical > 3 ? std::min(spanEnd.second, g.nRowNum - 1) : row;
    return TRUE;
}

// Takes both ends of the area as included, so the size of the last column and row is added to
// their origin. An area whose end lies before its start, as a span cut to a smaller grid can,
// gives an empty rectangle.
CRect CQxbbView::GetBlockRect(const CQxbbData::Area& cells, CDC* pDC) const {
    if (cells.right < cells.left || cells.bottom < cells.top) return CRect();
    const CPoint from = GetCellOrigin(cells.left, cells.top, pDC);
    CPoint to = GetCellOrigin(cells.right, cells.bottom, pDC);
    to.x += ColumnPixels(cells.right, pDC);
    to.y += RowPixels(cells.bottom, pDC);
    return CRect(from.x, from.y, to.x, to.y);
}

BOOL CQxbbView::FirstWriting(std::vector<SpanWritten>& written, const SpanWritten& span) {
    // A page shows a few spans: a list is quicker than any table.
    if (std::find(written.begin(), written.end(), span) != written.end()) return FALSE;
    // The span is noted before the caller decides whether its text needs drawing. The clip box
    // stays the same during a pass, so a span found out of it once need not be looked at again for
    // its other cells.
    written.push_back(span);
    return TRUE;
}

// Paints the backgrounds and the text of the shown part of a span in one go, but no lines. The
// text is still laid out over the whole span, so the part shows the same piece of it as if the
// rest were there.
void CQxbbView::DrawSpanPart(CDC* pDC, const CQxbbData::Area& span, const CQxbbData::Area& part, int column,
                             int row) {
    CQxbbDoc* doc = GetDocument();
    const CQxbbData& g = doc->Grid();
    const bool printing = pDC->IsPrinting() != FALSE;
    // The part's first cell speaks for the span (its lines give the text its room) when it is
    // one of it, as it is unless a file says otherwise; else the cell given.
    CQxbbDoc::CellAttributes a = doc->GetCellAttributes(part.left, part.top);
    CQxbbData::Area its;
    if (GetSpanCells(part.left, part.top, a.align, a.spanStart, a.spanEnd, its) && its == span) {
        column = part.left;
        row = part.top;
    } else {
        a = doc->GetCellAttributes(column, row);
    }
    const CRect rect = GetBlockRect(part, pDC);
    CRect shown = rect;
    if (!printing) shown.IntersectRect(shown, GetCellArea(FALSE));
    if (shown.IsRectEmpty()) return;
    // The backgrounds of the part's cells that show, as they show.
    const auto backOf = [&](int c, int r) {
        const INT_PTR i = c + static_cast<INT_PTR>(r) * g.nColNum;
        // A cell beyond the stored background colours counts as white. The selection is applied to
        // each cell by itself, so a partly selected span has mixed backgrounds even if the stored
        // ones are equal.
        COLORREF back = i < g.arBackColor.GetSize() ? static_cast<COLORREF>(g.arBackColor[i]) : 0xFFFFFF;
        if (!printing && doc->m_core.IsSelected(c, r)) back = InvertStandardColor(back, false);
        return back;
    };
    struct Fill {
        CRect rect;
        COLORREF back;
    };
    std::vector<Fill> fills;
    const COLORREF firstBack = backOf(column, row);
    bool mixed = false;
    for (int r = part.top, y = rect.top; r <= part.bottom && y < shown.bottom; ++r) {
        const int h = RowPixels(r, pDC);
        // Hidden cells and those outside the shown rectangle are not collected. The running edges
        // still move past them, so the following cells keep their place.
        if (y + h > shown.top)
            for (int c = part.left, x = rect.left; c <= part.right && x < shown.right; ++c) {
                const int w = ColumnPixels(c, pDC);
                if (x + w > shown.left && w > 0 && h > 0) {
                    const Fill f{CRect(x, y, x + w, y + h), backOf(c, r)};
                    mixed = mixed || f.back != firstBack;
                    fills.push_back(f);
                }
                x += w;
            }
        y += h;
    }
    // With one background throughout, the layout pass fills it together with the text. Otherwise
    // the cells are filled first and the pass must add glyphs only, as its own fills would lay one
    // colour over the whole part.
    if (!mixed) {
        DrawCellText(pDC, column, row, rect, a.back, a.align, a.spanStart, a.spanEnd, a.lineStyle[0], a.lineStyle[1],
                     CString());
        return;
    }
    // Each cell with its own background, within the room the text is clipped to, then the text over them.
    CRect room = shown;
    if (a.align.first > 3 && column == a.spanStart.first && a.lineStyle[0] == 2) room.left += 1;
    if (a.align.second > 3 && row == a.spanStart.second && a.lineStyle[1] == 2) room.top += 1;
    for (Fill& f : fills)
        if (f.rect.IntersectRect(f.rect, room)) pDC->FillSolidRect(f.rect, f.back);
    m_bGlyphsOnly = true;
    DrawCellText(pDC, column, row, rect, a.back, a.align, a.spanStart, a.spanEnd, a.lineStyle[0], a.lineStyle[1],
                 CString());
    // The mark is read by the layout pass for any cell, so it must be taken back here; left on,
    // the texts drawn after this span would lose the fills around them.
    m_bGlyphsOnly = false;
}

// Called for the span's cells in turn. The first one passed writes text and backgrounds for the
// whole shown part, and only then do the cells draw their lines, each its own. Drawing the text
// again at a later cell would cover lines already drawn.
void CQxbbView::DrawSpanCell(CDC* pDC, int column, int row, const CRect& rect, BOOL bReaches,
                             std::vector<SpanWritten>& written) {
    CQxbbDoc* doc = GetDocument();
    const CQxbbData& g = doc->Grid();
    const CQxbbDoc::CellAttributes a = doc->GetCellAttributes(column, row);
    CQxbbData::Area span;
    if (!GetSpanCells(column, row, a.align, a.spanStart, a.spanEnd, span)) return;
    // The part of the span from the first column and row the pane shows.
    const CQxbbData::Area part{std::max(span.left, m_nFirstColumn), std::max(span.top, m_nFirstRow), span.right,
                               span.bottom};
    if (FirstWriting(written, SpanWritten{span, part, CPoint(0, 0)})) {
        CRect shown = GetBlockRect(part, pDC);
        shown.IntersectRect(shown, GetCellArea(FALSE));
        // Drawn where a repaint of a piece needs it: what the span draws reaches past it as a cell's drawing does.
        const int reach = kReach * GetPixelsPerQuarterMm(pDC);
        shown.InflateRect(reach, reach);
        if (!shown.IsRectEmpty() && pDC->RectVisible(&shown)) DrawSpanPart(pDC, span, part, column, row);
    }
    if (bReaches)
        DrawCellLines(pDC, column, row, rect, g.nColNum - 1, g.nRowNum - 1, a.lineStyle, a.lineColor, a.align,
                      a.spanStart);
}

void CQxbbView::DrawLine(CDC* pDC, int column, int row, CPoint from, CPoint to, int style, COLORREF color,
                         BOOL bLeadingEdge) {
    // Style 0 draws nothing, 2 is three units thick and 3 is dotted; any other style is a solid
    // line of one unit.
    if (style == 0) return;
    const int u = GetPixelsPerQuarterMm(pDC);
    const bool printing = pDC->IsPrinting() != FALSE;
    int width = style == 2 ? 3 * u : u;
    // A thick line at the first visible column or row would run into the headers.
    if (!printing && bLeadingEdge) width = u;
    if (!printing && GetDocument()->m_core.IsSelected(column, row)) color = InvertStandardColor(color, false);
    CPen pen(style == 3 ? PS_DOT : PS_SOLID, width, color);
    CPen* old = pDC->SelectObject(&pen);
    // The line is moved up and left by half its width in whole pixels: a width of 3 moves by 1 and
    // a width of 1 stays on the edge.
    const int half = width / 2;
    pDC->MoveTo(from.x - half, from.y - half);
    pDC->LineTo(to.x - half, to.y - half);
    pDC->SelectObject(old);
}

// Styles and colours are ordered left, top, right, bottom. A cell draws its left and top line; an
// edge shared with the next cell is that cell's left or top, so the right and bottom lines are
// drawn only in the last column and row. Inside a span the left and top lines appear only at its
// first column and row.
void CQxbbView::DrawCellLines(CDC* pDC, int column, int row, const CRect& rect, int lastColumn, int lastRow,
                              const int styles[4], const COLORREF colors[4], CQxbbData::Pair align,
                              CQxbbData::Pair spanStart) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // The strip of 3 pixels beyond the grid is cleared first, since thick lines at the last column
    // or row may have reached into it and no other cell would paint over them.
    if (row == lastRow)
        pDC->FillSolidRect(CRect(rect.left, rect.bottom, rect.right + 3, rect.bottom + 3), window);
    else if (column == lastColumn)
        pDC->FillSolidRect(CRect(rect.right, rect.top, rect.right + 3, rect.bottom), window);
    const bool printing = pDC->IsPrinting() != FALSE;
    if (align.first < 4 || column == spanStart.first)
        DrawLine(pDC, column, row, rect.TopLeft(), CPoint(rect.left, rect.bottom), styles[0], colors[0],
                 !printing && column == m_nFirstColumn);
    if (align.second != 4 || row == spanStart.second)
        DrawLine(pDC, column, row, rect.TopLeft(), CPoint(rect.right, rect.top), styles[1], colors[1],
                 !printing && row == m_nFirstRow);
    if (column == lastColumn)
        DrawLine(pDC, column, row, CPoint(rect.right, rect.top), rect.BottomRight(), styles[2], colors[2], FALSE);
    if (row == lastRow)
        DrawLine(pDC, column, row, CPoint(rect.left, rect.bottom), rect.BottomRight(), styles[3], colors[3], FALSE);
}

void CQxbbView::DrawSpanLines(CDC* pDC, int column, int row) {
    CQxbbDoc* doc = GetDocument();
    const CQxbbData& g = doc->Grid();
    const CQxbbDoc::CellAttributes a = doc->GetCellAttributes(column, row);
    // In a direction that does not span, the next column or row is included, because it draws the
    // shared edge as its own left or top line. For an ordinary cell at column 2, row 3, columns 2
    // to 3 and rows 3 to 4 are gone through.
    int left = column, right = column + 1, top = row, bottom = row + 1;
    if (a.align.first > 3) {
        left = a.spanStart.first;
        right = a.spanEnd.first;
    }
    if (a.align.second > 3) {
        top = a.spanStart.second;
        bottom = a.spanEnd.second;
    }
    right = std::min(right, g.nColNum - 1);
    bottom = std::min(bottom, g.nRowNum - 1);
    for (int r = std::max(top, 0); r <= bottom; ++r)
        for (int c = std::max(left, 0); c <= right; ++c) {
            // Cells inside the range have no part in its border and are skipped, as are those
            // scrolled out before the first shown column or row.
            if (r != top && r != bottom && c != left && c != right) continue;
            if (c < m_nFirstColumn || r < m_nFirstRow) continue;
            const CQxbbDoc::CellAttributes cell = doc->GetCellAttributes(c, r);
            DrawCellLines(pDC, c, r, GetCellRect(c, r, pDC), g.nColNum - 1, g.nRowNum - 1, cell.lineStyle,
                          cell.lineColor, cell.align, cell.spanStart);
        }
}

// ---- refresh and scrolling ----

void CQxbbView::RepaintNow() {
    if (!GetSafeHwnd()) return;
    // One paint of the whole pane (drawing through a client device context first
    // drew it twice and copied the window's pixels around it).
    Invalidate(FALSE);
    // The paint takes place before this call returns, without waiting for the message loop, so the
    // grid must already be in the state that is to be shown.
    UpdateWindow();
}

// Shows a scroll that has already taken place: the first column or row and the scroll bar must
// hold their new values, since the painting reads them. A positive delta moves the picture right
// or down. A delta of 0 paints the whole pane, as the first index may have changed without a
// change of position.
void CQxbbView::ShowScrolled(BOOL bHorz, int delta, int oldFirst) {
    if (!GetSafeHwnd()) return;
    CRect area;
    GetClientRect(&area);
    const CSize header = GetHeaderSize();
    if (bHorz) area.left += header.cx;
    else area.top += header.cy;
    // A scroll that uncovers half the cells or more (a page) paints the pane whole:
    // the few pixels that would stay save less than the paint loses when it is
    // split into several pieces, through which every clipped text is clipped again.
    if (delta == 0 || 2 * std::abs(delta) >= (bHorz ? area.Width() : area.Height())) {
        RepaintNow();
        return;
    }
    // Only the header that must stand still is outside the moved area. In a horizontal scroll the
    // column letters move along with their cells while the row numbers stay, and the other way
    // round in a vertical one.
    ScrollWindow(bHorz ? delta : 0, bHorz ? 0 : delta, &area, &area);
    // The first shown column (row) draws its leading line thin: the lines of the
    // old first and the new first one are drawn again where they now are.
    const CPoint scroll = GetScrollPosition();
    const int reach = kReach;
    for (const int index : {oldFirst, bHorz ? m_nFirstColumn : m_nFirstRow}) {
        CPoint o = GetCellOrigin(bHorz ? index : 0, bHorz ? 0 : index);
        o.x -= scroll.x;
        o.y -= scroll.y;
        const CRect band = bHorz ? CRect(o.x - reach, area.top, o.x + reach, area.bottom)
                                 : CRect(area.left, o.y - reach, area.right, o.y + reach);
        InvalidateRect(&band, FALSE);
    }
    // The square between the scroll bars shows the cells that run under it.
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    const CRect corner(client.right, client.bottom, window.Width(), window.Height());
    if (!corner.IsRectEmpty()) InvalidateRect(&corner, FALSE);
    UpdateWindow();
}

// Paints all report panes at once. With recomputing, for use after sizes, counts or the zoom have
// changed, the scroll range is set first and then the position, which has to fit into it; the
// first shown column and row stay and their new start becomes the position.
void CQxbbView::RefreshAllPanes(BOOL bRecompute) {
    for (CQxbbView* pane : Panes()) {
        if (bRecompute) {
            pane->UpdateScrollSizes();
            const CSize header = pane->GetHeaderSize();
            const CPoint o = pane->GetCellOrigin(pane->m_nFirstColumn, pane->m_nFirstRow);
            pane->SetScrollPos(SB_HORZ, o.x - header.cx);
            pane->SetScrollPos(SB_VERT, o.y - header.cy);
        }
        pane->RepaintNow();
    }
}

// Moves this pane by whole columns or rows and returns TRUE when it moved. The index of the first
// one and its start without the header, which is the scroll bar's position, are set together. A
// grid without columns or rows does not scroll.
BOOL CQxbbView::ScrollOne(BOOL bHorz, UINT nSBCode, UINT nPos) {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return FALSE;
    const SteadyEdges steady(*this);
    const CQxbbData& g = doc->Grid();
    const int count = bHorz ? g.nColNum : g.nRowNum;
    if (g.nColNum <= 0 || g.nRowNum <= 0) return FALSE;
    const CSize header = GetHeaderSize();
    const auto start = [&](int index) {
        const CPoint o = GetCellOrigin(bHorz ? index : 0, bHorz ? 0 : index);
        return bHorz ? o.x - header.cx : o.y - header.cy;
    };
    const auto size = [&](int index) { return bHorz ? ColumnPixels(index) : RowPixels(index); };
    CRect client;
    GetClientRect(&client);
    const int page = std::max<int>(1, (bHorz ? client.Width() - header.cx : client.Height() - header.cy));
    int& first = bHorz ? m_nFirstColumn : m_nFirstRow;
    int index = std::clamp(first, 0, count - 1);
    const int current = start(index);
    switch (nSBCode) {
    case SB_LINEUP: index = std::max(0, index - 1); break;
    case SB_LINEDOWN: index = std::min(count - 1, index + 1); break;
    case SB_PAGEUP: {
        int k = index;
        // Goes back as long as the earlier start lies within one page. With rows of 20, a page of
        // 100 and row 10 first, the limit is 200 - 100 = 100, which leads to row 5. The step is
        // made before the test, so a row taller than the page is still left behind.
        do {
            --k;
        } while (k > 0 && start(k - 1) >= current - page);
        index = std::max(0, k);
        break;
    }
    case SB_PAGEDOWN: {
        int k = index + 1;
        while (k < count - 1 && start(k) + size(k) < current + page) ++k;
        index = std::min(count - 1, k);
        break;
    }
    case SB_THUMBPOSITION:
        index = bHorz ? FindColumnAt(static_cast<int>(nPos) + header.cx) : FindRowAt(static_cast<int>(nPos) + header.cy);
        break;
    case SB_TOP:
        if (bHorz) return FALSE;
        index = 0;
        break;
    case SB_BOTTOM:
        if (bHorz) return FALSE;
        index = count - 1;
        break;
    default: return FALSE;  // thumb tracking and the rest
    }
    const int position = start(index);
    // Both values are compared, since hidden columns or rows share their start with the next one:
    // the index can change while the position does not, and the pane then still has to be painted.
    if (position == current && index == first) return FALSE;
    const int oldFirst = first;
    const int oldPosition = GetScrollPos(bHorz ? SB_HORZ : SB_VERT);
    first = index;
    SetScrollPos(bHorz ? SB_HORZ : SB_VERT, position);
    // The new position is read back from the scroll bar, which may have limited it, so that the
    // picture moves by what the bar really did. Scrolling down makes the difference negative and
    // the picture moves up.
    ShowScrolled(bHorz, oldPosition - GetScrollPos(bHorz ? SB_HORZ : SB_VERT), oldFirst);
    return TRUE;
}

void CQxbbView::ScrollPanesHorz(UINT nSBCode, UINT nPos) { ScrollPanes(TRUE, nSBCode, nPos); }
void CQxbbView::ScrollPanesVert(UINT nSBCode, UINT nPos) { ScrollPanes(FALSE, nSBCode, nPos); }

// Scrolls this pane and brings the panes beside it in the same splitter column, or row for a
// vertical scroll, to the same place. In a splitter of 2 by 2 a horizontal scroll of the upper
// right pane takes the lower right one along and leaves the two on the left.
void CQxbbView::ScrollPanes(BOOL bHorz, UINT nSBCode, UINT nPos) {
    ScrollOne(bHorz, nSBCode, nPos);
    int row = 0, column = 0, rows = 1, columns = 1;
    GetPanePlace(row, column, rows, columns);
    const int nBar = bHorz ? SB_HORZ : SB_VERT;
    for (CQxbbView* pane : Panes()) {
        if (pane == this) continue;
        int r = 0, c = 0, rs = 1, cs = 1;
        pane->GetPanePlace(r, c, rs, cs);
        // Only the panes of this pane column (row) follow; the others show what they showed.
        if (bHorz ? c != column : r != row) continue;
        int& first = bHorz ? pane->m_nFirstColumn : pane->m_nFirstRow;
        const int target = bHorz ? m_nFirstColumn : m_nFirstRow;
        // The comparison is made even if this pane did not move, so a pane that has fallen out of
        // step is brought back, and one already in place is not painted again.
        if (first == target && pane->GetScrollPos(nBar) == GetScrollPos(nBar)) continue;
        const int oldFirst = first;
        const int oldPosition = pane->GetScrollPos(nBar);
        first = target;
        pane->SetScrollPos(nBar, GetScrollPos(nBar));
        pane->ShowScrolled(bHorz, oldPosition - pane->GetScrollPos(nBar), oldFirst);
    }
}

// A negative column or row stands for the current cell. The pane scrolls vertically and
// horizontally as needed; without a scroll the panes are painted only on request, because a scroll
// has already painted those it moved.
void CQxbbView::EnsureCellVisible(BOOL bRepaint, int column, int row) {
    CQxbbDoc* doc = GetDocument();
    if (!doc) return;
    if (column < 0 || row < 0) {
        column = doc->Grid().nCurCol;
        row = doc->Grid().nCurRow;
    }
    const CRect area = GetCellArea(FALSE);
    const CRect cell = GetCellRect(column, row);
    const CSize header = GetHeaderSize();
    bool scrolled = false;
    // The lower edge is tested one pixel up, as PtInRect counts the bottom and right edges as
    // outside; a cell that ends exactly with the pane is thus taken as visible.
    if (!area.PtInRect(CPoint(area.left, cell.top)) || !area.PtInRect(CPoint(area.left, cell.bottom - 1))) {
        // A cell above the pane asks for its own start. One below asks for the present position
        // plus what is missing: scrolled by 200 with a header of 20, an area from 220 to 520 and a
        // cell ending at 550 give 220 + 550 - 520 - 20 = 230. ScrollOne then settles on the start
        // of a row.
        const int thumb = std::max<int>(0, cell.top < area.top ? cell.top - header.cy
                                                               : area.top + cell.bottom - area.bottom - header.cy);
        ScrollPanesVert(SB_THUMBPOSITION, static_cast<UINT>(thumb));
        scrolled = true;
    }
    if (!area.PtInRect(CPoint(cell.left, area.top)) || !area.PtInRect(CPoint(cell.right - 1, area.top))) {
        const int thumb = std::max<int>(0, cell.left < area.left ? cell.left - header.cx
                                                                 : cell.right + area.left - area.right - header.cx);
        ScrollPanesHorz(SB_THUMBPOSITION, static_cast<UINT>(thumb));
        scrolled = true;
    }
    if (!scrolled && bRepaint) RefreshAllPanes(FALSE);
}

void CQxbbView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { ScrollPanesHorz(nSBCode, nPos); }
void CQxbbView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { ScrollPanesVert(nSBCode, nPos); }

BOOL CQxbbView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // One message moves by one row whatever the size of the wheel's turn; only its sign is read,
    // and 0 counts as down.
    ScrollPanesVert(zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return TRUE;
}

void CQxbbView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    m_nFirstColumn = 0;
    m_nFirstRow = 0;
    // The scale comes before the scroll sizes, which are worked out from cells measured with it.
    // The lists of the format bar are set up before the current cell's format is shown in them.
    SetScreenScale();
    UpdateScrollSizes();
    InitFormatLists();
    // The format bar's face and size and the status bar's cell show the current cell from
    // the start, as after any later placement of the caret.
    if (CQxbbDoc* doc = GetDocument(); doc && !doc->IsReadOnly()) RefreshFormatState();
}

void CQxbbView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    SetScreenScale();
}

void CQxbbView::OnSetFocus(CWnd* pOldWnd) {
    CScrollView::OnSetFocus(pOldWnd);
    CQxbbDoc* doc = GetDocument();
    if (!doc || doc->IsReadOnly()) return;
    // A caret belongs to the window that has the focus, so it is made anew here with the size and
    // place this view remembers. A read-only report has none, and OnKillFocus makes the same
    // exception.
    CreateSolidCaret(m_caretSize.cx, m_caretSize.cy);
    SetCaretPos(m_savedCaret);
    ShowCaret();
}

void CQxbbView::OnKillFocus(CWnd* pNewWnd) {
    CScrollView::OnKillFocus(pNewWnd);
    CQxbbDoc* doc = GetDocument();
    if (!doc || doc->IsReadOnly()) return;
    // The place is taken down while the caret is still this view's own, for OnSetFocus to put the
    // next one there.
    m_savedCaret = GetCaretPos();
    HideCaret();
}
