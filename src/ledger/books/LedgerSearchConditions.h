#pragma once
// CLedgerSearchConditions: the conditions of the ledger record search
// (分类账记录搜索) as the user gives them, their checks, the statements
// they make and the text that describes them. The search dialog holds one;
// the search document keeps its nine remembered texts.
//
//  1. The ledger flag chooses the tables: 1 the general ledger (entry lines P0,
//     accounts Subt, voucher numbers CER), any other value the cashier book
//     (PX, XM, DZ).
//  2. Only posted lines (MK '4') of the months m1..m2 are ever found; an
//     account selects itself and its sub-accounts (KNO='x' Or KNO Like 'x-*',
//     never a code that merely begins with x); a summary text is an exact,
//     case-sensitive substring of MRY; two amounts different by more than
//     0.00001 select m1 <= MY <= m2 within 0.000001, one amount (the first,
//     else the second, each counting when above 0.00001 in absolute value)
//     MY within 0.00001.
//  3. Every text reaches SQL through SqlQuote, an account code also through
//     SqlLikeLiteral inside its pattern; months are numbers and amounts
//     "%.2lf" numbers, so no input changes what a statement does.
//  4. Check refuses in this order, each with its message and its field: an
//     unknown account, a first and then a second amount that is no number, a
//     first amount above the second, a first month outside 1..12, a last
//     month outside 1..12 or before the first, and, after the blanks of the
//     summary were removed, a search that finds nothing. The months are read
//     as "%d" reads them (0 when there is none), an empty amount is 0.
//  5. The search statement is the count statement with "Select Count(*)"
//     replaced by its columns (F, MY and the trimmed date, number, account
//     and summary) and ordered by date and number, or by account first.

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

class CLedgerSearchConditions {
public:
    // The fields a refusal names.
    enum Field { kNoField, kSummaryField, kAccountField, kFirstAmountField, kSecondAmountField, kFirstMonthField,
                 kLastMonthField };
    // Directions (remembered text 8).
    static constexpr int kDebit = 1;
    static constexpr int kCredit = 2;
    static constexpr int kBothSides = 3;
    // The remembered texts of the search document, in order.
    enum Text { kSummaryText, kAccountText, kFirstAmountText, kSecondAmountText, kYearText, kFirstMonthText,
                kLastMonthText, kOrderText, kDirectionText, kTextCount };

    explicit CLedgerSearchConditions(int nLedger = 1) : m_nLedger(nLedger) {}

    // Note 1.
    CString EntryTable() const;
    CString AccountTable() const;
    CString NumberColumn() const;

    // The nine remembered texts with their defaults for the year given.
    static void DefaultTexts(CStringArray& texts, int nYear);
    // Takes the conditions from the nine texts (missing ones as their defaults).
    void FromTexts(const CStringArray& texts);
    // Writes back the texts 0 to 3 and 5 to 8; the year text is left as it is.
    void ToTexts(CStringArray& texts) const;

    // Whether at least one of summary, account and the two amounts holds text.
    bool HasCondition() const;
    // Note 4: the empty text when the search finds lines, else the refusal
    // and its field. Removes the blanks of the summary text.
    CString Check(CDaoDatabase* pDatabase, Field& field);
    // "Select Count(*) From <entry table> Where ..." of the conditions (notes 2, 3).
    CString BuildCountSql() const;
    // Note 5.
    CString BuildSearchSql() const;
    // The condition text of the head field "条件"; the account's name from its table.
    CString Describe(CDaoDatabase* pDatabase) const;

    int m_nLedger;
    CString m_strSummary;
    CString m_strAccount;
    CString m_strFirstAmount;
    CString m_strSecondAmount;
    CString m_strYear;
    CString m_strFirstMonth = "01";
    CString m_strLastMonth = "12";
    int m_nDirection = kBothSides;  // kDebit, kCredit, any other both
    int m_bByAccount = 0;           // order: 0 by date, 1 by account

private:
    double FirstAmount() const;
    double SecondAmount() const;
    // Both amounts count and differ (note 2).
    bool IsAmountRange() const;
    // The one amount that counts when there is no range; 0 when none.
    double SingleAmount() const;
};
