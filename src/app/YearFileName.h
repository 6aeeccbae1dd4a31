#pragma once
// The name of a year data file: a title of exactly four decimal digits and
// the application's data extension (compared without regard to case).

#include "platform/base/String.h"

inline BOOL IsYearFileName(const CString& name, const CString& dataExtension) {
    if (name.GetLength() < 6 || name[4] != '.') return FALSE;
    for (int i = 0; i < 4; ++i)
        if (name[i] < '0' || name[i] > '9') return FALSE;
    return name.Mid(5).CompareNoCase(dataExtension) == 0;
}
