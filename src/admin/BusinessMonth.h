#pragma once
// CBusinessMonth: one row of a year file's business-month calendar (SysCsTab
// group 4): the row number 1..13, its label and its date YYYYMMDD.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBusinessMonth {
public:
    LONG m_nNumber = 0;  // CsN: 1..12 the start of that month, 13 the year end
    CString m_strLabel;  // CsNa, right-trimmed
    CString m_strDate;   // CsVal, right-trimmed
};
