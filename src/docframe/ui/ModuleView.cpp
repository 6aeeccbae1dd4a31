#include "docframe/ui/ModuleView.h"

#include "platform/win/DocTemplate.h"
#include "platform/win/Document.h"
#include "platform/win/MDIChildWnd.h"

// The page is the window's own background; nothing is drawn on it.
void CModuleView::OnDraw(CDC*) {}

std::unique_ptr<CDocTemplate> CModuleView::MakeTemplate(UINT nIDResource) {
    return std::make_unique<CMultiDocTemplate>(nIDResource, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                               RUNTIME_CLASS(CModuleView));
}

IMPLEMENT_DYNCREATE(CModuleView, CView)
