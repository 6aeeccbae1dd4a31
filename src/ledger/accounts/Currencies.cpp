/*
 * Maintains the currencies in Wbt and their dated rates in Wbr, and works out the rate that
 * applies to an account at a date. The writing functions open a transaction, check, execute and
 * commit as their last step, so a return or exception before the commit gives the change up. Where
 * a caller passes the record its list showed, the stored row is read again inside that transaction
 * and compared first. ReplaceRate builds on InsertRate, whose guarded insert opens a transaction
 * of its own within the outer one.
 */
#include "ledger/accounts/Currencies.h"

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// Invariant 2: the row is kept only when it is the one row with its key.
bool GuardedInsert(CDaoDatabase* pDatabase, const CString& insert, const CString& count) {
    CDaoTransaction transaction(pDatabase);
    // Without dbFailOnError a row refused for a duplicate key raises no error; the affected count
    // below reveals it instead.
    pDatabase->Execute(insert, 0);
    // The count includes the row just added, so 1 means the key is unique and 2 that it existed
    // before.
    if (pDatabase->GetRecordsAffected() != 1 || QueryLong(pDatabase, count) != 1) return false;
    transaction.Commit();
    return true;
}

CString CurrencyInsert(const CString& code, const CString& name, const CString& account) {
    return "Insert Into Wbt(WNO,NA,HO) Values(" + SqlQuote(code) + "," + SqlQuote(name) + "," + SqlQuote(account) +
           ")";
}

CString CurrencyCount(const CString& code) { return "Select Count(*) From Wbt Where WNO=" + SqlQuote(code); }

// Removes the rate of the currency and date, whatever it holds.
void RemoveRate(CDaoDatabase* pDatabase, const CString& code, const CString& date) {
    pDatabase->Execute("Delete From Wbr Where WNO=" + SqlQuote(code) + " And T=" + SqlQuote(date), dbFailOnError);
}

CString CurrencyLabel(const CString& code) { return "外币" + code; }

// Appends the rates of the condition (which may end in an Order By); the number of rows.
int ReadRates(CDaoDatabase* pDatabase, const CString& condition, CRateRecordArray& out) {
    // Rows are added to whatever the array already holds; it is not emptied here.
    return vx::ledger::ForEachRow(pDatabase, "Select Trim(T),MY1,MY2 From Wbr Where " + condition, 1, {"MY1", "MY2"},
                                  [&](const QX_Dbset& rs) {
                                      CRateRecord r;
                                      r.T = rs.m_Text[0];
                                      r.MY1 = rs.m_Double[0];
                                      r.MY2 = rs.m_Double[1];
                                      out.Add(r);
                                  });
}

// The change a list's currency has met since the list read it; false when stored as shown.
bool CurrencyChanged(CDaoDatabase* pDatabase, const CCurrencyRecord& shown, EListRowChange& change) {
    CCurrencyRecord stored;
    // The code is copied from the shown record, so the comparison below turns on name and account
    // alone.
    stored.WNO = shown.WNO;
    if (!GetCurrencyInfo(shown.WNO, stored.NA, stored.HO, pDatabase)) {
        change = EListRowChange::kDeleted;
        return true;
    }
    // Set even when nothing differs, so the caller may read it only after a true result.
    change = EListRowChange::kChanged;
    return stored != shown;
}

// The same for a rate of the currency.
bool RateChanged(CDaoDatabase* pDatabase, const CString& code, const CRateRecord& shown, EListRowChange& change) {
    CRateRecordArray stored;
    ReadRates(pDatabase, "WNO=" + SqlQuote(code) + " And T=" + SqlQuote(shown.T), stored);
    change = stored.GetSize() == 0 ? EListRowChange::kDeleted : EListRowChange::kChanged;
    // The size is tested first because an empty array has no element 0 to compare.
    return stored.GetSize() == 0 || stored[0] != shown;
}

CString RateLabel(const CString& code, const CString& date) { return CurrencyLabel(code) + "的" + date + "汇率"; }

// Whether an account table of that name names the currency.
bool AccountsUse(CDaoDatabase* pDatabase, const char* table, const CString& code) {
    // A year file without this table has no accounts there to name the currency, and querying it
    // would fail.
    if (!TableExists(pDatabase, table)) return false;
    return QueryLong(pDatabase, CString("Select Count(*) From ") + table + " Where FZN=" + SqlQuote(code)) > 0;
}

}  // namespace

