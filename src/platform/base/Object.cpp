/*
 * Supplies the root record of the class chain, with no base and no factory. The kind test and the
 * casts go through the virtual GetRuntimeClass, so they judge an object's actual class, not its
 * pointer's type.
 */
#include "platform/base/Object.h"

#include "platform/base/Exception.h"

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

static const vx::detail::RuntimeClassRegistrar vx_registrar_CObject(&CObject::classCObject);

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

// IMPLEMENT_DYNAMIC and IMPLEMENT_DYNCREATE store 0xFFFF as well, so their classes answer false.
bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

CObject* AfxDynamicDownCast(const CRuntimeClass* cls, CObject* object) {
    return object && object->IsKindOf(cls) ? object : nullptr;
}

const CObject* AfxDynamicDownCast(const CRuntimeClass* cls, const CObject* object) {
    return object && object->IsKindOf(cls) ? object : nullptr;
}

CObject* AfxStaticDownCast(const CRuntimeClass* cls, CObject* object) {
    // Null passes through without a throw.
    if (object && !object->IsKindOf(cls)) AfxThrowInvalidArgException("object is not of the expected class");
    return object;
}
