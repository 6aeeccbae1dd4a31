/*
 * Keeps a process-wide map from class name to CRuntimeClass, filled by registrar objects and
 * searched by name to create objects. One mutex guards the map.
 */
#include "platform/base/RuntimeClass.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/Object.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, CRuntimeClass*> byName;
};

Registry& TheRegistry() {
    // Built on first use, so a registrar running during static initialisation finds the map ready.
    static Registry registry;
    return registry;
}

}  // namespace

vx::detail::RuntimeClassRegistrar::RuntimeClassRegistrar(CRuntimeClass* cls) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // A later class with the same name replaces the earlier one.
    r.byName[cls->m_lpszClassName] = cls;
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    if (!base) return false;
    // The walk starts at this, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className) {
    if (!className) return nullptr;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(className);
    return it == r.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* className) {
    const CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

