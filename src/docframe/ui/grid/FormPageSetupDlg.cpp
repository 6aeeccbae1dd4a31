/*
 * Lets the user edit a print format whose measures are tenths of a millimetre, shown as
 * millimetres with one decimal. ShowFormat loads the fields, the spins step them through
 * StepField, and CanCloseOK parses and checks all seven before it writes any back. Fonts, line
 * colours and the defaults take another path: they change the format at once, before OK. Each
 * measure exists twice, as text and as number, and the number is only as fresh as the last parse
 * of its text.
 */
#include "docframe/ui/grid/FormPageSetupDlg.h"

#include <cmath>
#include <cstdio>

#include "app/QxWinApp.h"
#include "core/util/PaperForm.h"
#include "platform/win/DC.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/System.h"
#include "res/GridPageSetupResources.h"
#include "res/ResourceIds.h"
#include "ui/QxPrintFormat.h"

namespace {

// Each spin and the field it steps.
struct PageSetupSpin {
    int spin;
    int edit;
};
// ShowFormat and OnSpin both walk this table. A new field needs a row here and a case in both
// ValueOf and TextOf.
const PageSetupSpin kPageSetupSpins[] = {
    {vxres::IDC_GPS_WIDTH_SPIN, vxres::IDC_GPS_WIDTH},   {vxres::IDC_GPS_LENGTH_SPIN, vxres::IDC_GPS_LENGTH},
    {vxres::IDC_GPS_ROW_SPIN, vxres::IDC_GPS_ROW},       {vxres::IDC_GPS_TOP_SPIN, vxres::IDC_GPS_TOP},
    {vxres::IDC_GPS_BOTTOM_SPIN, vxres::IDC_GPS_BOTTOM}, {vxres::IDC_GPS_LEFT_SPIN, vxres::IDC_GPS_LEFT},
    {vxres::IDC_GPS_RIGHT_SPIN, vxres::IDC_GPS_RIGHT},
};

constexpr double kPageSetupStep = 0.1;
constexpr double kPageSetupNearZero = 0.00001;

CString PageSetupMillimetres(double value) {
    CString text;
    text.Format("%.1lf", value);
    return text;
}

}  // namespace

const char* const CFormPageSetupDlg::kCaption = "Vexlor软件-页面设置";

// The notify range covers every id between its two ends, so the ids of all seven spins must lie
// within it to reach OnSpin.
BEGIN_MESSAGE_MAP(CFormPageSetupDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_GPS_FRAME_COLOR, OnFrameColor)
    ON_BN_CLICKED(vxres::IDC_GPS_LINE_COLOR, OnLineColor)
    ON_BN_CLICKED(vxres::IDC_GPS_PAPERS, OnPapers)
    ON_BN_CLICKED(vxres::IDC_GPS_DEFAULTS, OnDefaults)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, vxres::IDC_GPS_BOTTOM_SPIN, vxres::IDC_GPS_ROW_SPIN, OnSpin)
    ON_EN_SETFOCUS(vxres::IDC_GPS_WIDTH, OnWidthFocus)
    ON_EN_SETFOCUS(vxres::IDC_GPS_LENGTH, OnLengthFocus)
END_MESSAGE_MAP()

CFormPageSetupDlg::CFormPageSetupDlg(CQxPrintFormat* pFormat, int nFlag, CWnd* pParentWnd)
    : CQxDlg((vxres::InstallGridPageSetupResources(), vxres::IDD_GRID_PAGE_SETUP), pParentWnd, 128),
      m_pFormat(pFormat),
      m_nFlag(nFlag),
      m_colorDlg(0, 0, this),
      m_fontDlg(nullptr, CF_SCREENFONTS | CF_EFFECTS, nullptr, this) {
    // The list gets the same format object, not a copy, so a font changed by EditRegionFont shows
    // at the next Fill. The format must outlive the dialog.
    m_list.m_pFormat = pFormat;
    m_list.m_pDialog = this;
}

