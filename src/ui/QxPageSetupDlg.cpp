/*
 * Edits one list's print settings in a dialog and writes them back when the user applies. The
 * settings object is the working copy: OnInitDialog loads it and turns it to portrait form, the
 * data exchange moves its texts and numbers to and from the controls, and the font buttons change
 * it directly. Paper and orientation stay outside that exchange into the settings; OnApply reads
 * them from the combo text and the radio buttons. The settings are saved only after all checks
 * there have passed.
 */
#include "ui/QxPageSetupDlg.h"

#include <cstdio>
#include <utility>

#include "core/util/TextHelpers.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Prompts.h"
#include "res/ListPrintResources.h"
#include "ui/QxFontDlg.h"

namespace {

// The edits of the heights in part order (title, head, foot, body) and of the margins (left, top, right, bottom).
const int kHeightIds[4] = {vxres::IDC_PS_TITLE_HEIGHT, vxres::IDC_PS_HEAD_HEIGHT, vxres::IDC_PS_FOOT_HEIGHT,
                           vxres::IDC_PS_BODY_HEIGHT};
// Must keep the order of CQxListPrintSet::Margin, since the same index addresses both the edit and
// m_nMargin.
const int kMarginIds[4] = {vxres::IDC_PS_LEFT, vxres::IDC_PS_TOP, vxres::IDC_PS_RIGHT, vxres::IDC_PS_BOTTOM};
constexpr int kTextLimit = 200;
// In 0.1 mm, so neither side of the paper may be under 50 mm.
constexpr int kLeastPaper = 500;

}  // namespace

// Each entry must begin with "width x length" in exactly the form OnInitDialog builds, or the
// stored size will not be recognised.
const char* const CQxPageSetupDlg::kPapers[8] = {
    "3556 x 2794 宽行打印纸", "2100 x 2970 A4纸", "2970 x 4200 A3纸", "1480 x 2100 A5纸",
    "1820 x 2570 B5纸",       "2600 x 3680 8开",  "1840 x 2600 16开", "1400 x 2030 大32开"};

BEGIN_MESSAGE_MAP(CQxPageSetupDlg, CQxDlg)
    ON_BN_CLICKED(vxres::IDC_PS_APPLY, OnApply)
    ON_BN_CLICKED(vxres::IDC_PS_TITLE_FONT, OnTitleFont)
    ON_BN_CLICKED(vxres::IDC_PS_HEAD_FONT, OnHeadFont)
    ON_BN_CLICKED(vxres::IDC_PS_BODY_FONT, OnBodyFont)
    ON_BN_CLICKED(vxres::IDC_PS_FOOT_FONT, OnFootFont)
END_MESSAGE_MAP()

CQxPageSetupDlg::CQxPageSetupDlg(CWnd* pParentWnd)
    : CQxDlg((vxres::InstallListPrintResources(), vxres::IDD_LIST_PAGE_SETUP), pParentWnd, 128) {}

// The caller opens the database, but the dialog owns it and closes it here.
CQxPageSetupDlg::~CQxPageSetupDlg() {
    if (m_Database.IsOpen()) m_Database.Close();
}

void CQxPageSetupDlg::DoDataExchange(CDataExchange* pDX) {
    CQxDlg::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_PS_TITLE, m_editTitle);
    for (int i = 0; i < 4; ++i) {
        DDX_Control(pDX, kHeightIds[i], m_editHeights[i]);
        DDX_Control(pDX, kMarginIds[i], m_editMargins[i]);
    }
    // A text over the limit fails its check and makes UpdateData return FALSE, which ends OnApply.
    DDX_Text(pDX, vxres::IDC_PS_TITLE, m_Set.m_strTitle);
    DDV_MaxChars(pDX, m_Set.m_strTitle, kTextLimit);
    DDX_Text(pDX, vxres::IDC_PS_HEAD, m_Set.m_strHead);
    DDV_MaxChars(pDX, m_Set.m_strHead, kTextLimit);
    DDX_Text(pDX, vxres::IDC_PS_FOOT, m_Set.m_strFoot);
    DDV_MaxChars(pDX, m_Set.m_strFoot, kTextLimit);
    DDX_CBString(pDX, vxres::IDC_PS_PAPER, m_strPaper);
    for (int i = 0; i < 4; ++i) DDX_Text(pDX, kHeightIds[i], m_Set.m_nHeight[i]);
    for (int i = 0; i < 4; ++i) DDX_Text(pDX, kMarginIds[i], m_Set.m_nMargin[i]);
}

