#pragma once
// COperatorRecord: one operator of a year file as the log-in and the operator
// dialogs carry it: number (OPR.OPNO), name (OPR.NA) and the stored password
// text (OPR.PSD as stored: a salted hash, or a clear text in a file not yet
// logged in to by this version). The record never holds a typed password.

#include "platform/base/Array.h"
#include "platform/base/String.h"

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
