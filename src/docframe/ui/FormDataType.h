#pragma once
// CFormDataType: the descriptor base of the grid modules (general ledger,
// cashier book, payroll, inventory). It answers the settings menu from the
// module's menu resource and keeps the pane's view style in the parameter
// database.
//
//  1. GetSettingsMenu gives a new copy of the first popup of the menu resource
//     numbered like the module (309 ledger, 310 cashier book, 313 payroll, 314
//     inventory, each one popup "设置(&S)"), or none without the resource.
//  2. CreatePane makes the module's template list in the module tab bar; the
//     descriptor owns the list object (a new one for each tab bar), the bar's
//     window tree its window.
//  3. SavePaneStyle stores the pane's list style (window style & 3: icon,
//     report, small icon, list) as "%d" in the parameter database's SysCsTab
//     row (1201, module number), replacing the earlier row in one transaction.
//     Without a pane nothing is stored.

#include <memory>

#include "app/QxDataType.h"
#include "docframe/ui/QxTemplateList.h"

class CFormDataType : public CQxDataType {
    DECLARE_DYNCREATE(CFormDataType)
public:
    CFormDataType();
    ~CFormDataType() override;
    BOOL CreatePane(CWnd* pParent) override;
    void SavePaneStyle() override;
    std::unique_ptr<CMenu> GetSettingsMenu() override;

    // Parameter row group of the panes' styles.
    static constexpr LONG kPaneStyleGroup = 1201;

private:
    std::unique_ptr<CQxTemplateList> m_pTemplateList;
};