bool GetCurrencyInfo(const CString& code, CString& name, CString& account, CDaoDatabase* pDatabase) {
    // Emptied first, so that an unknown code leaves empty texts and not the caller's earlier
    // values.
    name.Empty();
    account.Empty();
    bool found = false;
    vx::ledger::ForEachRow(pDatabase, "Select Trim(NA),Trim(HO) From Wbt Where WNO=" + SqlQuote(code), 2, {},
               [&](const QX_Dbset& rs) {
                   // Should several rows share the code, the first one read supplies the result
                   // and the rest are passed over.
                   if (found) return;
                   found = true;
                   name = rs.m_Text[0];
                   account = rs.m_Text[1];
               });
    return found;
}

// Appends to the array without clearing it, in the order of the code as text, where "10" comes
// before "2".
int LoadCurrencies(CCurrencyRecordArray& out, CDaoDatabase* pDatabase) {
    return vx::ledger::ForEachRow(pDatabase, "Select Trim(WNO),Trim(NA),Trim(HO) From Wbt Order By WNO", 3, {},
                      [&](const QX_Dbset& rs) {
                          CCurrencyRecord r;
                          r.WNO = rs.m_Text[0];
                          r.NA = rs.m_Text[1];
                          r.HO = rs.m_Text[2];
                          out.Add(r);
                      });
}

int GetNextCurrencyCode(CDaoDatabase* pDatabase) {
    // An empty table has no maximum to add to, so numbering starts at 1.
    if (QueryLong(pDatabase, "Select Count(*) From Wbt") == 0) return 1;
    // Val compares the codes as numbers: "9" and "10" give 11, where a text maximum would be "9".
    // Gaps are not filled: 1 and 3 give 4.
    return QueryLong(pDatabase, "Select Max(Val(WNO)) From Wbt") + 1;
}

bool InsertCurrency(const CCurrencyRecord& record, CDaoDatabase* pDatabase) {
    return GuardedInsert(pDatabase, CurrencyInsert(record.WNO, record.NA, record.HO), CurrencyCount(record.WNO));
}

bool UpdateCurrency(const CString& oldCode, const CCurrencyRecord& record, CDaoDatabase* pDatabase,
                    const CCurrencyRecord* pShown, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    // Opened before the stored row is read again, so that comparison and update belong to one
    // transaction.
    CDaoTransaction transaction(pDatabase);
    EListRowChange change;
    if (pShown && CurrencyChanged(pDatabase, *pShown, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal(CurrencyLabel(pShown->WNO), change, "保存");
        return false;
    }
    pDatabase->Execute("Update Wbt Set WNO=" + SqlQuote(record.WNO) + ",NA=" + SqlQuote(record.NA) +
                           ",HO=" + SqlQuote(record.HO) + " Where WNO=" + SqlQuote(oldCode),
                       0);
    // Counted after the update: changing 01 to 02 while 02 exists finds two rows and returns
    // before the cascade. No affected row means that the old code is gone or the engine refused
    // the change.
    if (pDatabase->GetRecordsAffected() < 1 || QueryLong(pDatabase, CurrencyCount(record.WNO)) > 1) return false;
    // Rates and accounts refer to the currency by its code only, so a new name or gain and loss
    // account needs no cascade.
    if (record.WNO != oldCode) {
        const CString set = " Set WNO=" + SqlQuote(record.WNO) + " Where WNO=" + SqlQuote(oldCode);
        pDatabase->Execute("Update Wbr" + set, dbFailOnError);
        const CString fzn = " Set FZN=" + SqlQuote(record.WNO) + " Where FZN=" + SqlQuote(oldCode);
        if (TableExists(pDatabase, "SUBT")) pDatabase->Execute("Update Subt" + fzn, dbFailOnError);
        if (TableExists(pDatabase, "XM")) pDatabase->Execute("Update XM" + fzn, dbFailOnError);
    }
    transaction.Commit();
    return true;
}

bool DeleteCurrency(const CCurrencyRecord& shown, CDaoDatabase* pDatabase, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: the currency as stored now, then the accounts that name it.
    EListRowChange change;
    if (CurrencyChanged(pDatabase, shown, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal(CurrencyLabel(shown.WNO), change);
        return false;
    }
    if (AccountsUse(pDatabase, "SUBT", shown.WNO) || AccountsUse(pDatabase, "XM", shown.WNO)) return false;
    // Either delete raises on failure, before the commit, so the currency and its rates go
    // together or both stay.
    pDatabase->Execute("Delete From Wbt Where WNO=" + SqlQuote(shown.WNO), dbFailOnError);
    pDatabase->Execute("Delete From Wbr Where WNO=" + SqlQuote(shown.WNO), dbFailOnError);
    transaction.Commit();
    return true;
}

// Copies code, name and account but no rates. Nothing happens when the source lacks the code, and
// a target that already has it keeps its own row, since the result of the insert is ignored.
void CopyCurrency(const CString& code, CDaoDatabase* pTarget, CDaoDatabase* pSource) {
    CString name, account;
    if (!GetCurrencyInfo(code, name, account, pSource)) return;
    GuardedInsert(pTarget, CurrencyInsert(code, name, account), CurrencyCount(code));
}

// A result of 0 may mean the first entry, a missing code or an empty list, so check the size and
// the entry's code before relying on it.
int FindCurrencyIndex(const CString& code, const CCurrencyRecordArray& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].WNO == code) return static_cast<int>(i);
    return 0;
}

