#pragma once
// CQxFieldDesc: how one column of a coded record is checked before it is
// written (caption for the messages, input type and its two numbers, whether
// the value may be empty), and CQxFieldDescArray, one description per column
// in column order (longs, doubles, texts).

#include "platform/base/Array.h"
#include "platform/base/String.h"

class CQxFieldDesc {
public:
    // Fills caption, input type, the two numbers of the input type and may-be-empty.
    void Set(const CString& caption, const CString& inputType, int limit1 = 0, int limit2 = 0, int mayBeEmpty = 1);

    CString m_strColumn;     // column name
    CString m_strCaption;    // shown in the messages
    CString m_strValue;      // the value as text, written by the check
    CString m_strInputType;  // "CLASSNOSTRING", "MDBSTRING", "NUMBER 1 13" ...
    int m_nMayBeEmpty = 1;   // 1 the value may be empty
    // The numbers passed with the input type: for a code column the maximum
    // number of separators and the maximum code length.
    int m_nLimit1 = 0;
    int m_nLimit2 = 0;
};

class CQxFieldDescArray : public CArray<CQxFieldDesc, const CQxFieldDesc&> {
public:
    using CArray<CQxFieldDesc, const CQxFieldDesc&>::CArray;
};
