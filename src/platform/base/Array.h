#pragma once
// CArray<TYPE, ARG_TYPE>: a growable array with the members the program uses,
// and the fixed-type arrays built on it (CByteArray, CWordArray, CDWordArray,
// CUIntArray, CPtrArray, CObArray). CStringArray is in StringArray.h.
//
// Indexes are checked: GetAt, SetAt, ElementAt, operator[], RemoveAt and a
// negative InsertAt or SetSize throw CInvalidArgException instead of touching
// memory outside the array. Growing members (SetAtGrow, InsertAt past the end,
// SetSize) fill new elements with TYPE() (0 for numbers and pointers).
// Unlike MFC's, the arrays are copyable (a copy holds copies of the elements;
// pointer arrays copy the pointers).

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Object.h"
#include "platform/base/Types.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& other) : CObject(), m_data(other.m_data) {}
    CArray(CArray&& other) noexcept : CObject(), m_data(std::move(other.m_data)) {}
    CArray& operator=(const CArray& other) { m_data = other.m_data; return *this; }
    CArray& operator=(CArray&& other) noexcept { m_data = std::move(other.m_data); return *this; }
    ~CArray() override = default;

    // Size.
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New elements are TYPE(); nGrowBy is accepted for compatibility and ignored.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
        (void)nGrowBy;
        if (nNewSize < 0) AfxThrowInvalidArgException("CArray::SetSize: negative size");
        m_data.resize(static_cast<size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // Element access.
    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    // Direct access to the elements (null when empty).
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Growing.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
        if (nIndex < 0) AfxThrowInvalidArgException("CArray::SetAtGrow: negative index");
        TYPE value(newElement);  // newElement may refer into the array
        if (nIndex >= GetSize()) m_data.resize(static_cast<size_t>(nIndex) + 1);
        m_data[static_cast<size_t>(nIndex)] = std::move(value);
    }
    INT_PTR Add(ARG_TYPE newElement) {
        m_data.push_back(TYPE(newElement));
        return GetSize() - 1;
    }
    // Appends the elements of src; returns the index of the first appended one.
    INT_PTR Append(const CArray& src) {
        INT_PTR old = GetSize();
        if (&src == this) {
            std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return old;
    }
    void Copy(const CArray& src) {
        if (&src != this) m_data = src.m_data;
    }
    // Inserts nCount copies at nIndex; an index past the end grows the array first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0) AfxThrowInvalidArgException("CArray::InsertAt: negative index or count");
        TYPE value(newElement);
        if (nIndex > GetSize()) m_data.resize(static_cast<size_t>(nIndex));
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), value);
    }
    // Inserts every element of pNewArray at nStartIndex.
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
        if (!pNewArray || nStartIndex < 0) AfxThrowInvalidArgException("CArray::InsertAt: bad array or index");
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex > GetSize()) m_data.resize(static_cast<size_t>(nStartIndex));
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
            AfxThrowInvalidArgException("CArray::RemoveAt: index out of range");
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    // Range-for support.
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

protected:
    size_t Checked(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize()) AfxThrowInvalidArgException("CArray: index out of range");
        return static_cast<size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
};

// The fixed-type arrays. Serialize writes the element count (WriteCount) and
// the elements; CObArray writes its objects with WriteObject.
#define VX_FIXED_ARRAY(name, type, declare)       \
    class name : public CArray<type, type> {      \
    public:                                       \
        using CArray<type, type>::CArray;         \
        declare(name)                             \
    };
#define VX_FIXED_ARRAY_SERIAL(name) \
    DECLARE_SERIAL(name)            \
    void Serialize(CArchive& ar) override;

VX_FIXED_ARRAY(CByteArray, BYTE, VX_FIXED_ARRAY_SERIAL)
VX_FIXED_ARRAY(CWordArray, WORD, VX_FIXED_ARRAY_SERIAL)
VX_FIXED_ARRAY(CDWordArray, DWORD, VX_FIXED_ARRAY_SERIAL)
VX_FIXED_ARRAY(CUIntArray, UINT, VX_FIXED_ARRAY_SERIAL)
VX_FIXED_ARRAY(CObArray, CObject*, VX_FIXED_ARRAY_SERIAL)
VX_FIXED_ARRAY(CPtrArray, void*, DECLARE_DYNAMIC)

#undef VX_FIXED_ARRAY
#undef VX_FIXED_ARRAY_SERIAL
