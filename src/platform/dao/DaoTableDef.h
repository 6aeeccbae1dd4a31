#pragma once
// A table definition: the table's name, attributes and fields with their DAO
// types, and the indexes made on it with Create Index (by their given names).

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/DaoTypes.h"

#include <string>
#include <vector>

class CDaoDatabase;
struct sqlite3;

class CDaoTableDef {
public:
    explicit CDaoTableDef(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase) {}
    virtual ~CDaoTableDef() = default;

    // Raises "Item not found in this collection." for a missing table.
    virtual void Open(LPCTSTR lpszName);
    virtual void Close() { m_bOpen = FALSE; }
    BOOL IsOpen() const { return m_bOpen; }

    CString GetName() const { return m_strName; }
    long GetAttributes() const { return m_lAttributes; }
    BOOL CanUpdate() const { return m_lAttributes == 0; }
    short GetFieldCount() const { return static_cast<short>(m_fields.size()); }
    void GetFieldInfo(int nIndex, CDaoFieldInfo& info, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;
    void GetFieldInfo(LPCTSTR lpszName, CDaoFieldInfo& info, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;

    short GetIndexCount() const { return static_cast<short>(m_indexes.size()); }
    void GetIndexInfo(int nIndex, CDaoIndexInfo& info, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;

    CDaoDatabase* m_pDatabase;

private:
    void ReadIndexes(sqlite3* db, const std::string& table, const std::string& upperTable);

    BOOL m_bOpen = FALSE;
    CString m_strName;
    long m_lAttributes = 0;
    std::vector<CDaoFieldInfo> m_fields;
    std::vector<CDaoIndexInfo> m_indexes;
};
