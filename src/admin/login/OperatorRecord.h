#pragma once
// COperatorRecord: one operator of a year file as the log-in, the operator
// dialogs and the modules carry it: number (OPR.OPNO, three digits; "101" is
// the administrator), name (OPR.NA) and the stored password text (OPR.PSD as
// stored: a salted hash, or a clear text, bare or behind the mark character,
// in a file not yet logged in to by this version). The record never holds a
// typed password. The lookups below are what every module asks of OPR and PWR.
//
//  1. Numbers and codes reach SQL through SqlQuote; OPR lookups compare the
//     stored values right-trimmed, PWR lookups trimmed on both sides.
//  2. A missing operator is an answer (FALSE), not an error; database errors
//     reach the caller as CDaoException.
//  3. The password comparison is CheckOperatorPassword (OperatorPassword.h).

#include "admin/login/OperatorPassword.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CDaoDatabase;

class COperatorRecord {
public:
    COperatorRecord() = default;
    COperatorRecord(const CString& number, const CString& name, const CString& password)
        : m_strNumber(number), m_strName(name), m_strPassword(password) {}
    COperatorRecord(const COperatorRecord&) = default;
    COperatorRecord& operator=(const COperatorRecord&) = default;

    CString m_strNumber;
    CString m_strName;
    CString m_strPassword;
};

using COperatorRecordArray = CArray<COperatorRecord, const COperatorRecord&>;

// Sets the record's number; TRUE with name and stored password filled when the
// operator exists, FALSE otherwise (name and password keep their values).
BOOL LoadOperator(const CString& number, COperatorRecord& record, CDaoDatabase* pDatabase);
// Appends the operators in number order, the administrator "101" only with
// bWithAdministrator; the array's size afterwards.
int LoadOperatorList(COperatorRecordArray& records, CDaoDatabase* pDatabase, BOOL bWithAdministrator);
// 1 when the operator holds the right code, else 0 (the one reader, core/db/OperatorRights.h).
int OperatorHasRight(const CString& number, const CString& code, CDaoDatabase* pDatabase);
// The index of the first record with the number; 0 when there is none.
int FindOperatorIndex(const CString& number, const COperatorRecordArray& records);