BOOL CQxPageSetupDlg::OnInitDialog() {
    CQxDlg::OnInitDialog();
    m_Set.Load(&m_Database);
    // Load gives landscape paper in printing orientation. A4 landscape arrives as 2970 x 2100 and
    // is swapped back to 2100 x 2970, so that it matches its list entry and is later saved in
    // portrait form.
    if (m_Set.m_nLandscape) std::swap(m_Set.m_nWidth, m_Set.m_nLength);
    auto* paper = static_cast<CComboBox*>(GetDlgItem(vxres::IDC_PS_PAPER));
    for (const char* p : kPapers) paper->AddString(p);
    m_strPaper = FormatString("%d x %d", m_Set.m_nWidth, m_Set.m_nLength);
    int entry = -1;
    for (int i = 0; i < 8 && entry < 0; ++i)
        if (CString(kPapers[i]).Find(m_strPaper) == 0) entry = i;
    // The suffix holds no digits, so OnApply still reads both numbers of a custom size.
    if (entry < 0) m_strPaper += " 自定义";
    else m_strPaper = kPapers[entry];
    // The data exchange ties the edits to this dialog; then their formats are set.
    UpdateData(FALSE);
    // The index in kPapers serves as the combo index, which requires the combo to keep the entries
    // in the order they were added.
    if (entry >= 0) paper->SetCurSel(entry);
    m_editTitle.SetInputFormat("MDBSTRING", 200, -1);
    for (int i = 0; i < 4; ++i) {
        m_editHeights[i].SetInputFormat("STRING DIGIT", 3, -1);
        m_editMargins[i].SetInputFormat("STRING DIGIT", 3, -1);
    }
    CheckRadioButton(vxres::IDC_PS_PORTRAIT, vxres::IDC_PS_LANDSCAPE,
                     m_Set.m_nLandscape ? vxres::IDC_PS_LANDSCAPE : vxres::IDC_PS_PORTRAIT);
    return TRUE;
}

void CQxPageSetupDlg::EditFont(int part) {
    CQxFontDlg dlg(m_Set.m_Font[part], m_Set.m_Color[part], "", this);
    // On cancel the font and colour of the part stay as they were. An accepted format changes only
    // m_Set and reaches the table when OnApply saves.
    if (dlg.DoModal() != IDOK) return;
    CString codes;
    dlg.GetFormat(m_Set.m_Font[part], m_Set.m_Color[part], codes);
}

BOOL CQxPageSetupDlg::Refuse(const char* message, int nIDFocus) {
    AfxMessageBox(message, MB_OK | MB_ICONERROR);
    if (CWnd* c = GetDlgItem(nIDFocus)) GotoDlgCtrl(c);
    return FALSE;
}

void CQxPageSetupDlg::OnApply() {
    // Fills m_Set and m_strPaper from the controls; a field that cannot be read ends the apply
    // here, before anything is saved.
    if (!UpdateData(TRUE)) return;
    m_Set.m_nLandscape = IsDlgButtonChecked(vxres::IDC_PS_LANDSCAPE) ? 1 : 0;
    CString text = m_strPaper;
    text.TrimLeft(' ');
    int width = 0;
    if (std::sscanf(text.GetString(), "%d", &width) != 1) width = 0;
    // The number must stand at the very start in plain decimal form. For "0210" the scan gives
    // 210, but "210" is found at position 1, so the text is refused; a text without a number gives
    // 0 and is refused unless it begins with 0.
    if (text.Find(FormatString("%d", width)) != 0) {
        Refuse("未录入有效的纸张宽度！", vxres::IDC_PS_PAPER);
        return;
    }
    // Stays in force when no second number follows: "2100" alone keeps the length held so far.
    int length = m_Set.m_nLength;
    // Starts behind the width and skips to the next digit. In "2100 x 2970 A4纸" the scan starts at
    // 4, stops at 7 and reads 2970. A byte from 0x80 up counts as the first of a two-byte
    // character, so both bytes are skipped together.
    int pos = FormatString("%d", width).GetLength();
    while (pos < text.GetLength() && !(text[pos] >= '0' && text[pos] <= '9')) pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
    if (pos < text.GetLength()) std::sscanf(text.GetString() + pos, "%d", &length);
    if (width < kLeastPaper || length < kLeastPaper) {
        Refuse("纸张术小！", vxres::IDC_PS_PAPER);
        return;
    }
    const int* m = m_Set.m_nMargin;
    // Margins that add up to exactly the paper width are accepted; the length test below works the
    // same way.
    if (width < m[CQxListPrintSet::kLeft] + m[CQxListPrintSet::kRight]) {
        Refuse("纸张宽度无法与纸边距匹配！", vxres::IDC_PS_LEFT);
        return;
    }
    if (length < m[CQxListPrintSet::kTop] + m[CQxListPrintSet::kBottom]) {
        Refuse("纸张长度无法与纸边距匹配！", vxres::IDC_PS_TOP);
        return;
    }
    // Stored only after every check, so a refused paper size does not replace the one in m_Set.
    m_Set.m_nWidth = width;
    m_Set.m_nLength = length;
    m_Set.Save(&m_Database);
    EndDialog(IDOK);
}
