#pragma once
// Single-value queries: the value of the result column "Expr1000" in the first
// row; 0, 0.0 or the empty text without a row. Engine errors reach the caller
// as CDaoException.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;

int QueryLong(CDaoDatabase* pDatabase, LPCTSTR lpszSQL);
double QueryDouble(CDaoDatabase* pDatabase, LPCTSTR lpszSQL);
CString QueryText(CDaoDatabase* pDatabase, LPCTSTR lpszSQL);
