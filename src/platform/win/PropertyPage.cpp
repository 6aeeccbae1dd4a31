/*
 * Gives a dialog template the life of a sheet page. The sheet reads its caption and template size
 * for the layout, calls CreatePage when the page is first needed, then brackets the page's stay in
 * front with OnSetActive and OnKillActive, which move values to and from the controls through
 * UpdateData.
 */
#include "platform/win/PropertyPage.h"

#include "platform/win/PropertySheet.h"
#include "platform/win/Resources.h"

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

BOOL CPropertyPage::OnSetActive() {
    // CreatePage sets this flag and then runs OnInitDialog, so only later activations refill the
    // controls here.
    if (m_firstSetActive) m_firstSetActive = false;
    else UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

CString CPropertyPage::GetCaption() const {
    CString caption;
    if (m_nIDCaption && vx::win::LoadStringResource(m_nIDCaption, caption)) return caption;
    const vx::win::DlgTemplate* t = vx::win::FindDialogTemplate(m_nIDTemplate);
    return t && t->caption ? CString(t->caption) : CString();
}

CSize CPropertyPage::GetTemplateSize() const {
    const vx::win::DlgTemplate* t = vx::win::FindDialogTemplate(m_nIDTemplate);
    if (!t) return CSize(0, 0);
    return CSize(vx::win::DluToPixelsX(t->width), vx::win::DluToPixelsY(t->height));
}

BOOL CPropertyPage::CreatePage(CPropertySheet* pSheet) {
    m_pSheet = pSheet;
    m_firstSetActive = true;
    if (!BuildFromTemplate(pSheet, false, true)) return FALSE;
    OnInitDialog();
    return m_widget != nullptr;
}

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
