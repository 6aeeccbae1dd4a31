#pragma once
// CChDataType: the inventory module's descriptor.

#include "docframe/ui/FormDataType.h"

class CChDataType : public CFormDataType {
    DECLARE_DYNCREATE(CChDataType)
public:
    // Module number 7, menu 314, tab label "存货"; the main document template; the stored label.
    void Register() override;
    void GetLogOperations(CLongArray& numbers, CStringArray& names) override;
};
