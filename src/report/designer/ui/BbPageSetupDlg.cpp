/*
 * Runs the page setup dialog of a report grid, from showing the stored settings to checking the
 * edited ones. The controls hold what the user sees, and m_settings holds the values from which
 * labels and preview are drawn, so handlers read controls into m_settings before refreshing
 * either. SetGrid or the caller must fill the settings and sizes before the dialog opens, because
 * OnInitDialog builds the sums and break lists from them. Spin clicks go through Step, typed
 * lengths are taken over when their field loses the focus, and confirming checks a separate copy
 * before it replaces m_settings.
 */
#include "report/designer/ui/BbPageSetupDlg.h"

#include <algorithm>
#include <cstdlib>

#include "core/util/TextHelpers.h"
#include "core/util/ValueArrays.h"
#include "platform/win/Bitmap.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Pen.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "res/ReportResources.h"

namespace {

using namespace vxres;

// Pairs a spin button with its edit, so Step can find the field from the spin's id. The order of
// kLengthFields matters as well: ShowLengths fills the edits by index.
struct LengthField {
    int spin;
    int edit;
};
// Paper and margins, stepped by 0.1 of the shown unit.
const LengthField kLengthFields[] = {
    {IDC_BPS_WIDTH_SPIN, IDC_BPS_WIDTH}, {IDC_BPS_LENGTH_SPIN, IDC_BPS_LENGTH}, {IDC_BPS_TOP_SPIN, IDC_BPS_TOP},
    {IDC_BPS_BOTTOM_SPIN, IDC_BPS_BOTTOM}, {IDC_BPS_LEFT_SPIN, IDC_BPS_LEFT},   {IDC_BPS_RIGHT_SPIN, IDC_BPS_RIGHT},
};
// Fixed counts, stepped by 1.
const LengthField kCountFields[] = {
    {IDC_BPS_TOP_FIXED_SPIN, IDC_BPS_TOP_FIXED},
    {IDC_BPS_BOTTOM_FIXED_SPIN, IDC_BPS_BOTTOM_FIXED},
    {IDC_BPS_LEFT_FIXED_SPIN, IDC_BPS_LEFT_FIXED},
    {IDC_BPS_RIGHT_FIXED_SPIN, IDC_BPS_RIGHT_FIXED},
};

}  // namespace

void CBbBreakList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const bool arrow = nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT || nChar == VK_DOWN;
    // GetKeyState is negative while the key is held down. The toggle must precede the base call,
    // which moves the caret; afterwards GetCaretIndex would name the neighbouring entry.
    if (arrow && GetKeyState(VK_CONTROL) < 0) {
        const int caret = GetCaretIndex();
        if (caret >= 0) SetSel(caret, !GetSel(caret));
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The spin range covers each id between its two ends; Step answers FALSE for an id found in
// neither field table. The two order buttons can share a handler because it reads the check state
// itself.
BEGIN_MESSAGE_MAP(CBbPageSetupDlg, CQxDlg)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_BPS_WIDTH_SPIN, IDC_BPS_RIGHT_FIXED_SPIN, OnSpin)
    ON_BN_CLICKED(IDC_BPS_MILLIMETRES, OnMillimetres)
    ON_BN_CLICKED(IDC_BPS_CENTIMETRES, OnCentimetres)
    ON_BN_CLICKED(IDC_BPS_ROWS_FIRST, OnOrder)
    ON_BN_CLICKED(IDC_BPS_COLUMNS_FIRST, OnOrder)
    ON_CBN_SELCHANGE(IDC_BPS_ZOOM, OnZoomChange)
    ON_EN_KILLFOCUS(IDC_BPS_TOP, OnVerticalMarginLeft)
    ON_EN_KILLFOCUS(IDC_BPS_BOTTOM, OnVerticalMarginLeft)
    ON_EN_KILLFOCUS(IDC_BPS_LEFT, OnHorizontalMarginLeft)
    ON_EN_KILLFOCUS(IDC_BPS_RIGHT, OnHorizontalMarginLeft)
    ON_EN_KILLFOCUS(IDC_BPS_WIDTH, OnPaperLeft)
    ON_EN_KILLFOCUS(IDC_BPS_LENGTH, OnPaperLeft)
END_MESSAGE_MAP()

CBbPageSetupDlg::CBbPageSetupDlg(CWnd* pParent)
    : CQxDlg((vxres::InstallReportResources(), vxres::IDD_REPORT_PAGE_SETUP), pParent) {}

