/*
 * Edits a font, a colour and four styles, each of which can also be left as it was. The
 * constructor turns the input codes into a yes, no or keep state per style; one set of radio
 * buttons shows the style of the current tab, and clicks write straight back to it. Each change
 * redraws the preview from the controls and flags. OnOK copies the picked face and size out of the
 * lists, and GetFormat then builds the result from members alone, so it works after the window is
 * gone.
 */
#include "ui/QxFontDlg.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>
#include <set>

#include "core/util/TextHelpers.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DC.h"
#include "platform/win/Font.h"
#include "platform/win/QtText.h"
#include "platform/win/TabCtrl.h"
#include "res/ListPrintResources.h"
#include "ui/QxColorDlg.h"

namespace {

constexpr char kEsc = 27;
// The code letters of each style: set, not set.
const char kStyleCodes[CQxFontDlg::kStyles][2] = {{'G', 'H'}, {'A', 'B'}, {'C', 'D'}, {'E', 'F'}};
const char* const kTabNames[CQxFontDlg::kStyles] = {"加粗", "斜体", "下划线", "删除线"};

// The letter counts only directly after ESC; a bare letter in the text does not match.
bool HasCode(const CString& codes, char letter) {
    const char code[3] = {kEsc, letter, 0};
    return codes.Find(code) >= 0;
}

CString Code(char letter) {
    CString c;
    c += kEsc;
    c += letter;
    return c;
}

// Expects a style from 0 to 3; strikeout is the default branch.
BOOL FontHasStyle(const LOGFONT& lf, int style) {
    switch (style) {
    case CQxFontDlg::kBold: return lf.lfWeight == 700;
    case CQxFontDlg::kItalic: return lf.lfItalic != 0;
    case CQxFontDlg::kUnderline: return lf.lfUnderline != 0;
    default: return lf.lfStrikeOut != 0;
    }
}

}  // namespace

const char* const CQxFontDlg::kSizes[16] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                            "20", "22", "24", "26", "28", "36", "48", "72"};

BEGIN_MESSAGE_MAP(CQxFontDlg, CQxDlg)
    ON_CBN_SELCHANGE(vxres::IDC_FONT_FACE, OnFaceChange)
    ON_CBN_SELCHANGE(vxres::IDC_FONT_SIZE, OnSizeChange)
    ON_BN_CLICKED(vxres::IDC_FONT_YES, OnYes)
    ON_BN_CLICKED(vxres::IDC_FONT_NO, OnNo)
    ON_BN_CLICKED(vxres::IDC_FONT_KEEP, OnKeep)
    ON_BN_CLICKED(vxres::IDC_FONT_COLOR_BUTTON, OnColorButton)
    ON_NOTIFY(TCN_SELCHANGE, vxres::IDC_FONT_TABS, OnTabChange)
END_MESSAGE_MAP()

CQxFontDlg::CQxFontDlg(const LOGFONT& font, COLORREF color, const CString& codes, CWnd* pParentWnd)
    : CQxDlg((vxres::InstallListPrintResources(), vxres::IDD_FONT), pParentWnd, 128),
      m_lf(font),
      m_strCodes(codes),
      m_crChosen(color),
      m_crGiven(color) {
    // A mixed colour starts as not set, which the swatch shows as kept.
    if (HasCode(codes, 'Q')) m_nColorSet = 0;
    for (int s = 0; s < kStyles; ++s) {
        // Either letter of a pair marks the style as mixed, whatever the font says. Exactly one of
        // the three flags ends up set for each style.
        if (HasCode(codes, kStyleCodes[s][0]) || HasCode(codes, kStyleCodes[s][1])) m_bKeep[s] = TRUE;
        else if (FontHasStyle(font, s)) m_bYes[s] = TRUE;
        else m_bNo[s] = TRUE;
    }
}

CComboBox* CQxFontDlg::FaceList() const { return static_cast<CComboBox*>(GetDlgItem(vxres::IDC_FONT_FACE)); }
CComboBox* CQxFontDlg::SizeList() const { return static_cast<CComboBox*>(GetDlgItem(vxres::IDC_FONT_SIZE)); }

void FillInstalledFaces(CComboBox& list) {
    std::set<CString> seen;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString item;
        list.GetLBText(i, item);
        // Names already in the list are entered first, so filling a list a second time adds
        // nothing.
        seen.insert(item);
    }
    for (const QString& family : QFontDatabase::families()) {
        const CString name = vx::win::FromQString(family);
        if (seen.insert(name).second) list.AddString(name);
    }
}

