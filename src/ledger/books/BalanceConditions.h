#pragma once
// CBalanceConditions: the checks of the balance and turnover conditions as
// typed: the six date parts, the kind of table and the parent account, in the
// order the conditions dialog reports them.
//
//  1. Each refusal names its message and the field the focus goes to; the
//     first refusal found is the one reported, in this order: start year,
//     month, day (only for the balance and turnover table), end year, month,
//     day, the year of the file, the order of the dates, the account.
//  2. Years run from 1990 to 9999, months from 1 to 12, days from 1 to the
//     days of that month of that year (29 February only in leap years).
//  3. Both dates lie within the business year of the file (the first day of
//     business month 1 to the last day of business month 12), compared as
//     eight-digit texts. A balance table is a balance at one date: its start
//     date is its end date.
//  4. A parent account must exist and have sub-accounts; its code reaches SQL
//     only through SqlQuote. Engine errors propagate.

#include "platform/base/String.h"

class CDaoDatabase;

class CBalanceConditions {
public:
    enum Field { kNoField, kStartYear, kStartMonth, kStartDay, kEndYear, kEndMonth, kEndDay, kAccount };

    // The refusal (empty when the conditions pass) and its field; on success
    // m_strStart and m_strEnd hold the dates.
    CString Check(CDaoDatabase* pDatabase, Field& field);

    int m_bLedger = 1;        // accounts of Subt (1) or XM (0)
    int m_bBalanceTable = 0;  // 1 the balance table, 0 the balance and turnover table
    CString m_strStartYear, m_strStartMonth, m_strStartDay;
    CString m_strEndYear, m_strEndMonth, m_strEndDay;
    CString m_strAccount;
    CString m_strStart, m_strEnd;  // eight digits each, after a passed check
};
