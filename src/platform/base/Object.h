#pragma once
// CObject: the root of the classes with run-time class information, dynamic
// creation and serialisation, with the declaration macros that go with them.
//
//   class CFoo : public CObject { DECLARE_DYNCREATE(CFoo) ... };   // in the header
//   IMPLEMENT_DYNCREATE(CFoo, CObject)                            // in the .cpp
//
// RUNTIME_CLASS(CFoo) gives its CRuntimeClass*; p->IsKindOf(RUNTIME_CLASS(CFoo))
// tests the class of an object; DYNAMIC_DOWNCAST(CFoo, p) gives p as a CFoo*
// or null.

#include "platform/base/RuntimeClass.h"

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Writes or reads the object through the archive; CObject's own does nothing.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                              \
public:                                                          \
    static CRuntimeClass class##class_name;                      \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define VX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, factory)                              \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), schema, \
                                                   factory, RUNTIME_CLASS(base_class_name)};                 \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                  \
    static const vx::detail::RuntimeClassRegistrar vx_registrar_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    VX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                   \
    CObject* class_name::CreateObject() { return new class_name; }         \
    VX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)             \
    CObject* class_name::CreateObject() { return new class_name; }         \
    VX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)

// p as a class_name*, or null when p is null or not of that class.
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
// p as a class_name*; throws CInvalidArgException when p is not null and not of that class.
#define STATIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))

CObject* AfxDynamicDownCast(const CRuntimeClass* cls, CObject* object);
const CObject* AfxDynamicDownCast(const CRuntimeClass* cls, const CObject* object);
CObject* AfxStaticDownCast(const CRuntimeClass* cls, CObject* object);
