/*
 * Edits one card's page-setup record in memory and stores it once all checks pass. OnInitDialog
 * loads the record, turns the paper upright and fills the controls through DoDataExchange; the
 * font handlers change the record directly, and OnApply reads the controls back, checks, saves and
 * closes. The paper travels apart from the other values, as the text m_strPaper. The constructor
 * installs the card resources inside its base-class argument, so they are in place before CQxDlg
 * receives the template's identifier.
 */
#include "docframe/ui/card/ListPrintSetupDlg.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "core/util/TextHelpers.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/CardResources.h"
#include "ui/QxFontDlg.h"
#include "ui/QxPageSetupDlg.h"

namespace {

const int kMarginIds[4] = {vxres::IDC_CPS_LEFT, vxres::IDC_CPS_TOP, vxres::IDC_CPS_RIGHT, vxres::IDC_CPS_BOTTOM};
const int kScreenIds[2] = {vxres::IDC_CPS_SCREEN_WIDTH, vxres::IDC_CPS_SCREEN_HEIGHT};
constexpr int kTitleLimit = 200;
constexpr int kLeastPaper = 500;
constexpr int kLeastScreen = 50;

// The decimal number at the start of the text as "%d" reads it; a value
// beyond the range of int is held at its end.
int ReadNumber(const char* text) {
    // strtol itself saturates at the ends of long; where long is wider than int, the two tests
    // keep the cast from cutting bits off.
    const long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

BEGIN_MESSAGE_MAP(CListPrintSetupDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_CPS_APPLY, OnApply)
    ON_BN_CLICKED(vxres::IDC_CPS_TITLE_FONT, OnTitleFont)
    ON_BN_CLICKED(vxres::IDC_CPS_BODY_FONT, OnBodyFont)
END_MESSAGE_MAP()

CListPrintSetupDlg::CListPrintSetupDlg(CWnd* pParentWnd)
    : CQxDlg((vxres::InstallCardResources(), vxres::IDD_CARD_PAGE_SETUP), pParentWnd, 128) {}

// The width is printed back and must stand at the very start of the text, so a plus sign or a
// leading zero is refused: "0210" reads as 210, which is found at position 1. An empty text fails
// as well, since "0" is not found in it. For "2100 x 2970" the width is 2100, the scan moves from
// position 4 to 7, and the length is 2970.
BOOL CListPrintSetupDlg::ReadPaperText(const CString& paper, int& width, int& length) {
    CString text = paper;
    text.TrimLeft(' ');
    width = 0;
    length = 0;
    const char* s = text.GetString();
    const bool digits = (s[0] >= '0' && s[0] <= '9') || (s[0] == '-' && s[1] >= '0' && s[1] <= '9');
    if (digits) width = ReadNumber(s);
    const CString written = FormatString("%d", width);
    if (text.Find(written) != 0) return FALSE;
    int pos = written.GetLength();
    // A byte of 0x80 or above counts as the first half of a double-byte character and is skipped
    // with its partner. That step can overshoot the end by one, so pos is tested again after the
    // loop.
    while (pos < text.GetLength() && !(text[pos] >= '0' && text[pos] <= '9'))
        pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
    if (pos < text.GetLength()) length = ReadNumber(s + pos);
    return TRUE;
}

void CListPrintSetupDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_CPS_TITLE, m_editTitle);
    for (int i = 0; i < 4; ++i) DDX_Control(pDX, kMarginIds[i], m_editMargins[i]);
    for (int i = 0; i < 2; ++i) DDX_Control(pDX, kScreenIds[i], m_editScreen[i]);
    DDX_Text(pDX, vxres::IDC_CPS_TITLE, m_Settings.m_strTitle);
    // DDV_MaxChars applies to the control exchanged last, so it must directly follow the title's
    // DDX_Text.
    DDV_MaxChars(pDX, m_Settings.m_strTitle, kTitleLimit);
    DDX_CBString(pDX, vxres::IDC_CPS_PAPER, m_strPaper);
    DDX_Text(pDX, vxres::IDC_CPS_LEFT, m_Settings.m_nLeft);
    DDX_Text(pDX, vxres::IDC_CPS_TOP, m_Settings.m_nTop);
    DDX_Text(pDX, vxres::IDC_CPS_RIGHT, m_Settings.m_nRight);
    DDX_Text(pDX, vxres::IDC_CPS_BOTTOM, m_Settings.m_nBottom);
    DDX_Text(pDX, vxres::IDC_CPS_SCREEN_WIDTH, m_Settings.m_nScreenWidth);
    DDX_Text(pDX, vxres::IDC_CPS_SCREEN_HEIGHT, m_Settings.m_nScreenHeight);
}

