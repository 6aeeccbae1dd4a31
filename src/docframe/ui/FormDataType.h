#pragma once
// CFormDataType: the descriptor base of the grid modules (general ledger,
// cashier book, payroll, inventory). It answers the settings menu from the
// module's menu resource and keeps the pane's view style in the parameter
// database.
//
//  1. GetSettingsMenu gives a new copy of the first popup of the menu resource
//     numbered like the module (309 ledger, 310 cashier book, 313 payroll, 314
//     inventory, each one popup "设置(&S)"), or none without the resource.
//  2. SavePaneStyle stores the pane's list style (window style & 3: icon,
//     report, small icon, list) as "%d" in the parameter database's SysCsTab
//     row (1201, module number), replacing the earlier row in one transaction.
//     Without a pane nothing is stored.

#include <memory>

#include "app/QxDataType.h"

class CFormDataType : public CQxDataType {
    DECLARE_DYNCREATE(CFormDataType)
public:
    void SavePaneStyle() override;
    std::unique_ptr<CMenu> GetSettingsMenu() override;

    // Parameter row group of the panes' styles.
    static constexpr LONG kPaneStyleGroup = 1201;
};
