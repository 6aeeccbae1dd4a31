#pragma once
// CQxbbTree: the report module's pane in the module tab bar, the catalogue of
// the reports with their child tables as a tree. Its entries are filled by the
// report module.

#include "platform/win/TreeCtrl.h"

class CQxbbTree : public CTreeCtrl {
    DECLARE_DYNAMIC(CQxbbTree)
public:
    static constexpr UINT kId = 1403;

    // Makes the tree as a child of the parent.
    BOOL Create(CWnd* pParent);
};