int LoadRates(const CString& code, CRateRecordArray& out, CDaoDatabase* pDatabase) {
    // An empty code returns 0 without a query and leaves the array as it was.
    if (code.IsEmpty()) return 0;
    return ReadRates(pDatabase, "WNO=" + SqlQuote(code) + " Order By T", out);
}

bool InsertRate(const CString& code, const CRateRecord& rate, CDaoDatabase* pDatabase) {
    CString amounts;
    // This text ends with the closing parenthesis of Values, so it must stay the last part of the
    // statement.
    amounts.Format(",%s,%s)", FixedText(rate.MY1, 2).GetString(), FixedText(rate.MY2, 2).GetString());
    return GuardedInsert(pDatabase,
                         "Insert Into Wbr(WNO,T,MY1,MY2) Values(" + SqlQuote(code) + "," + SqlQuote(rate.T) + amounts,
                         "Select Count(*) From Wbr Where WNO=" + SqlQuote(code) + " And T=" + SqlQuote(rate.T));
}

bool DeleteRate(const CString& code, const CRateRecord& shown, CDaoDatabase* pDatabase, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    CDaoTransaction transaction(pDatabase);
    EListRowChange change;
    // The date finds the row and the amounts are compared with it, so a rate edited meanwhile is
    // refused, not deleted.
    if (RateChanged(pDatabase, code, shown, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal(RateLabel(code, shown.T), change);
        return false;
    }
    RemoveRate(pDatabase, code, shown.T);
    transaction.Commit();
    return true;
}

bool ReplaceRate(const CString& code, const CString& oldDate, const CRateRecord& rate, CDaoDatabase* pDatabase,
                 const CRateRecord* pShown, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    CDaoTransaction transaction(pDatabase);
    EListRowChange change;
    // The check looks up the date in pShown while the removal below uses oldDate; the caller must
    // pass the same date in both.
    if (pShown && RateChanged(pDatabase, code, *pShown, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal(RateLabel(code, pShown->T), change, "保存");
        return false;
    }
    // With an unchanged date the count would find the very rate being replaced, so the test
    // applies only to a new date.
    if (rate.T != oldDate &&
        QueryLong(pDatabase, "Select Count(*) From Wbr Where WNO=" + SqlQuote(code) + " And T=" + SqlQuote(rate.T)) > 0)
        return false;
    // The old rate must go first: with an unchanged date InsertRate would otherwise count two rows
    // and fail.
    RemoveRate(pDatabase, code, oldDate);
    // Returning here skips the commit, so the old rate removed above is restored.
    if (!InsertRate(code, rate, pDatabase)) return false;
    transaction.Commit();
    return true;
}

// As with the currencies, 0 also stands for a date that is not in the list.
int FindRateIndex(const CString& date, const CRateRecordArray& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].T == date) return static_cast<int>(i);
    return 0;
}

double GetRateAtDate(const CString& date, const CString& account, CDaoDatabase* pDatabase, int nMode) {
    if (account.IsEmpty()) return 0;
    CZwSubt subt(nMode);
    subt.KNO() = account;
    // Loading the whole subtree must give exactly one row; more would mean that the account has
    // sub-accounts.
    if (subt.Load(pDatabase, kQxWhereSubtree, true) != 1 || subt.FZ() != "2") return 0;
    const CString code = subt.FZN();
    QX_Dbset rs(1, 0, 1, pDatabase);
    rs.m_TextName[0] = "Expr1000";
    rs.m_LongName[0] = "Expr1001";
    // An aggregate without Group By returns a row even when nothing matches, so the count tells
    // whether a rate exists. Dates compare as text: with rates at 20240101 and 20240301, the date
    // 20240215 picks 20240101.
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rtrim(Max(T)),Count(*) From Wbr Where WNO=" + SqlQuote(code) +
                                          " And T<=" + SqlQuote(date));
    const bool found = !rs.IsEOF() && rs.m_Long[0] > 0;
    const CString latest = found ? rs.m_Text[0] : CString();
    rs.Close();
    if (!found) return 0;
    // The rate is My2 per unit of My1: 100 and 712 give 7.12. The iif keeps a My1 of 0 from
    // causing a division by zero.
    return QueryDouble(pDatabase, "Select iif(My1=0,0,My2/My1) From Wbr Where WNO=" + SqlQuote(code) +
                                      " And T=" + SqlQuote(latest));
}
