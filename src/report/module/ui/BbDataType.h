#pragma once
// CBbDataType: the report module's descriptor. The reports have no settings menu and no log operations of their own.

#include "app/QxDataType.h"

class CBbDataType : public CQxDataType {
    DECLARE_DYNCREATE(CBbDataType)
public:
    // Module number 3, menu 304, tab label "报表"; the main document template; the stored label.
    void Register() override;
    // The report defaults; "#dw" and "#dwa" too when the open year file has a table BmYs.
    void GetDefaultVariables(CFormulaVarTable& table) override;
};