void CBbPageSetupDlg::SetGrid(const CQxbbData& grid) {
    m_settings = CBbPageSettings::FromGrid(grid);
    // The sizes are copied, so later changes to the grid do not reach the open dialog.
    m_rowHeights.assign(grid.arRowHeight.GetData(), grid.arRowHeight.GetData() + grid.arRowHeight.GetSize());
    m_columnWidths.assign(grid.arColWidth.GetData(), grid.arColWidth.GetData() + grid.arColWidth.GetSize());
}

void CBbPageSetupDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BPS_ZOOM, m_zoom);
    DDX_Control(pDX, IDC_BPS_ROW_BREAKS, m_rowBreaks);
    DDX_Control(pDX, IDC_BPS_COLUMN_BREAKS, m_columnBreaks);
}

BOOL CBbPageSetupDlg::OnInitDialog() {
    // The base call comes first because its data exchange attaches the combo box and the two break
    // lists used below.
    CQxDlg::OnInitDialog();
    // Both sums restart from zero so that opening the same object twice does not count the sizes
    // double.
    m_nRowHeightSum = 0;
    for (int h : m_rowHeights) m_nRowHeightSum += h;
    m_nColumnWidthSum = 0;
    for (int w : m_columnWidths) m_nColumnWidthSum += w;
    // The unit must be set before ShowLengths, which formats by it, and must agree with the radio
    // button checked further down.
    m_bCentimetres = FALSE;
    ShowLengths();
    const CBbPageSettings& s = m_settings;
    SetDlgItemInt(IDC_BPS_TOP_FIXED, s.fixed.top);
    SetDlgItemInt(IDC_BPS_BOTTOM_FIXED, s.fixed.bottom);
    SetDlgItemInt(IDC_BPS_LEFT_FIXED, s.fixed.left);
    SetDlgItemInt(IDC_BPS_RIGHT_FIXED, s.fixed.right);
    UpdateLabels();
    for (const CString& entry : CBbPageSettings::ZoomEntries()) m_zoom.AddString(entry);
    m_zoom.SetCurSel(CBbPageSettings::ZoomEntryIndex(s.zoom));
    // Rows are listed as numbers from 1 and columns as letters, while breaks are stored as indexes
    // from 0. The entry for break 4 therefore reads "5" in the row list.
    for (int r = 1; r <= s.rows; ++r) m_rowBreaks.AddString(FormatString("%d", r));
    for (int c = 0; c < s.columns; ++c) m_columnBreaks.AddString(ColumnIndexToLetters(c));
    // A break is used directly as a list position, so the lists must keep the order in which
    // entries were added. Breaks outside the table have no entry and drop out at the next ReadAll.
    for (int b : s.rowBreaks)
        if (b >= 0 && b < s.rows) m_rowBreaks.SetSel(b, TRUE);
    for (int b : s.columnBreaks)
        if (b >= 0 && b < s.columns) m_columnBreaks.SetSel(b, TRUE);
    CheckRadioButton(IDC_BPS_CENTIMETRES, IDC_BPS_MILLIMETRES, IDC_BPS_MILLIMETRES);
    CheckRadioButton(IDC_BPS_ROWS_FIRST, IDC_BPS_COLUMNS_FIRST, s.columnsFirst ? IDC_BPS_COLUMNS_FIRST : IDC_BPS_ROWS_FIRST);
    CheckRadioButton(IDC_BPS_PORTRAIT, IDC_BPS_LANDSCAPE, s.landscape ? IDC_BPS_LANDSCAPE : IDC_BPS_PORTRAIT);
    // The hidden frame only marks the place of the preview: DrawPreview still takes its rectangle
    // and paints there itself.
    if (CWnd* frame = GetDlgItem(IDC_BPS_PREVIEW)) frame->ShowWindow(SW_HIDE);
    return TRUE;
}

CString CBbPageSetupDlg::TextOf(int id) const {
    CString text;
    CWnd::GetDlgItemText(id, text);
    return text;
}

void CBbPageSetupDlg::ShowLengths() {
    const CBbPageSettings& s = m_settings;
    // These values must stand in the same order as kLengthFields, or a length would appear in the
    // wrong edit.
    const int values[] = {s.paperWidth, s.paperLength, s.margins.top, s.margins.bottom, s.margins.left, s.margins.right};
    for (size_t i = 0; i < std::size(kLengthFields); ++i)
        SetDlgItemText(kLengthFields[i].edit, CBbPageSettings::FormatLength(values[i], m_bCentimetres));
}

