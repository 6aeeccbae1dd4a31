/*
 * Exchanges a template's title, type, number, page-total switch and count of top rows with the
 * controls of a property page. Most values are bound straight to the template in DoDataExchange,
 * so there is no separate copy to apply later. The row count goes through a spin whose range must
 * be set first, which m_bRangeSet records.
 */
#include "docframe/ui/sheet/QxPublicPage1.h"

#include <algorithm>

#include "docframe/template/FormTemplate.h"
#include "docframe/ui/document/QxDoc.h"
#include "docframe/ui/sheet/SheetControls.h"
#include "platform/win/DataExchange.h"
#include "res/DocPropertiesResources.h"

namespace {

constexpr int kMaxTopRows = 10;
constexpr int kTitleChars = 200;

}  // namespace

IMPLEMENT_DYNCREATE(CQxPublicPage1, CPropertyPage)

CQxPublicPage1::CQxPublicPage1()
    : CPropertyPage((vxres::InstallDocPropertiesResources(), vxres::IDD_SHEET_GENERAL)) {
    m_titleEdit.SetInputFormat("STRING NOT |[]'/\"\\", -1, -1);
}

void CQxPublicPage1::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, vxres::IDC_GEN_TITLE, m_titleEdit);
    DDX_Control(pDX, vxres::IDC_GEN_TOP_ROWS_SPIN, m_topRowsSpin);
    if (!m_pTemplate) return;
    DDX_Text(pDX, vxres::IDC_GEN_TITLE, m_pTemplate->sFna);
    DDV_MaxChars(pDX, m_pTemplate->sFna, kTitleChars);
    DDX_Text(pDX, vxres::IDC_GEN_TYPE, m_pTemplate->nFlag);
    DDX_Text(pDX, vxres::IDC_GEN_NUMBER, m_pTemplate->nForm);
    DDX_Check(pDX, vxres::IDC_GEN_PAGE_TOTAL, m_pTemplate->bPageTotal);
    // Before the range is first set the edit holds nothing worth taking.
    if (!m_bRangeSet) return;
    // This part runs when loading the controls too, so the spin must be given nTopNum before
    // UpdateData(FALSE), as OnInitDialog and OnSetActive do. A count out of range is dropped
    // without a message and nTopNum keeps its value.
    const int rows = GetTypedTopRows();
    if (TopRowsInRange(rows)) m_pTemplate->nTopNum = rows;
}

BOOL CQxPublicPage1::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    vx::sheet::SetUpDown(m_topRowsSpin, this, vxres::IDC_GEN_TOP_ROWS, 1, kMaxTopRows,
                         m_pTemplate ? m_pTemplate->nTopNum : 1);
    m_bRangeSet = true;
    // The form number can be typed only for a user template, or when no document is set.
    if (m_pDoc && !m_pDoc->docEntry.bUserTemplate)
        if (CWnd* number = GetDlgItem(vxres::IDC_GEN_NUMBER)) number->EnableWindow(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CQxPublicPage1::OnSetActive() {
    if (m_pTemplate) {
        int highest = 1;
        // The lower limit is the highest row a top word uses, so the count cannot drop below it: a
        // word with rows 2 and 4 gives a range of 4 to 10. It is worked out on each activation
        // because topWords may have changed since the last one.
        for (const CFormTopWord& w : m_pTemplate->topWords) highest = std::max({highest, w.nRow1, w.nRow2});
        vx::sheet::SetUpDown(m_topRowsSpin, this, vxres::IDC_GEN_TOP_ROWS, highest, kMaxTopRows,
                             m_pTemplate->nTopNum);
        m_bRangeSet = true;
        UpdateData(FALSE);
    }
    return CPropertyPage::OnSetActive();
}

int CQxPublicPage1::GetTypedTopRows() const { return vx::sheet::UpDownValue(m_topRowsSpin); }

// Tests against the spin's current range, so the limit set by the latest OnSetActive applies.
BOOL CQxPublicPage1::TopRowsInRange(int rows) const { return vx::sheet::UpDownInRange(m_topRowsSpin, rows); }
