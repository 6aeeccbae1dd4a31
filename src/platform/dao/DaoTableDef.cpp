#include "platform/dao/DaoTableDef.h"

#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DbConnection.h"

void CDaoTableDef::Open(LPCTSTR lpszName) {
    Close();
    if (!m_pDatabase) vx::dao::ThrowDaoError(kJetObjectInvalid, "Object invalid or no longer set.");
    vx::dao::DbConnection& conn = m_pDatabase->RequireConnection();
    std::string name = vx::GbkToUtf8(lpszName ? lpszName : "");
    const vx::dao::TableInfo* info = conn.DescribeTable(name);
    if (!info) vx::dao::ThrowDaoError(kJetItemNotFound, "Item not found in this collection. (" + name + ")");
    m_strName = vx::Utf8ToGbk(info->name).c_str();
    std::string upper = info->name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c -= 32;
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
        f.m_lAttributes = (c.fixed ? dbFixedField : dbVariableField) | dbUpdatableField | (c.counter ? dbAutoIncrField : 0);
        m_fields.push_back(f);
    }
    m_bOpen = TRUE;
}

void CDaoTableDef::GetFieldInfo(int nIndex, CDaoFieldInfo& info, DWORD) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_fields.size()))
        vx::dao::ThrowDaoError(kJetItemNotFound, "Item not found in this collection.");
    info = m_fields[nIndex];
}

void CDaoTableDef::GetFieldInfo(LPCTSTR lpszName, CDaoFieldInfo& info, DWORD) const {
    for (const CDaoFieldInfo& f : m_fields)
        if (f.m_strName.CompareNoCase(lpszName) == 0) {
            info = f;
            return;
        }
    vx::dao::ThrowDaoError(kJetItemNotFound, "Item not found in this collection.");
}
