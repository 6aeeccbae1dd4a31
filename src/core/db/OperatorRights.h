#pragma once
// The rights of an operator as a year file keeps them: table PWR, one row per
// operator number (OPNO) and granted four-character right code (PWR). This is
// the one reader of PWR for a right test: the application's session reads the
// logged-in operator's codes once at log-in for the windows' enabling rules,
// and the stores read them afresh inside their write transaction before they
// write, so that a right is checked below the windows too.
//
//  1. Numbers and codes are compared trimmed; the codes come joined, each
//     followed by one blank, so a four-character code matches only a whole
//     granted code.
//  2. An operator without rows holds no right; there is no exception for any
//     operator number.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;

// The operator's granted codes, each followed by one blank ("0114 0116 "); empty without rights.
CString ReadOperatorRights(const CString& number, CDaoDatabase* pDatabase);
// Whether a text of ReadOperatorRights holds the code (note 1).
BOOL RightsInclude(const CString& rights, const CString& code);
// Whether the operator holds the right in the year file, read now.
BOOL OperatorHoldsRight(const CString& number, const CString& code, CDaoDatabase* pDatabase);
