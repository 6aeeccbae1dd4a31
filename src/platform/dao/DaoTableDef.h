#pragma once
// A table definition: the table's name, attributes and fields with their DAO types.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/dao/DaoTypes.h"

#include <vector>

class CDaoDatabase;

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

    CDaoDatabase* m_pDatabase;

private:
    BOOL m_bOpen = FALSE;
    CString m_strName;
    long m_lAttributes = 0;
    std::vector<CDaoFieldInfo> m_fields;
};
