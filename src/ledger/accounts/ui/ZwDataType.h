#pragma once
// CZwDataType: the general ledger's module descriptor.

#include "docframe/ui/FormDataType.h"

class CZwDataType : public CFormDataType {
    DECLARE_DYNCREATE(CZwDataType)
public:
    // Module number 1, menu 309, tab label "复式账"; the main document template; the stored label.
    void Register() override;
    // "#z", "#n", "#y".
    void GetDefaultVariables(CFormulaVarTable& table) override;
    void GetLogOperations(CLongArray& numbers, CStringArray& names) override;
};