BOOL CListPrintSetupDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_Settings.Load(m_pDatabase);
    // Design note 1: shown upright.
    if (m_Settings.m_nOrientation == 1) std::swap(m_Settings.m_nPaperWidth, m_Settings.m_nPaperHeight);
    auto* paper = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_CPS_PAPER));
    paper->ResetContent();
    for (const char* p : CQxPageSetupDlg::kPapers) paper->AddString(p);
    // A landscape record of 2970 x 2100 has been swapped by now and gives "2100 x 2970"; the first
    // list entry starting with that text replaces it whole.
    m_strPaper = FormatString("%d x %d", m_Settings.m_nPaperWidth, m_Settings.m_nPaperHeight);
    int entry = -1;
    for (int i = 0; i < 8 && entry < 0; ++i)
        if (CString(CQxPageSetupDlg::kPapers[i]).Find(m_strPaper) == 0) entry = i;
    if (entry < 0) m_strPaper += " 自定义";
    else m_strPaper = CQxPageSetupDlg::kPapers[entry];
    UpdateData(FALSE);
    // The index counts in kPapers, so it names the right row only while the box keeps the order of
    // insertion.
    if (entry >= 0) paper->SetCurSel(entry);
    m_editTitle.SetInputFormat("MDBSTRING", kTitleLimit, -1);
    CheckDlgButton(vxres::IDC_CPS_PORTRAIT, m_Settings.m_nOrientation == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(vxres::IDC_CPS_LANDSCAPE, m_Settings.m_nOrientation == 1 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// Both font handlers change the record in memory alone; the database sees the choice when OnApply
// saves. The format codes are received but not kept.
void CListPrintSetupDlg::OnTitleFont() {
    CQxFontDlg dlg(m_Settings.m_TitleFont, m_Settings.m_TitleColor, "", this);
    if (dlg.DoModal() != IDOK) return;
    CString codes;
    dlg.GetFormat(m_Settings.m_TitleFont, m_Settings.m_TitleColor, codes);
}

void CListPrintSetupDlg::OnBodyFont() {
    CQxFontDlg dlg(m_Settings.m_BodyFont, m_Settings.m_BodyColor, "", this);
    if (dlg.DoModal() != IDOK) return;
    CString codes;
    dlg.GetFormat(m_Settings.m_BodyFont, m_Settings.m_BodyColor, codes);
}

BOOL CListPrintSetupDlg::CanCloseOK() { return FALSE; }

void CListPrintSetupDlg::Refuse(const char* message, int nIDFocus) {
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
    if (CWnd* c = GetDlgItem(nIDFocus)) GotoDlgCtrl(c);
}

void CListPrintSetupDlg::OnApply() {
    if (!UpdateData(TRUE)) return;
    CCardPageSettings& s = m_Settings;
    s.m_nOrientation = IsDlgButtonChecked(vxres::IDC_CPS_LANDSCAPE) ? 1 : 0;
    // The record's paper stays 0 x 0 until all checks have passed. A refused attempt loses nothing
    // typed, because the next one parses m_strPaper again.
    s.m_nPaperWidth = 0;
    s.m_nPaperHeight = 0;
    int width = 0, length = 0;
    if (!ReadPaperText(m_strPaper, width, length)) {
        Refuse("未录入有效的纸张宽度！", vxres::IDC_CPS_PAPER);
        return;
    }
    if (width < kLeastPaper || length < kLeastPaper) {
        Refuse("纸张太小！", vxres::IDC_CPS_PAPER);
        return;
    }
    // Sums in 64 bits: margins typed near the end of int's range never wrap.
    if (static_cast<long long>(width) < static_cast<long long>(s.m_nLeft) + s.m_nRight) {
        // Margins that use up the width exactly still pass: 1000 + 1100 on 2100 is accepted, 1000
        // + 1101 is refused.
        Refuse("纸张宽度无法与纸边距匹配！", vxres::IDC_CPS_LEFT);
        return;
    }
    if (static_cast<long long>(length) < static_cast<long long>(s.m_nTop) + s.m_nBottom) {
        Refuse("纸张长度无法与纸边距匹配！", vxres::IDC_CPS_TOP);
        return;
    }
    if (s.m_nScreenWidth < kLeastScreen || s.m_nScreenHeight < kLeastScreen) {
        Refuse("屏幕尺寸太小！", vxres::IDC_CPS_SCREEN_WIDTH);
        return;
    }
    s.m_nPaperWidth = width;
    s.m_nPaperHeight = length;
    s.Save(m_pDatabase);
    EndDialog(IDOK);
}