void CBbPageSetupDlg::ReadLengths(CBbPageSettings& s) {
    // The texts are read in the unit given by m_bCentimetres, so that flag has to match what the
    // edits show at the moment of the call.
    auto read = [&](int id) { return CBbPageSettings::ReadLength(TextOf(id), m_bCentimetres); };
    s.paperWidth = read(IDC_BPS_WIDTH);
    s.paperLength = read(IDC_BPS_LENGTH);
    s.margins.top = read(IDC_BPS_TOP);
    s.margins.bottom = read(IDC_BPS_BOTTOM);
    s.margins.left = read(IDC_BPS_LEFT);
    s.margins.right = read(IDC_BPS_RIGHT);
}

void CBbPageSetupDlg::ReadAll(CBbPageSettings& s) {
    ReadLengths(s);
    // atoi gives 0 for an empty or non-numeric text, so such a count is read as no fixed rows or
    // columns.
    auto count = [&](int id) { return std::atoi(TextOf(id).GetString()); };
    s.fixed.top = count(IDC_BPS_TOP_FIXED);
    s.fixed.bottom = count(IDC_BPS_BOTTOM_FIXED);
    s.fixed.left = count(IDC_BPS_LEFT_FIXED);
    s.fixed.right = count(IDC_BPS_RIGHT_FIXED);
    s.rowBreaks.clear();
    for (int i = 0; i < m_rowBreaks.GetCount(); ++i) {
        if (!m_rowBreaks.GetSel(i)) continue;
        CString text;
        m_rowBreaks.GetText(i, text);
        // Back from the shown number to an index: "5" becomes 4.
        s.rowBreaks.push_back(std::atoi(text.GetString()) - 1);
    }
    s.columnBreaks.clear();
    for (int i = 0; i < m_columnBreaks.GetCount(); ++i) {
        if (!m_columnBreaks.GetSel(i)) continue;
        CString text;
        m_columnBreaks.GetText(i, text);
        s.columnBreaks.push_back(ColumnLettersToIndex(text));
    }
    const int entry = m_zoom.GetCurSel();
    // GetCurSel is negative when nothing is selected; s then keeps the zoom it came with.
    if (entry >= 0) {
        CString text;
        m_zoom.GetLBText(entry, text);
        s.zoom = CBbPageSettings::ZoomOfEntry(text);
    }
    s.columnsFirst = IsDlgButtonChecked(IDC_BPS_COLUMNS_FIRST) != 0;
    s.landscape = IsDlgButtonChecked(IDC_BPS_LANDSCAPE) != 0;
}

// Works from m_settings, not from the edits, so callers bring the margins and zoom up to date
// first. The paper size plays no part in either label.
void CBbPageSetupDlg::UpdateLabels() {
    SetDlgItemText(IDC_BPS_WIDTH_LABEL,
                   CBbPageSettings::WidthLabel(m_nColumnWidthSum, m_settings.zoom, m_settings.margins));
    SetDlgItemText(IDC_BPS_LENGTH_LABEL,
                   CBbPageSettings::LengthLabel(m_nRowHeightSum, m_settings.zoom, m_settings.margins));
}

void CBbPageSetupDlg::Redraw() { Invalidate(); }

void CBbPageSetupDlg::SetUnit(BOOL centimetres) {
    // Clicking the unit already shown must do nothing, since a second conversion would scale the
    // texts again.
    if (m_bCentimetres == centimetres) return;
    for (const LengthField& f : kLengthFields)
        SetDlgItemText(f.edit, CBbPageSettings::ConvertText(TextOf(f.edit), centimetres));
    // The flag changes only after all the texts are converted, because ReadLengths interprets them
    // by it.
    m_bCentimetres = centimetres;
}

void CBbPageSetupDlg::OnMillimetres() { SetUnit(FALSE); }
void CBbPageSetupDlg::OnCentimetres() { SetUnit(TRUE); }

