#include "core/db/QxDbset.h"

#include <cstdint>
#include <cstring>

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
        DFX_Text(pFX, m_TextName[i], m_Text[i], m_nTextPreAlloc, AFX_DAO_ENABLE_FIELD_CACHE);
    for (int i = 0; i < m_nText; ++i) {
        // The common case without walking the text: trailing blanks after one-byte characters only.
        std::string& t = m_Text[i].str();
        size_t n = t.size();
        for (std::uint64_t w; n >= 8; n -= 8) {  // the blanks of a padded column, eight at a time
            std::memcpy(&w, t.data() + n - 8, 8);
            if (w != 0x2020202020202020ULL) break;
        }
        const char* d = t.data();
        while (n > 0 && (d[n - 1] == ' ' || (d[n - 1] >= '\t' && d[n - 1] <= '\r'))) --n;
        // No second look for ASCII: the exchange hands over well-formed GBK, whose trail
        // bytes are all 0x40 or above, so a blank or control byte at the end is never the
        // second half of a character and cutting it is what TrimRight would do.
        t.resize(n);
    }
}
