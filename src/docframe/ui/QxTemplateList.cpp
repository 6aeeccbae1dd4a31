#include "docframe/ui/QxTemplateList.h"

IMPLEMENT_DYNAMIC(CQxTemplateList, CListCtrl)

BOOL CQxTemplateList::Create(CWnd* pParent, int nModule) {
    m_nModule = nModule;
    return CListCtrl::Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                             CRect(), pParent, kIdBase + static_cast<UINT>(nModule));
}
