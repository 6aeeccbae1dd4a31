#include "core/db/QxDbset.h"


QX_Dbset::QX_Dbset(int nLong, int nDouble, int nText, CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase) {
    SetColumnCounts(nLong, nDouble, nText, pDatabase);
}

void QX_Dbset::SetColumnCounts(int nLong, int nDouble, int nText, CDaoDatabase* pDatabase) {
    m_nLong = nLong;
    m_nDouble = nDouble;
    m_nText = nText;
    m_Long.SetSize(nLong);
    m_LongName.SetSize(nLong);
    m_Double.SetSize(nDouble);
    m_DoubleName.SetSize(nDouble);
    m_Text.SetSize(nText);
    m_TextName.SetSize(nText);
    for (int i = 0; i < nLong; ++i) m_Long[i] = 0;
    for (int i = 0; i < nDouble; ++i) m_Double[i] = 0.0;
    for (int i = 0; i < nText; ++i) m_Text[i].Empty();
    m_nFields = static_cast<UINT>(nLong + nDouble + nText);
    m_nDefaultType = dbOpenDynaset;
    m_pDatabase = pDatabase;
}

void QX_Dbset::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    for (int i = 0; i < m_nLong; ++i) DFX_Long(pFX, m_LongName[i], m_Long[i], AFX_DAO_ENABLE_FIELD_CACHE);
    for (int i = 0; i < m_nDouble; ++i) DFX_Double(pFX, m_DoubleName[i], m_Double[i], AFX_DAO_ENABLE_FIELD_CACHE);
    for (int i = 0; i < m_nText; ++i)
        DFX_TextTrimRight(pFX, m_TextName[i], m_Text[i], m_nTextPreAlloc, AFX_DAO_ENABLE_FIELD_CACHE);
}
