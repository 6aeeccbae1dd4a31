/*
 * Holds one row of the multi-column book and the operations the ledger walks use to reset, date
 * and add up rows.
 */
#include "ledger/books/MultiColumnRow.h"

#include "ledger/books/LedgerQueryParts.h"

void CMultiColumnRow::Clear() {
    m_strYear.Empty();
    m_strMonth.Empty();
    m_strDay.Empty();
    m_strCer.Empty();
    m_strSummary.Empty();
    m_dBalance = 0;
    ZeroAmounts();
}

void CMultiColumnRow::SetColumnCount(int n) {
    if (n <= 0) {
        m_Amounts.RemoveAll();
        m_Amounts.FreeExtra();
    } else {
        m_Amounts.SetSize(n);
    }
    // Amounts kept by the resize are zeroed as well, so this cannot widen a filled row.
    Clear();
}

void CMultiColumnRow::ZeroAmounts() {
    for (double& amount : m_Amounts) amount = 0;
}

void CMultiColumnRow::Accumulate(const CMultiColumnRow& other) {
    m_strYear = other.m_strYear;
    m_strMonth = other.m_strMonth;
    m_strDay = other.m_strDay;
    m_strCer = other.m_strCer;
    m_strSummary = other.m_strSummary;
    // Replaced, not added: the balance is already a running figure, and adding would count earlier
    // months twice.
    m_dBalance = other.m_dBalance;
    const INT_PTR n = m_Amounts.GetSize() < other.m_Amounts.GetSize() ? m_Amounts.GetSize() : other.m_Amounts.GetSize();
    for (INT_PTR i = 0; i < n; ++i) m_Amounts[i] += other.m_Amounts[i];
}

void CMultiColumnRow::SetDate(const CString& date) {
    vx::books::SplitDate(date, m_strYear, m_strMonth, m_strDay);
}
