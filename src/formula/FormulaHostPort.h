#pragma once
// What the accounting evaluator needs of the application, which stands above
// the formula layer: the module functions, the open year file and the
// logged-in operator. The application fills the port while it exists; the
// caller keeps the host alive while it is installed. Without a host no module
// knows a function (-7), no year file is open and the operator is unknown.

#include "platform/base/String.h"

class CCaculate;
class CDaoDatabase;

class IFormulaHost {
public:
    virtual ~IFormulaHost() = default;
    // Offers a function to every module in list order: 0 when none knows the
    // name, 1 when a module computed the value, any other value when a module
    // knew the name but failed (it has set the evaluator's error code).
    virtual int CallFunction(CCaculate* pCalc, const CString& name, const CString& args, CString& result,
                             int& type) = 0;
    // The database of the open year file; null or closed when none is open.
    virtual CDaoDatabase* GetYearDatabase() = 0;
    // The full path of the open year file; empty when none is open.
    virtual CString GetYearFilePath() = 0;
    // The logged-in operator's number and name; empty before a log-in.
    virtual CString GetOperatorNumber() = 0;
    virtual CString GetOperatorName() = 0;
};

namespace vx::formula {
// The installed host, or null.
void SetFormulaHost(IFormulaHost* host);
IFormulaHost* GetFormulaHost();
}  // namespace vx::formula