BOOL CQxFontDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    CComboBox* faces = FaceList();
    CComboBox* sizes = SizeList();
    FillInstalledFaces(*faces);
    for (const char* size : kSizes) sizes->AddString(size);
    // A mixed face gets no selection, and neither does one missing from the list, since a failed
    // search gives -1. Setting the selection from code sends no CBN_SELCHANGE, so m_bFaceChosen
    // stays FALSE until the user picks.
    if (!HasCode(m_strCodes, 'O')) faces->SetCurSel(faces->FindStringExact(-1, m_lf.lfFaceName));
    if (!HasCode(m_strCodes, 'P')) {
        char height[16];
        // lfHeight is compared as plain text with the listed sizes: 12 selects "12", while 13 or a
        // negative height selects nothing.
        std::snprintf(height, sizeof height, "%d", static_cast<int>(m_lf.lfHeight));
        sizes->SetCurSel(sizes->FindStringExact(-1, height));
    }
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(vxres::IDC_FONT_TABS));
    for (int s = 0; s < kStyles; ++s) tabs->InsertItem(s, kTabNames[s]);
    tabs->SetCurSel(m_nTab);
    ShowStyle();
    RedrawSwatch();
    RedrawPreview();
    return TRUE;
}

void CQxFontDlg::ShowStyle() {
    // CheckRadioButton clears the whole id range, so the ids of the three buttons must be
    // consecutive.
    CheckRadioButton(vxres::IDC_FONT_YES, vxres::IDC_FONT_KEEP,
                     m_bYes[m_nTab] ? vxres::IDC_FONT_YES : m_bNo[m_nTab] ? vxres::IDC_FONT_NO : vxres::IDC_FONT_KEEP);
}

void CQxFontDlg::ReadStyle() {
    const int checked = GetCheckedRadioButton(vxres::IDC_FONT_YES, vxres::IDC_FONT_KEEP);
    // No button checked leaves the stored flags as they are.
    if (checked == 0) return;
    SetStyle(checked == vxres::IDC_FONT_YES, checked == vxres::IDC_FONT_NO, checked == vxres::IDC_FONT_KEEP);
}

// Changes the current tab's style alone; callers pass exactly one TRUE.
void CQxFontDlg::SetStyle(BOOL yes, BOOL no, BOOL keep) {
    m_bYes[m_nTab] = yes;
    m_bNo[m_nTab] = no;
    m_bKeep[m_nTab] = keep;
}

void CQxFontDlg::OnFaceChange() {
    m_bFaceChosen = TRUE;
    RedrawPreview();
}

void CQxFontDlg::OnSizeChange() {
    m_bSizeChosen = TRUE;
    RedrawPreview();
}

void CQxFontDlg::OnYes() {
    SetStyle(TRUE, FALSE, FALSE);
    RedrawPreview();
}

void CQxFontDlg::OnNo() {
    SetStyle(FALSE, TRUE, FALSE);
    RedrawPreview();
}

void CQxFontDlg::OnKeep() {
    SetStyle(FALSE, FALSE, TRUE);
    RedrawPreview();
}

void CQxFontDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(vxres::IDC_FONT_TABS));
    const int sel = tabs ? tabs->GetCurSel() : -1;
    // The style of the tab being left needs no saving, because the click handlers stored it
    // already. Without a valid selection the current tab stays.
    if (sel >= 0 && sel < kStyles) m_nTab = sel;
    ShowStyle();
    if (pResult) *pResult = 0;
}

void CQxFontDlg::OnColorButton() {
    CWnd* swatch = GetDlgItem(vxres::IDC_FONT_SWATCH);
    CRect rc;
    if (swatch) swatch->GetWindowRect(&rc);
    // The picker is given -1 when no colour is set, and the swatch's lower left corner and height
    // to place itself.
    CQxColorDlg picker(m_nColorSet ? m_crChosen : static_cast<COLORREF>(-1), rc.left, rc.bottom, rc.Height(), this);
    if (picker.DoModal() != IDOK) return;
    if (picker.m_bChosen) {
        m_nColorSet = 1;
        m_bColorChosen = TRUE;
        m_crChosen = picker.m_crChosen;
    } else {
        // OK without a colour means keep. m_bColorChosen may still be TRUE from an earlier pick,
        // which is why GetFormat tests both members.
        m_nColorSet = 0;
    }
    RedrawSwatch();
    RedrawPreview();
}

void CQxFontDlg::DrawSwatch(CDC* pDC, const CRect& rect) {
    CRect rc = rect;
    rc.DeflateRect(2, 2);
    if (m_nColorSet == 0) {
        // Drawing the kept state also sets m_crChosen to white, so GetChosenColor returns white
        // from then on. The preview uses m_crGiven in this state.
        m_crChosen = RGB(255, 255, 255);
        pDC->FillSolidRect(&rc, m_crChosen);
        const COLORREF oldBk = pDC->SetBkColor(m_crChosen);
        pDC->TextOut(rc.left, rc.top, "保持原状");
        pDC->SetBkColor(oldBk);
    } else {
        pDC->FillSolidRect(&rc, m_crChosen);
    }
}

