/*
 * Forwards code lookups to one process-wide source that is held but not owned; with none installed
 * the three arrays stay unchanged.
 */
#include "core/db/CodeReferencePort.h"

#include <utility>

namespace {
ICodeReferenceSource* g_source = nullptr;
}

ICodeReferenceSource* vx::db::SetCodeReferenceSource(ICodeReferenceSource* source) {
    return std::exchange(g_source, source);
}

void vx::db::GetAllCodeReferences(const CString& kind, CStringArray& tables, CStringArray& columns,
                                  CStringArray& conditions) {
    if (g_source) g_source->GetCodeReferences(kind, tables, columns, conditions);
}
