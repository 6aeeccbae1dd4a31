#pragma once
// Run-time class information: a class name, its base class and, for classes
// with dynamic creation, a factory that makes an empty instance.
//
// Every class declared with IMPLEMENT_DYNAMIC, IMPLEMENT_DYNCREATE or
// IMPLEMENT_SERIAL registers its CRuntimeClass at start-up, so that
// FromName finds it. (A class whose object file the linker leaves out of
// the program, because nothing refers to it, is not registered.)

#include "platform/base/Types.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                       // 0xFFFF for classes without serialisation
    CObject* (*m_pfnCreateObject)();      // null for classes without dynamic creation
    const CRuntimeClass* m_pBaseClass;    // null for CObject

    // A new instance; null when the class has no dynamic creation.
    CObject* CreateObject() const;
    // True when this class is base or this class derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that name (exact, case-sensitive); null when none.
    static CRuntimeClass* FromName(const char* className);
    // A new instance of the registered class of that name; null when there is
    // no such class or it has no dynamic creation.
    static CObject* CreateObject(const char* className);

};

namespace vx::detail {
// Adds a class to the name registry (done by the IMPLEMENT_ macros).
struct RuntimeClassRegistrar {
    explicit RuntimeClassRegistrar(CRuntimeClass* cls);
};
}  // namespace vx::detail