// Accepts digits and points only, so signs, blanks and exponents give -1: "12.5" reads 12.5, while
// "-3" and "1e3" are refused. A lone "." passes the loop but fails in sscanf and also gives -1. No
// accepted text is negative, which keeps -1 free as the error mark.
double CFormPageSetupDlg::ParseNumber(const CString& text) {
    if (text.IsEmpty()) return 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (!(c >= '0' && c <= '9') && c != '.') return -1;
    }
    double value = 0;
    if (std::sscanf(text.GetString(), "%lf", &value) != 1) return -1;
    return value;
}

// Cuts off what is finer than a tenth instead of rounding it: 21.05 mm makes 210.5 and returns
// 210. The 1e-7 only lifts a product that fell just short of a whole number, such as 22.99999999,
// to 23. Negative values are cut toward zero in the same way.
int CFormPageSetupDlg::ToTenths(double mm) {
    // The text's own decimal, not its nearest binary fraction: 2.3 mm is 23 tenths.
    const double tenths = mm * 10;
    return static_cast<int>(tenths < 0 ? std::ceil(tenths - 1e-7) : std::floor(tenths + 1e-7));
}

// Only the texts are exchanged; the numbers follow when ReadField or CanCloseOK parses them.
void CFormPageSetupDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GPS_REGIONS, m_list);
    DDX_Text(pDX, vxres::IDC_GPS_WIDTH, m_strWidth);
    DDX_Text(pDX, vxres::IDC_GPS_LENGTH, m_strLength);
    DDX_Text(pDX, vxres::IDC_GPS_ROW, m_strRow);
    DDX_Text(pDX, vxres::IDC_GPS_TOP, m_strTop);
    DDX_Text(pDX, vxres::IDC_GPS_BOTTOM, m_strBottom);
    DDX_Text(pDX, vxres::IDC_GPS_LEFT, m_strLeft);
    DDX_Text(pDX, vxres::IDC_GPS_RIGHT, m_strRight);
}

BOOL CFormPageSetupDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_list.InitList();
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CUIntArray widths;
    CStringArray captions;
    const char* const names[] = {"区域", "字体", "字样", "字号", "删除线", "下划线", "颜色"};
    const UINT pixels[] = {60, 100, 50, 50, 60, 60, 50};
    // The bound must match the length of both arrays above.
    for (int i = 0; i < 7; ++i) {
        captions.Add(names[i]);
        widths.Add(pixels[i]);
    }
    m_list.InsertColumns(widths, captions);
    // Comes after the columns exist, because it also fills the list.
    ShowFormat();
    return TRUE;
}

void CFormPageSetupDlg::ShowFormat() {
    // PageCopies serves as the orientation here: nonzero is portrait, 0 landscape. CanCloseOK
    // writes it back as 1 or 0.
    CheckDlgButton(vxres::IDC_GPS_PORTRAIT, m_pFormat->PageCopies ? 1 : 0);
    CheckDlgButton(vxres::IDC_GPS_LANDSCAPE, m_pFormat->PageCopies ? 0 : 1);
    m_dWidth = m_pFormat->PageWidth * 0.1;
    m_dLength = m_pFormat->PageLength * 0.1;
    m_dRow = m_pFormat->PageRow * 0.1;
    m_dTop = m_pFormat->PageTop * 0.1;
    m_dBottom = m_pFormat->PageBottom * 0.1;
    m_dLeft = m_pFormat->PageLeft * 0.1;
    m_dRight = m_pFormat->PageRight * 0.1;
    // The texts must be ready before UpdateData, which sends them and not the numbers: a
    // PageLength of 2970 becomes 297.0 and then "297.0".
    for (const PageSetupSpin& f : kPageSetupSpins) TextOf(f.edit) = PageSetupMillimetres(ValueOf(f.edit));
    UpdateData(FALSE);
    PaintSwatches();
    m_list.Fill();
}

// Returns a reference, so callers assign through it. Any id not listed lands on the right margin;
// pass only the ids of the seven fields.
double& CFormPageSetupDlg::ValueOf(int nEditID) {
    switch (nEditID) {
    case vxres::IDC_GPS_WIDTH: return m_dWidth;
    case vxres::IDC_GPS_LENGTH: return m_dLength;
    case vxres::IDC_GPS_ROW: return m_dRow;
    case vxres::IDC_GPS_TOP: return m_dTop;
    case vxres::IDC_GPS_BOTTOM: return m_dBottom;
    case vxres::IDC_GPS_LEFT: return m_dLeft;
    default: return m_dRight;
    }
}

