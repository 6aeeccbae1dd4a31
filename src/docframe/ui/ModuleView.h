#pragma once
// CModuleView: the plain view of a module's main document template, an empty
// page inside the module's child frame. A module whose documents have their
// own views makes its template with those instead.

#include <memory>

#include "platform/win/View.h"

class CDocTemplate;

class CModuleView : public CView {
    DECLARE_DYNCREATE(CModuleView)
public:
    void OnDraw(CDC* pDC) override;

    // A multi-document template under the resource number: the plain document
    // in a child frame with this view.
    static std::unique_ptr<CDocTemplate> MakeTemplate(UINT nIDResource);
};
