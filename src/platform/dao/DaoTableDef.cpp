/*
 * Copies a table's description out of the engine once, so later questions are answered from the
 * copy. Open resolves the name, fills the field list, then has ReadIndexes fill the index list;
 * the lookups copy out one entry or raise kJetItemNotFound. Names come in as GBK, are matched in
 * the engine as UTF-8 and are kept as GBK.
 */
#include "platform/dao/DaoTableDef.h"

#include <sqlite3.h>

#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DbConnection.h"

void CDaoTableDef::Open(LPCTSTR lpszName) {
    Close();
    if (!m_pDatabase) vx::dao::ThrowDaoError(kJetObjectInvalid);
    vx::dao::DbConnection& conn = m_pDatabase->RequireConnection();
    std::string name = vx::GbkToUtf8(lpszName ? lpszName : "");
    const vx::dao::TableInfo* info = conn.DescribeTable(name);
    if (!info) vx::dao::ThrowDaoError(kJetItemNotFound, name);
    m_strName = vx::Utf8ToGbk(info->name).c_str();
    std::string upper = info->name;
    // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters stay intact. The
    // result serves both the system table test and the index prefix.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c -= 32;
    // rfind from position 0 can match only at the start: MSysObjects becomes MSYSOBJECTS and
    // counts as a system object, which makes CanUpdate false.
    m_lAttributes = upper.rfind("MSYS", 0) == 0 ? dbSystemObject : 0;
    m_fields.clear();
    short ordinal = 0;
    for (const vx::dao::ColumnInfo& c : info->columns) {
        CDaoFieldInfo f;
        f.m_strName = vx::Utf8ToGbk(c.name).c_str();
        f.m_nType = static_cast<short>(c.type);
        f.m_nOrdinalPosition = ordinal++;
        switch (c.type) {
        case dbText: f.m_lSize = c.size; break;
        case dbBoolean:
        case dbByte: f.m_lSize = 1; break;
        case dbInteger: f.m_lSize = 2; break;
        case dbLong:
        case dbSingle: f.m_lSize = 4; break;
        default: f.m_lSize = c.type == dbMemo || c.type == dbLongBinary ? 0 : 8; break;
        }
        // A fixed counter column gets 0x1 | 0x20 | 0x10 = 0x31, a plain variable one 0x22.
        f.m_lAttributes = (c.fixed ? dbFixedField : dbVariableField) | dbUpdatableField | (c.counter ? dbAutoIncrField : 0);
        m_fields.push_back(f);
    }
    ReadIndexes(conn.Handle(), info->name, upper);
    m_bOpen = TRUE;
}

void CDaoTableDef::ReadIndexes(sqlite3* db, const std::string& table, const std::string& upperTable) {
    m_indexes.clear();
    // A Jet index is stored as "TABLE/name"; the engine's own (constraint) indexes are not listed.
    const std::string prefix = upperTable + "/";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT l.name,l.\"unique\",(SELECT count(*) FROM pragma_index_info(l.name)) "
                           "FROM pragma_index_list(?1) l ORDER BY l.seq DESC",
                           -1, &st, nullptr) != SQLITE_OK) {
        // Open still succeeds after this, with an empty index list; finalizing a null statement
        // does nothing.
        sqlite3_finalize(st);
        return;
    }
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* stored = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string name = stored ? stored : "";
        // For a table Orders, ORDERS/ByDate passes and is listed as ByDate. The match is
        // case-sensitive, and a name shorter than the prefix fails it.
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        CDaoIndexInfo index;
        index.m_strName = vx::Utf8ToGbk(name.substr(prefix.size())).c_str();
        index.m_bUnique = sqlite3_column_int(st, 1) != 0;
        index.m_nFields = static_cast<short>(sqlite3_column_int(st, 2));
        m_indexes.push_back(index);
    }
    sqlite3_finalize(st);
}

void CDaoTableDef::GetIndexInfo(int nIndex, CDaoIndexInfo& info, DWORD) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_indexes.size()))
        vx::dao::ThrowDaoError(kJetItemNotFound);
    info = m_indexes[nIndex];
}

void CDaoTableDef::GetFieldInfo(int nIndex, CDaoFieldInfo& info, DWORD) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_fields.size()))
        vx::dao::ThrowDaoError(kJetItemNotFound);
    info = m_fields[nIndex];
}

void CDaoTableDef::GetFieldInfo(LPCTSTR lpszName, CDaoFieldInfo& info, DWORD) const {
    // A linear search in column order; leaving the loop means no field has that name.
    for (const CDaoFieldInfo& f : m_fields)
        if (f.m_strName.CompareNoCase(lpszName) == 0) {
            info = f;
            return;
        }
    vx::dao::ThrowDaoError(kJetItemNotFound);
}