// Its cases must stay in step with ValueOf, or a field's text and number would belong to different
// measures.
CString& CFormPageSetupDlg::TextOf(int nEditID) {
    switch (nEditID) {
    case vxres::IDC_GPS_WIDTH: return m_strWidth;
    case vxres::IDC_GPS_LENGTH: return m_strLength;
    case vxres::IDC_GPS_ROW: return m_strRow;
    case vxres::IDC_GPS_TOP: return m_strTop;
    case vxres::IDC_GPS_BOTTOM: return m_strBottom;
    case vxres::IDC_GPS_LEFT: return m_strLeft;
    default: return m_strRight;
    }
}

// Refreshes the text and the number together from the control; an unreadable text leaves -1 in the
// number.
double CFormPageSetupDlg::ReadField(int nEditID) {
    GetDlgItemText(nEditID, TextOf(nEditID));
    ValueOf(nEditID) = ParseNumber(TextOf(nEditID));
    return ValueOf(nEditID);
}

// StepField rereads only the field it steps, yet the width is judged against both side margins.
// Rereading them here takes in margins typed since the last parse.
void CFormPageSetupDlg::OnWidthFocus() {
    ReadField(vxres::IDC_GPS_LEFT);
    ReadField(vxres::IDC_GPS_RIGHT);
}

// Does the same for the length, which is judged against the top and bottom margins.
void CFormPageSetupDlg::OnLengthFocus() {
    ReadField(vxres::IDC_GPS_TOP);
    ReadField(vxres::IDC_GPS_BOTTOM);
}

// Stepping down the width and stepping up a side margin use up the same room, w - left - right:
// 210 with margins of 30 and 20 leaves 160. The length, row, top and bottom fields share the
// vertical room likewise. The room is measured before the step, and the limits are looser than
// those of CanCloseOK, which has the last word.
BOOL CFormPageSetupDlg::StepField(int nEditID, BOOL bRaise) {
    const double value = ReadField(nEditID);
    const double w = m_dWidth, l = m_dLength, row = m_dRow, top = m_dTop, bottom = m_dBottom, left = m_dLeft,
                 right = m_dRight;
    const bool widthRoom = w - left - right >= 0;
    const bool lengthRoom = l - top - bottom - row >= 0;
    bool allowed = false;
    switch (nEditID) {
    case vxres::IDC_GPS_WIDTH: allowed = bRaise ? w <= 9999 : widthRoom; break;
    case vxres::IDC_GPS_LENGTH: allowed = bRaise ? l <= 9999 : lengthRoom; break;
    case vxres::IDC_GPS_ROW:
    case vxres::IDC_GPS_TOP:
    case vxres::IDC_GPS_BOTTOM: allowed = bRaise ? lengthRoom : std::fabs(value) >= kPageSetupNearZero; break;
    default: allowed = bRaise ? widthRoom : std::fabs(value) >= kPageSetupNearZero; break;
    }
    if (!allowed) {
        MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    ValueOf(nEditID) = value + (bRaise ? kPageSetupStep : -kPageSetupStep);
    // The next step starts from this one-decimal text, so binary errors of repeated 0.1 steps do
    // not add up.
    TextOf(nEditID) = PageSetupMillimetres(ValueOf(nEditID));
    SetDlgItemText(nEditID, TextOf(nEditID));
    return TRUE;
}

void CFormPageSetupDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // A negative delta raises the field: a spin control with its default range reports the up
    // arrow that way. The control's own position is not used.
    for (const PageSetupSpin& f : kPageSetupSpins)
        if (static_cast<UINT_PTR>(f.spin) == pNMHDR->idFrom) StepField(f.edit, ud->iDelta < 0);
}

