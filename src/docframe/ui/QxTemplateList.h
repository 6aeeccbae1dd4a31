#pragma once
// CQxTemplateList: a grid module's pane in the module tab bar, the list of the
// module's document templates. The list shows in one of the four list styles
// (icon, report, small icon, list: the window style & 3), which the module
// keeps in the parameter database. Its entries are filled by the module.

#include "platform/win/ListCtrl.h"

class CQxTemplateList : public CListCtrl {
    DECLARE_DYNAMIC(CQxTemplateList)
public:
    // Control id of a module's list in its parent: the base plus the module number.
    static constexpr UINT kIdBase = 1400;

    // Makes the list as a child of the parent for the module, in icon style.
    BOOL Create(CWnd* pParent, int nModule);
    int GetModule() const { return m_nModule; }

private:
    int m_nModule = -1;
};