// Looks for the id among the counts first and then among the lengths. Each step starts from the
// edit's current text, so a value typed by hand is the base of the next step.
BOOL CBbPageSetupDlg::Step(int spinId, BOOL up) {
    for (const LengthField& f : kCountFields) {
        if (f.spin != spinId) continue;
        const int value = std::atoi(TextOf(f.edit).GetString());
        auto other = [&](int id) { return std::atoi(TextOf(id).GetString()); };
        // Opposite fixed areas share the table. With 10 rows and 3 fixed at the bottom the limit
        // for the top is 7, so a step up from 7 is refused.
        int limit = 0;
        switch (f.edit) {
            case IDC_BPS_TOP_FIXED: limit = m_settings.rows - other(IDC_BPS_BOTTOM_FIXED); break;
            case IDC_BPS_BOTTOM_FIXED: limit = m_settings.rows - other(IDC_BPS_TOP_FIXED); break;
            case IDC_BPS_LEFT_FIXED: limit = m_settings.columns - other(IDC_BPS_RIGHT_FIXED); break;
            default: limit = m_settings.columns - other(IDC_BPS_LEFT_FIXED); break;
        }
        if (up ? value >= limit : value <= 0) {
            MessageBeep(static_cast<UINT>(-1));
            return FALSE;
        }
        SetDlgItemInt(f.edit, value + (up ? 1 : -1));
        return TRUE;
    }
    for (const LengthField& f : kLengthFields) {
        if (f.spin != spinId) continue;
        // The fit is judged on the lengths as they stand before the step, including any typed but
        // not yet taken over.
        ReadLengths(m_settings);
        m_bWidthFits = m_settings.WidthFits(TRUE);
        m_bLengthFits = m_settings.LengthFits(TRUE);
        const double value = std::atof(TextOf(f.edit).GetString());
        const bool paper = f.edit == IDC_BPS_WIDTH || f.edit == IDC_BPS_LENGTH;
        const bool across = f.edit == IDC_BPS_WIDTH || f.edit == IDC_BPS_LEFT || f.edit == IDC_BPS_RIGHT;
        const BOOL fits = across ? m_bWidthFits : m_bLengthFits;
        bool blocked;
        // Growing a margin or shrinking the paper uses up room, so these steps need a fit; the
        // opposite steps stay possible without one and can lead back to a valid page. The bounds 0
        // and 9999 are tested before the step.
        if (up) blocked = value >= 9999 || (!paper && !fits);
        else blocked = value <= 0 || (paper && !fits);
        if (blocked) {
            MessageBeep(static_cast<UINT>(-1));
            return FALSE;
        }
        SetDlgItemText(f.edit, FormatString("%.2f", value + (up ? 0.1 : -0.1)));
        // Read again so that m_settings holds the stepped value before the labels and preview use
        // it.
        ReadLengths(m_settings);
        if (!paper) UpdateLabels();
        Redraw();
        return TRUE;
    }
    return FALSE;
}

void CBbPageSetupDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // A negative delta is the up arrow. Step's answer is not needed here, as a refused step has
    // already beeped.
    Step(static_cast<int>(pNMHDR->idFrom), ud->iDelta < 0);
}

void CBbPageSetupDlg::OnVerticalMarginLeft() {
    ReadLengths(m_settings);
    // The looser fit test applies to typed values. The lengths are already in m_settings when it
    // fails; only the labels and the preview keep their earlier state.
    m_bLengthFits = m_settings.LengthFits(FALSE);
    if (!m_bLengthFits) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    UpdateLabels();
    Redraw();
}

void CBbPageSetupDlg::OnHorizontalMarginLeft() {
    ReadLengths(m_settings);
    m_bWidthFits = m_settings.WidthFits(FALSE);
    if (!m_bWidthFits) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    UpdateLabels();
    Redraw();
}

