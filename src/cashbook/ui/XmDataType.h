#pragma once
// CXmDataType: the cashier book's module descriptor.

#include "docframe/ui/FormDataType.h"

class CXmDataType : public CFormDataType {
    DECLARE_DYNCREATE(CXmDataType)
public:
    // Module number 2, menu 310, tab label "单式账"; the main document template; the stored label.
    void Register() override;
    void GetLogOperations(CLongArray& numbers, CStringArray& names) override;
};
