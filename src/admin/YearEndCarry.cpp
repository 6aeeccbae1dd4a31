/*
 * Finds an earlier year file and copies table groups from it into the open one. LoadGroups fills
 * three parallel arrays, and a group is an index into them from then on. Carry checks the operator
 * and relies on groups loaded earlier, while CarryAll loads them itself and asks for no operator;
 * both end in CarryGroups, which holds the damage check and the transaction.
 */
#include "admin/YearEndCarry.h"

#include "admin/AdminHostPort.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/util/TextHelpers.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"

CYearEndCarry::CYearEndCarry(IAdminHost* pHost) : m_pHost(pHost) {}

BOOL CYearEndCarry::FindSourceYearFile(const std::map<CString, CString>& files, int nYear, CString& path,
                                       CString& sourceYear) {
    path.Empty();
    sourceYear.Empty();
    // Walks backwards, so the nearest year wins: for 2024 the keys "2023", "2022" down to "2014"
    // are tried, and gaps are passed over. The open year itself is no candidate.
    for (int back = 1; back <= kSearchYears; ++back) {
        const auto found = files.find(FormatString("%d", nYear - back));
        if (found == files.end()) continue;
        sourceYear = found->first;
        path = found->second;
        return TRUE;
    }
    return FALSE;
}

BOOL CYearEndCarry::FindSourceYearFile(const CString& folder, int nYear, CString& path, CString& sourceYear) {
    std::map<CString, CString> files;
    m_pHost->FindYearFiles(folder, files);
    return FindSourceYearFile(files, nYear, path, sourceYear);
}

BOOL CYearEndCarry::IsGroupEmpty(CDaoDatabase* pDatabase, const CString& tables) {
    int start = 0;
    // Tokenize sets start to -1 once the list is used up, which ends the loop; the last name still
    // arrives with start at 0 or above.
    for (CString name = tables.Tokenize(" ", start); start >= 0; name = tables.Tokenize(" ", start)) {
        // The existence test comes before the count, because counting a table the file lacks would
        // raise an engine error.
        if (name.IsEmpty() || !TableExists(pDatabase, name)) continue;
        if (QueryLong(pDatabase, "Select Count(*) From " + name) > 0) return FALSE;
    }
    return TRUE;
}

void CYearEndCarry::LoadGroups() {
    m_codes.RemoveAll();
    m_names.RemoveAll();
    m_tables.RemoveAll();
    m_pHost->GetTableGroups(m_codes, m_names, m_tables);
    // Every group has a name and a table list, however short the module's lists were.
    m_names.SetSize(m_codes.GetSize());
    m_tables.SetSize(m_codes.GetSize());
}

int CYearEndCarry::GetGroupImage(int nGroup, CDaoDatabase* pDatabase) const {
    // nGroup must be an index from the latest LoadGroups; it is used here without a range test.
    return IsGroupEmpty(pDatabase, m_tables[nGroup]) ? 0 : 1;
}

BOOL CYearEndCarry::Carry(const std::vector<int>& groups, const CString& operatorNo, CDaoDatabase* pSource,
                          CDaoDatabase* pTarget, CCopyStatusSink* pStatus, CString& error) {
    // Only the administrator carries a year forward (invariant 5): checked here, below the dialog.
    if (operatorNo != kAdministrator) {
        error = "只有系统管理员才能进行年度结转！";
        return FALSE;
    }
    return CarryGroups(groups, pSource, pTarget, pStatus, error);
}

BOOL CYearEndCarry::CarryGroups(const std::vector<int>& groups, CDaoDatabase* pSource, CDaoDatabase* pTarget,
                                CCopyStatusSink* pStatus, CString& error) {
    error.Empty();
    // Nothing is carried from or into a damaged file (invariant 6).
    for (CDaoDatabase* file : {pSource, pTarget}) {
        if (!FindDatabaseDamage(file).IsEmpty()) {
            error = DamagedDatabaseMessage(file->GetName(), "结转");
            return FALSE;
        }
    }
    // Holds the name of the group being copied, for the error text. It is emptied before Commit,
    // so a failing commit is reported without blaming the last group.
    CString carrying;
    try {
        CDaoTransaction transaction(pTarget);
        for (int group : groups) {
            // An index outside the loaded list is skipped, and the remaining groups are still
            // carried.
            if (group < 0 || group >= GetGroupCount()) continue;
            carrying = m_names[group];
            m_pHost->CopyTableGroup(m_codes[group], pSource, pTarget, pStatus);
        }
        carrying.Empty();
        transaction.Commit();
    } catch (const CDaoException& e) {
        error = carrying.IsEmpty() ? e.GetDescription() : "“" + carrying + "”：" + e.GetDescription();
        return FALSE;
    }
    return TRUE;
}

BOOL CYearEndCarry::CarryAll(CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink* pStatus,
                             CString& error) {
    LoadGroups();
    std::vector<int> groups;
    for (int i = 0; i < GetGroupCount(); ++i) groups.push_back(i);
    return CarryGroups(groups, pSource, pTarget, pStatus, error);
}
