#include "core/db/CodeReferencePort.h"

namespace {
ICodeReferenceSource* g_source = nullptr;
}

namespace vx::db {

ICodeReferenceSource* SetCodeReferenceSource(ICodeReferenceSource* source) {
    ICodeReferenceSource* previous = g_source;
    g_source = source;
    return previous;
}

void GetAllCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                          CStringArray& conditions) {
    if (g_source) g_source->GetCodeReferences(kind, tables, columns, conditions);
}

}  // namespace vx::db
