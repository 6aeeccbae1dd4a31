// Run-time classes of the fixed-type collections.
#include "platform/base/Array.h"
#include "platform/base/List.h"
#include "platform/base/Map.h"
#include "platform/base/StringArray.h"

// Registers the run-time classes of the collections and moves their contents to and from an
// archive. Each Serialize asks the archive for its direction, then writes or reads the element
// count followed by the elements, so the storing and loading branches must keep the same order and
// types. On loading, the count is checked against the bytes left before storage is sized or
// elements are read. Arrays are resized to the count, while lists and maps add to what they
// already hold. The collections of untyped pointers are registered as dynamic only and have no
// Serialize here.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CUIntArray, CObject, 0)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)

// ---- Serialisation: the element count (WriteCount), then the elements -------------

#include "platform/base/Archive.h"

namespace {

// A count read from an archive must fit in what is left of it (each element
// takes at least minBytes), so that a damaged count never sizes a huge array.
DWORD ReadCheckedCount(CArchive& ar, ULONGLONG minBytes) {
    DWORD n = ar.ReadCount();
    // The count is widened to 64 bits before multiplying, so a huge one cannot wrap round to a
    // small product. For example, 1000 DWORDs need 4000 bytes left.
    ar.CheckAvailable(static_cast<ULONGLONG>(n) * minBytes);
    return n;
}

// T sets the width of each element in the archive and the minimum size used in the check, so
// changing it for a class changes that class's stored format.
template <class ARRAY, class T>
void SerializeNumbers(ARRAY& a, CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(a.GetSize()));
        for (INT_PTR i = 0; i < a.GetSize(); ++i) ar << static_cast<T>(a[i]);
    } else {
        DWORD n = ReadCheckedCount(ar, sizeof(T));
        a.SetSize(n);
        for (DWORD i = 0; i < n; ++i) {
            T v{};
            ar >> v;
            a[i] = v;
        }
    }
}

}  // namespace

void CByteArray::Serialize(CArchive& ar) { SerializeNumbers<CByteArray, BYTE>(*this, ar); }
void CWordArray::Serialize(CArchive& ar) { SerializeNumbers<CWordArray, WORD>(*this, ar); }
void CDWordArray::Serialize(CArchive& ar) { SerializeNumbers<CDWordArray, DWORD>(*this, ar); }
void CUIntArray::Serialize(CArchive& ar) { SerializeNumbers<CUIntArray, UINT>(*this, ar); }

void CObArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (CObject* o : *this) ar << o;
    } else {
        DWORD n = ReadCheckedCount(ar, 2);
        // SetSize comes first because ElementAt throws for an index out of range.
        SetSize(n);
        for (DWORD i = 0; i < n; ++i) ar >> ElementAt(i);
    }
}

void CStringArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (const CString& s : *this) ar << s;
    } else {
        DWORD n = ReadCheckedCount(ar, 1);
        SetSize(n);
        for (DWORD i = 0; i < n; ++i) ar >> ElementAt(i);
    }
}

void CStringList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        for (POSITION p = GetHeadPosition(); p;) ar << GetNext(p);
    } else {
        DWORD n = ReadCheckedCount(ar, 1);
        for (DWORD i = 0; i < n; ++i) {
            CString s;
            ar >> s;
            // Appends, so strings already in the list stay in front of the loaded ones.
            AddTail(s);
        }
    }
}

void CObList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        for (POSITION p = GetHeadPosition(); p;) ar << GetNext(p);
    } else {
        DWORD n = ReadCheckedCount(ar, 2);
        for (DWORD i = 0; i < n; ++i) {
            CObject* o = nullptr;
            ar >> o;
            AddTail(o);
        }
    }
}

void CMapStringToString::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        CString k, v;
        for (POSITION p = GetStartPosition(); p;) {
            // Moves p on to the next entry; the loop ends when it becomes null.
            GetNextAssoc(p, k, v);
            ar << k << v;
        }
    } else {
        DWORD n = ReadCheckedCount(ar, 2);
        for (DWORD i = 0; i < n; ++i) {
            CString k, v;
            ar >> k >> v;
            // A key already in the map gets the loaded value instead of a second entry.
            SetAt(k, v);
        }
    }
}

void CMapStringToOb::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        CString k;
        CObject* v = nullptr;
        for (POSITION p = GetStartPosition(); p;) {
            GetNextAssoc(p, k, v);
            ar << k << v;
        }
    } else {
        // At least one byte for the key and two for the object, so 10 entries need 30 bytes left.
        DWORD n = ReadCheckedCount(ar, 3);
        for (DWORD i = 0; i < n; ++i) {
            CString k;
            CObject* v = nullptr;
            ar >> k >> v;
            SetAt(k, v);
        }
    }
}
