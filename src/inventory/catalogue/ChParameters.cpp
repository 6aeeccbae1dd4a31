/*
 * Fills the module's parameter array from fixed defaults, then overlays the year file's stored
 * group 1 rows by index.
 */
#include "inventory/catalogue/ChParameters.h"

#include "core/db/SysCsTabRecord.h"
#include "formula/Caculate.h"

namespace {
constexpr int kDefaults[CChParameters::kCount] = {0, 1, 1, 1, 0, 0, 1, 1, 0, 0, -1, 0, 0, 3, 4};
constexpr LONG kParameterGroup = 1;
}  // namespace

void CChParameters::SetDefaultParameters() {
    for (int i = 0; i < kCount; ++i) m_values[i] = kDefaults[i];
}

void CChParameters::LoadParameters(CDaoDatabase* pDatabase) {
    // Resetting first keeps values of an earlier load from surviving where this file has no row.
    SetDefaultParameters();
    CSysCsTabRecord reader;
    CSysCsTabRecordArray rows;
    reader.SelectList(kParameterGroup, rows, pDatabase);
    for (int i = 0; i < rows.GetSize(); ++i) {
        const CSysCsTabRecord& row = rows[i];
        if (row.CsN >= 0 && row.CsN < kCount) m_values[row.CsN] = CCaculate::ReadInt(row.CsVal.str());
    }
}