// Brackets the modal font and colour dialogs. Callers must enable again before they look at the
// answer, or a cancelled dialog would leave the buttons grey.
void CFormPageSetupDlg::EnableActions(BOOL bEnable) {
    for (int id : {IDOK, IDCANCEL, vxres::IDC_GPS_DEFAULTS, vxres::IDC_GPS_FRAME_COLOR, vxres::IDC_GPS_LINE_COLOR})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(bEnable);
}

void CFormPageSetupDlg::EditRegionFont() {
    // With no row or several rows selected there is no single font to edit, so nothing happens.
    if (m_list.GetSelectedCount() != 1) return;
    const int region = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (region < 0 || region >= CPrintRegionList::kRegions) return;
    // A reference into the format: the assignment after OK changes the region's stored colour
    // directly.
    COLORREF& color = CPrintRegionList::RegionColor(*m_pFormat, region);
    // The flags are set anew for each run; CF_INITTOLOGFONTSTRUCT makes the dialog start from the
    // region's font, and CF_EFFECTS brings in the colour. The dialog edits its own m_lf, so Cancel
    // leaves the format alone.
    m_fontDlg.m_cf.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    m_fontDlg.m_lf = m_pFormat->m_Font[region];
    m_fontDlg.m_cf.lpLogFont = &m_fontDlg.m_lf;
    m_fontDlg.m_cf.rgbColors = color;
    EnableActions(FALSE);
    const INT_PTR answer = m_fontDlg.DoModal();
    EnableActions(TRUE);
    if (answer != IDOK) return;
    m_pFormat->m_Font[region] = m_fontDlg.m_lf;
    color = m_fontDlg.m_cf.rgbColors;
    m_list.Fill();
    // Selects the edited row again after the refill, so the same region can be reopened from the
    // keyboard.
    m_list.SetItemState(region, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetFocus();
}

// The reference leads into the format and is written only after OK. CC_RGBINIT makes the dialog
// start from the present colour.
void CFormPageSetupDlg::ChooseColor(COLORREF& color) {
    m_colorDlg.m_cc.Flags |= CC_RGBINIT;
    m_colorDlg.m_cc.rgbResult = color;
    EnableActions(FALSE);
    const INT_PTR answer = m_colorDlg.DoModal();
    EnableActions(TRUE);
    if (answer != IDOK) return;
    color = m_colorDlg.GetColor();
    PaintSwatches();
}

void CFormPageSetupDlg::OnFrameColor() { ChooseColor(m_pFormat->OutBox); }

void CFormPageSetupDlg::OnLineColor() { ChooseColor(m_pFormat->FormLine); }

void CFormPageSetupDlg::OnPapers() {
    // The request is local and dropped afterwards; nothing from it is copied into the fields.
    PrinterPageRequest request = {-1, -1, 0, 0, -1, -1, -1, -1, 0, 0};
    if (CQxWinApp* app = GetTheApp()) app->PreparePrinter(request);
    else CQxPrinterSettings::Current().PreparePrinter(request);
}

void CFormPageSetupDlg::OnDefaults() {
    // Overwrites the format itself, and ShowFormat then replaces whatever was typed in the fields.
    m_pFormat->LoadDefaults(m_nFlag, m_pFormat->m_strFieldMode);
    ShowFormat();
}

// Draws straight onto the child windows, so nothing lasts past their next repaint; OnPaint
// therefore calls this again. The other callers use it to show a new colour at once. The two-pixel
// inset leaves the edge of each swatch visible.
void CFormPageSetupDlg::PaintSwatches() {
    const struct {
        int id;
        COLORREF color;
    } swatches[] = {{vxres::IDC_GPS_LINE_SWATCH, m_pFormat->FormLine}, {vxres::IDC_GPS_FRAME_SWATCH, m_pFormat->OutBox}};
    for (const auto& s : swatches) {
        CWnd* swatch = GetDlgItem(s.id);
        if (!swatch) continue;
        CRect rect;
        swatch->GetClientRect(&rect);
        rect.DeflateRect(2, 2);
        CDC* dc = swatch->GetDC();
        if (!dc) continue;
        dc->FillSolidRect(&rect, s.color);
        swatch->ReleaseDC(dc);
    }
}

void CFormPageSetupDlg::OnPaint() {
    CQxDlg::OnPaint();
    PaintSwatches();
}

// Always returns FALSE, so a failed check can report, move the focus to the field and refuse in
// one statement.
BOOL CFormPageSetupDlg::Refuse(const char* message, int nEditID) {
    MessageBox(message, kCaption, MB_ICONERROR);
    if (CWnd* edit = GetDlgItem(nEditID)) GotoDlgCtrl(edit);
    return FALSE;
}

BOOL CFormPageSetupDlg::CanCloseOK() {
    // Enter pressed in the region list arrives as OK. It opens the selected region's font instead
    // of closing the dialog.
    if (GetFocus() == &m_list && m_list.IsCommandEnabled(vxres::ID_OPEN)) {
        EditRegionFont();
        return FALSE;
    }
    // Empty fields read 0 and other texts -1; both are invalid.
    auto valid = [this](int nEditID) {
        ValueOf(nEditID) = ParseNumber(TextOf(nEditID));
        return !TextOf(nEditID).IsEmpty() && ValueOf(nEditID) >= 0;
    };
    // All seven fields are parsed before the first test, because the tests compare fields with
    // each other; stopping early would compare against old numbers.
    const bool okWidth = valid(vxres::IDC_GPS_WIDTH), okLength = valid(vxres::IDC_GPS_LENGTH), okRow = valid(vxres::IDC_GPS_ROW),
               okTop = valid(vxres::IDC_GPS_TOP), okBottom = valid(vxres::IDC_GPS_BOTTOM), okLeft = valid(vxres::IDC_GPS_LEFT),
               okRight = valid(vxres::IDC_GPS_RIGHT);
    const double w = m_dWidth, l = m_dLength, row = m_dRow, top = m_dTop, bottom = m_dBottom, left = m_dLeft,
                 right = m_dRight;
    if (!okWidth || !(w >= 10 && w <= 999)) return Refuse("无效的页面宽度，\r\r输入另一个数。", vxres::IDC_GPS_WIDTH);
    if (!okLength || !(l >= 10 && l <= 999)) return Refuse("无效的页面长度，\r\r输入另一个数。", vxres::IDC_GPS_LENGTH);
    if (!okRow || !(std::fabs(row) >= 0.0001 && row <= 999))
        return Refuse("打印行间距无效，\r\r输入另一个数。", vxres::IDC_GPS_ROW);
    if (!okTop || !(top < l)) return Refuse("无效的页头长度，\r\r输入另一个数。", vxres::IDC_GPS_TOP);
    // With a length of 297, top 20 and bottom 15, 262 mm remain and pass; at least 10 must.
    if (!okBottom || !(l - (top + bottom) >= 10))
        return Refuse("所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。",
                      vxres::IDC_GPS_BOTTOM);
    if (!okLeft || !(left <= w)) return Refuse("无效的页左边距，\r\r输入另一个数。", vxres::IDC_GPS_LEFT);
    if (!okRight || !(right <= w)) return Refuse("无效的页右边距，\r\r输入另一个数。", vxres::IDC_GPS_RIGHT);
    // Each margin may pass alone and the pair still fail: at width 210, margins of 90 and 80 make
    // 170, more than the 160 left after the 50 mm reserved for printing.
    if (!(w - 50 >= left + right))
        return Refuse("所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。",
                      vxres::IDC_GPS_WIDTH);
    // Reached only when every test has passed, so a refusal leaves the format's measures as they
    // were. A width of 210.0 is stored as 2100.
    m_pFormat->PageWidth = ToTenths(w);
    m_pFormat->PageLength = ToTenths(l);
    m_pFormat->PageRow = ToTenths(row);
    m_pFormat->PageTop = ToTenths(top);
    m_pFormat->PageBottom = ToTenths(bottom);
    m_pFormat->PageLeft = ToTenths(left);
    m_pFormat->PageRight = ToTenths(right);
    m_pFormat->PageCopies = IsDlgButtonChecked(vxres::IDC_GPS_PORTRAIT) ? 1 : 0;
    return TRUE;
}
