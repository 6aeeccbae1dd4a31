#pragma once
// CGzDataType: the payroll module's descriptor.

#include "docframe/ui/FormDataType.h"

class CGzDataType : public CFormDataType {
    DECLARE_DYNCREATE(CGzDataType)
public:
    // Module number 6, menu 313, tab label "工资"; the main document template; the stored label.
    void Register() override;
    void GetLogOperations(CLongArray& numbers, CStringArray& names) override;
};