void CBbPageSetupDlg::OnPaperLeft() {
    // A paper change can break the fit in both directions, so both are tested. The labels do not
    // depend on the paper and are left alone.
    ReadLengths(m_settings);
    m_bWidthFits = m_settings.WidthFits(FALSE);
    m_bLengthFits = m_settings.LengthFits(FALSE);
    if (!m_bWidthFits || !m_bLengthFits) {
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    Redraw();
}

void CBbPageSetupDlg::OnZoomChange() {
    // Takes over all the controls, not just the zoom, so pending edits of counts and breaks enter
    // m_settings here too.
    ReadAll(m_settings);
    UpdateLabels();
    Redraw();
}

void CBbPageSetupDlg::OnOrder() {
    m_settings.columnsFirst = IsDlgButtonChecked(IDC_BPS_COLUMNS_FIRST) != 0;
    Redraw();
}

BOOL CBbPageSetupDlg::CanCloseOK() {
    // The copy starts from m_settings to carry over what no control holds, such as the row and
    // column counts. A failed check leaves m_settings as it was.
    CBbPageSettings s = m_settings;
    ReadAll(s);
    CString message;
    int focus = 0;
    if (s.Check(message, focus) == 0) {
        m_settings = s;
        return TRUE;
    }
    MessageBox(message, "Vexlor软件", MB_OK | MB_ICONWARNING);
    if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
    return FALSE;
}

void CBbPageSetupDlg::OnPaint() {
    // Constructing CPaintDC validates the update region; without it Windows would keep sending
    // paint messages.
    CPaintDC dc(this);
    DrawPreview(dc);
    DrawOrder(dc);
}

void CBbPageSetupDlg::DrawPreview(CDC& dc) {
    CWnd* frame = GetDlgItem(IDC_BPS_PREVIEW);
    const CBbPageSettings& s = m_settings;
    // With both paper sides zero the scale below would divide by zero.
    if (!frame || s.paperWidth == 0 || s.paperLength == 0) return;
    CRect outer;
    frame->GetWindowRect(&outer);
    ScreenToClient(&outer);
    outer.InflateRect(2, 2);
    dc.FillSolidRect(&outer, GetSysColor(COLOR_INACTIVEBORDER));
    CRect area = outer;
    // These 4 pixels leave room for the shadow, a 3-pixel pen centred 2 pixels outside the page.
    area.DeflateRect(4, 4);
    if (area.Width() <= 0 || area.Height() <= 0) return;
    // The longer paper side is mapped to the width of the area. Paper of 2100 by 2970 in an area
    // 297 wide gives a scale of 0.1 and a page of 210 by 297 pixels; in an area only 200 high the
    // height is cut to 200.
    const double scale = static_cast<double>(area.Width()) / std::max(std::abs(s.paperWidth), std::abs(s.paperLength));
    const int w = std::min(area.Width(), static_cast<int>(std::abs(s.paperWidth) * scale));
    const int h = std::min(area.Height(), static_cast<int>(std::abs(s.paperLength) * scale));
    CRect page(area.left + (area.Width() - w) / 2, area.top + (area.Height() - h) / 2, 0, 0);
    page.right = page.left + w;
    page.bottom = page.top + h;
    // The shadow, then the page inside its border.
    CPen thick(PS_SOLID, 3, RGB(0, 0, 0));
    CPen thin(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&thick);
    dc.MoveTo(page.left + 6, page.bottom + 2);
    dc.LineTo(page.right + 2, page.bottom + 2);
    dc.LineTo(page.right + 2, page.top + 6);
    dc.SelectObject(&thin);
    dc.FillSolidRect(&page, RGB(255, 255, 255));
    // Rectangle also fills with the current brush; the null brush limits it to the border.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&page);
    // Clamping keeps the margin lines inside the page even when the margins exceed the paper. At a
    // scale of 0.1 a left margin of 250 lies 25 pixels in.
    auto x = [&](int tenths) { return std::clamp(page.left + static_cast<int>(tenths * scale), page.left, page.right); };
    auto y = [&](int tenths) { return std::clamp(page.top + static_cast<int>(tenths * scale), page.top, page.bottom); };
    const int left = x(s.margins.left), right = x(std::abs(s.paperWidth) - s.margins.right);
    const int top = y(s.margins.top), bottom = y(std::abs(s.paperLength) - s.margins.bottom);
    dc.MoveTo(left, top);
    dc.LineTo(left, bottom);
    dc.MoveTo(right, top);
    dc.LineTo(right, bottom);
    dc.MoveTo(left, top);
    dc.LineTo(right, top);
    dc.MoveTo(left, bottom);
    dc.LineTo(right, bottom);
    // The ruling is decoration at a fixed 10 pixels and does not follow the table's rows.
    for (int line = top + 10; line < bottom; line += 10) {
        dc.MoveTo(left, line);
        dc.LineTo(right, line);
    }
    // The old pen goes back before the two local pens are destroyed, since a pen should not be
    // deleted while selected.
    dc.SelectObject(old);
}

void CBbPageSetupDlg::DrawOrder(CDC& dc) {
    CWnd* group = GetDlgItem(IDC_BPS_ORDER_GROUP);
    CWnd* button = GetDlgItem(IDC_BPS_ROWS_FIRST);
    if (!group || !button) return;
    CBitmap picture;
    if (!picture.LoadBitmap(m_settings.columnsFirst ? IDB_REPORT_COLUMNS_FIRST : IDB_REPORT_ROWS_FIRST)) return;
    CRect g, b;
    group->GetWindowRect(&g);
    button->GetWindowRect(&b);
    ScreenToClient(&g);
    ScreenToClient(&b);
    const CRect source(0, 0, 71, 47);
    // The 71 by 47 picture is drawn unscaled, 8 pixels right of the button and centred in the
    // group's height: a group 87 high leaves 20 pixels above it.
    const CRect target(b.right + 8, g.top + (g.Height() - 47) / 2, b.right + 8 + 71, g.top + (g.Height() - 47) / 2 + 47);
    dc.DrawImage(target, *picture.Image(), source);
}
