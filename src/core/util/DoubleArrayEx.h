#pragma once
// CDoubleArrayEx: one growable array of doubles, copied by value. An
// assignment gives the target the source's size and values, reusing the
// target's storage when it is large enough.

#include "platform/base/Array.h"

class CDoubleArrayEx {
public:
    CDoubleArrayEx() = default;
    CDoubleArrayEx(const CDoubleArrayEx& other);
    CDoubleArrayEx& operator=(const CDoubleArrayEx& other);
    ~CDoubleArrayEx() = default;

    INT_PTR GetSize() const { return m_Array.GetSize(); }
    INT_PTR GetUpperBound() const { return m_Array.GetUpperBound(); }
    bool IsEmpty() const { return m_Array.IsEmpty(); }
    void SetSize(INT_PTR nNewSize) { m_Array.SetSize(nNewSize); }
    void RemoveAll() { m_Array.RemoveAll(); }
    double GetAt(INT_PTR nIndex) const { return m_Array.GetAt(nIndex); }
    void SetAt(INT_PTR nIndex, double value) { m_Array.SetAt(nIndex, value); }
    double& ElementAt(INT_PTR nIndex) { return m_Array.ElementAt(nIndex); }
    double operator[](INT_PTR nIndex) const { return m_Array.GetAt(nIndex); }
    double& operator[](INT_PTR nIndex) { return m_Array.ElementAt(nIndex); }
    INT_PTR Add(double value) { return m_Array.Add(value); }
    void SetAtGrow(INT_PTR nIndex, double value) { m_Array.SetAtGrow(nIndex, value); }
    void InsertAt(INT_PTR nIndex, double value, INT_PTR nCount = 1) { m_Array.InsertAt(nIndex, value, nCount); }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) { m_Array.RemoveAt(nIndex, nCount); }

    // The values themselves.
    CArray<double, double> m_Array;
};
