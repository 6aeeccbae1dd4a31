#include "core/util/DoubleArrayEx.h"

CDoubleArrayEx::CDoubleArrayEx(const CDoubleArrayEx& other) { *this = other; }

CDoubleArrayEx& CDoubleArrayEx::operator=(const CDoubleArrayEx& other) {
    if (&other == this) return *this;
    m_Array.SetSize(other.m_Array.GetSize());
    for (INT_PTR i = 0; i < other.m_Array.GetSize(); ++i) m_Array[i] = other.m_Array[i];
    return *this;
}