void CQxFontDlg::DrawPreview(CDC* pDC, const CRect& rect) {
    CRect rc = rect;
    rc.DeflateRect(2, 2);
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    rc.DeflateRect(2, 2);
    LOGFONT lf = m_lf;
    CString text;
    if (CComboBox* faces = FaceList(); faces && faces->GetCurSel() >= 0) {
        faces->GetLBText(faces->GetCurSel(), text);
        // The face name field has room for LF_FACESIZE - 1 bytes and the terminator. Cutting there
        // can split a double-byte character, so a leftover half is dropped.
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", DropBrokenTrailByte(text.Left(LF_FACESIZE - 1)).GetString());
    }
    if (CComboBox* sizes = SizeList(); sizes && sizes->GetCurSel() >= 0) {
        sizes->GetLBText(sizes->GetCurSel(), text);
        int h = 0;
        if (std::sscanf(text.GetString(), "%d", &h) == 1) lf.lfHeight = h;
    }
    // A kept style shows the font's own value: a weight of 600 stays 600 here, while yes gives 700
    // and no gives 400.
    if (!m_bKeep[kBold]) lf.lfWeight = m_bYes[kBold] ? 700 : 400;
    if (!m_bKeep[kItalic]) lf.lfItalic = m_bYes[kItalic] ? 1 : 0;
    if (!m_bKeep[kUnderline]) lf.lfUnderline = m_bYes[kUnderline] ? 1 : 0;
    if (!m_bKeep[kStrikeOut]) lf.lfStrikeOut = m_bYes[kStrikeOut] ? 1 : 0;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    const COLORREF oldColor = pDC->SetTextColor(m_nColorSet == 1 ? m_crChosen : m_crGiven);
    const COLORREF oldBk = pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
    // The text stands on the bottom edge, so a size too tall for the box is clipped at the top.
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_BOTTOM);
    pDC->ExtTextOut(rc.left, rc.bottom, ETO_OPAQUE | ETO_CLIPPED, &rc, "Vexlor软件Good 598");
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkColor(oldBk);
    pDC->SetTextColor(oldColor);
    // The old font goes back before the local one is destroyed, as a font must not be deleted
    // while selected into a device context.
    pDC->SelectObject(old);
}

void CQxFontDlg::RedrawSwatch() {
    CWnd* swatch = GetDlgItem(vxres::IDC_FONT_SWATCH);
    if (!swatch) return;
    CRect rc;
    swatch->GetClientRect(&rc);
    CDC* dc = swatch->GetDC();
    if (dc) DrawSwatch(dc, rc);
    swatch->ReleaseDC(dc);
}

void CQxFontDlg::RedrawPreview() {
    CWnd* preview = GetDlgItem(vxres::IDC_FONT_PREVIEW);
    if (!preview) return;
    CRect rc;
    preview->GetClientRect(&rc);
    CDC* dc = preview->GetDC();
    if (dc) DrawPreview(dc, rc);
    preview->ReleaseDC(dc);
}

// Reads the lists while the controls still exist. A selection made by OnInitDialog is not copied,
// because the chosen flags are set by the change handlers.
void CQxFontDlg::OnOK() {
    ReadStyle();
    CString text;
    m_strFace.Empty();
    m_strSize.Empty();
    if (CComboBox* faces = FaceList(); m_bFaceChosen && faces && faces->GetCurSel() >= 0) {
        faces->GetLBText(faces->GetCurSel(), text);
        m_strFace = text;
    }
    if (CComboBox* sizes = SizeList(); m_bSizeChosen && sizes && sizes->GetCurSel() >= 0) {
        sizes->GetLBText(sizes->GetCurSel(), text);
        m_strSize = text;
    }
    CQxDlg::OnOK();
}

// Writes only the attributes that were chosen, so font and color must come in holding the values
// to keep.
void CQxFontDlg::GetFormat(LOGFONT& font, COLORREF& color, CString& codes) const {
    codes.Empty();
    if (!m_strFace.IsEmpty()) {
        std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", DropBrokenTrailByte(m_strFace.Left(LF_FACESIZE - 1)).GetString());
        codes += Code('O');
    }
    if (!m_strSize.IsEmpty()) {
        int h = 0;
        std::sscanf(m_strSize.GetString(), "%d", &h);
        font.lfHeight = h;
        codes += Code('P');
    }
    if (m_bColorChosen && m_nColorSet == 1) {
        color = m_crChosen;
        codes += Code('Q');
    }
    for (int s = 0; s < kStyles; ++s) {
        if (m_bKeep[s]) continue;
        const BOOL yes = m_bYes[s];
        switch (s) {
        case kBold: font.lfWeight = yes ? 700 : 400; break;
        case kItalic: font.lfItalic = yes ? 1 : 0; break;
        case kUnderline: font.lfUnderline = yes ? 1 : 0; break;
        default: font.lfStrikeOut = yes ? 1 : 0; break;
        }
        // Yes takes the first letter of the pair and no the second. With nothing mixed, a picked
        // size and bold on, the codes are ESC P, ESC G, ESC B, ESC D, ESC F if the other styles
        // are off.
        codes += Code(kStyleCodes[s][yes ? 0 : 1]);
    }
}
