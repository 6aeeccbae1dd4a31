/*
 * Builds and runs the SQL over the account table that the ledger flag picks, with CZwSubt records
 * doing the loading, renaming and pasting. CountAccountSubtree is the common measure:
 * CanEnterAccount and ReadShownAccount both tell a detail account from one with sub-accounts by
 * its count. MoveOrCopyAccount and ModifyAccounts open their own transaction and commit last,
 * while ClearItemGroups opens none and relies on its caller's. For an edit, ReadShownAccount comes
 * first and its result goes to ShownAccountRefusal, which repeats the same reading and compares
 * the two.
 */
#include "ledger/accounts/AccountDirectory.h"

#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxDataArray.h"
#include "ledger/accounts/OpeningBalance.h"
#include "core/util/NumberFormat.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace vx::ledger {

CString AccountTable(int nLedger) { return nLedger ? "Subt" : "XM"; }

int CountAccountSubtree(int nLedger, const CString& code, CDaoDatabase* pDatabase) {
    // An empty code counts as 0 without a query, so CanEnterAccount refuses it as well.
    if (code.IsEmpty()) return 0;
    return QueryLong(pDatabase,
                     "Select Count(*) From " + AccountTable(nLedger) + " Where " + CQxData::CodeSelection("KNO", code));
}

bool AccountExists(int nLedger, const CString& code, CDaoDatabase* pDatabase) {
    return QueryLong(pDatabase, "Select Count(*) From " + AccountTable(nLedger) + " Where KNO=" + SqlQuote(code)) > 0;
}

bool CanEnterAccount(int nLedger, const CString& code, CDaoDatabase* pDatabase) {
    if (code.GetLength() >= 25) return false;
    const int count = CountAccountSubtree(nLedger, code, pDatabase);
    // The count includes the account itself, so 1001 with the one sub-account 1001-1 gives 2 and
    // is entered without its record being loaded.
    if (count > 1) return true;
    if (count != 1) return false;
    CZwSubt account(nLedger);
    account.KNO() = code;
    if (account.Load(pDatabase, kQxWhereRecord, false) < 1) return false;
    // FZ may be empty, but OP must be exactly "0": an empty OP does not pass.
    return (account.FZ() == "0" || account.FZ().IsEmpty()) && account.OP() == "0";
}

CString ProposeAccountCode(int nLedger, const CString& parentCode, int nMaxLength, CDaoDatabase* pDatabase) {
    const CString table = AccountTable(nLedger);
    CString max, count;
    if (parentCode.IsEmpty()) {
        // Val makes the maximum numeric. Compared as text, "9" would rank above "10" and the
        // proposal would stick at 10.
        max = "Select Max(Val(KNO)) From " + table + " Where CLAS=1";
        count = "Select Count(*) From " + table + " Where CLAS=1";
    } else {
        const CString prefix = parentCode + "-";
        CString level;
        level.Format("%d", CQxData::CodeLevel(parentCode) + 1);
        // The Like prefix alone would also match deeper descendants such as 1001-2-7, so CLAS
        // limits the rows to the level right below the parent.
        const CString where = " Where KNO Like " + SqlQuote(SqlLikeLiteral(prefix) + "*") + " And CLAS=" + level;
        CString start;
        // Mid counts from 1. For parent 1001 the prefix "1001-" has 5 characters, so start is 6
        // and 1001-12 yields 12.
        start.Format("%d", prefix.GetLength() + 1);
        max = "Select Max(Val(Mid(KNO," + start + "))) From " + table + where;
        count = "Select Count(*) From " + table + where;
    }
    // Max over no rows is Null, so the rows are counted first and numbering starts at 1 when there
    // are none. The result is the last part of the code alone: 12 leads to "13", not "1001-13".
    const int n = QueryLong(pDatabase, count) > 0 ? QueryLong(pDatabase, max) : 0;
    CString code;
    code.Format("%d", n + 1);
    // With nMaxLength 2 and a highest number of 99, "100" is too long and becomes "99". A length
    // of 0 or less sets no limit.
    if (nMaxLength > 0 && code.GetLength() > nMaxLength) code = CString('9', nMaxLength);
    return code;
}

void ClearItemGroups(const CString& code, CDaoDatabase* pDatabase) {
    pDatabase->Execute("Update Subt Set OP='0',K0='',K1='',K2='',K3='',K4='' Where " +
                           CQxData::CodeSelection("KNO", code) + " And OP<>'0'",
                       dbFailOnError);
}

bool MoveOrCopyAccount(int nLedger, CDaoDatabase* pTarget, CDaoDatabase* pSource, const CString& sourceCode,
                       CString& targetCode, bool bMove) {
    CZwSubt source(nLedger);
    source.KNO() = sourceCode;
    source.Load(pSource, kQxWhereRecord, false);
    // The target begins as a copy of the loaded source, so the code is the one thing set apart
    // before the rename or paste.
    CZwSubt target(source);
    target.KNO() = targetCode;
    CDaoTransaction transaction(pTarget);
    if (bMove) {
        // Returning before Commit gives up the transaction, and targetCode still holds what the
        // caller passed in. A move works within pTarget; pSource serves it for the loading above
        // alone.
        if (!target.Rename(pTarget, source, true)) return false;
    } else {
        if (!target.PasteSubtree(pTarget, pSource, source, true)) return false;
        // Asks the record for its code again, because the paste may have stored the copy under
        // another one than requested.
        if (nLedger) ClearItemGroups(target.KNO(), pTarget);
    }
    transaction.Commit();
    targetCode = target.KNO();
    return true;
}

bool InventoryParametersEqual(CDaoDatabase* pDatabase) {
    const auto parameter = [pDatabase](int n) {
        CString sql;
        sql.Format("Select Count(*) From SysCsTab Where Cs=1 And CsN=%d", n);
        // A missing parameter counts as 1, so two missing ones are equal, and a missing one equals
        // a stored 1.
        if (QueryLong(pDatabase, sql) < 1) return 1;
        sql.Format("Select Trim(CsVal) From SysCsTab Where Cs=1 And CsN=%d", n);
        return TextToInt(QueryText(pDatabase, sql).Trim(), 1);
    };
    return parameter(2) == parameter(6);
}

void ModifyAccounts(int nLedger, const CStringArray& codes, const CZwSubt& mask, const CZwSubt& values,
                    CDaoDatabase* pDatabase) {
    CZwSubt first(nLedger);
    CQxDataArray records;
    first.MakeRecords(codes, records);
    CDaoTransaction transaction(pDatabase);
    // An exception here skips the Commit, so no account keeps a partial batch.
    first.ModifyRecords(pDatabase, mask, values, records);
    transaction.Commit();
}

int ExpandAccountCodes(int nLedger, CStringArray& codes, CDaoDatabase* pDatabase) {
    // Collected apart from codes, which is still being read in the loop and is replaced at the
    // end.
    CStringArray all;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CZwSubt account(nLedger);
        account.KNO() = codes[i];
        CQxDataArray rows;
        account.LoadList(pDatabase, rows, kQxWhereSubtree);
        for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
            const CString code = rows[r].m_Text[0];
            bool seen = false;
            // Overlapping selections meet here: for 1001 and 1001-1 the subtree of the first
            // already brings 1001-1, which is not added again. The order of first appearance is
            // kept.
            for (INT_PTR j = 0; j < all.GetSize() && !seen; ++j) seen = all[j] == code;
            if (!seen) all.Add(code);
        }
    }
    codes.RemoveAll();
    for (INT_PTR i = 0; i < all.GetSize(); ++i) codes.Add(all[i]);
    return static_cast<int>(codes.GetSize());
}

bool ReadShownAccount(int nLedger, const CString& code, bool withBalance, CShownAccount& out,
                      CDaoDatabase* pDatabase) {
    // Resetting first ensures that nothing of an earlier account survives when the code is not
    // found.
    out = CShownAccount(nLedger);
    out.record.KNO() = code;
    out.withBalance = withBalance;
    const bool found = out.record.Load(pDatabase, kQxWhereRecord, false) > 0;
    if (!found) return false;
    out.subAccounts = CountAccountSubtree(nLedger, code, pDatabase) > 1;
    if (withBalance) {
        COpeningBalance balance(nLedger);
        // The balance object also receives the result, so quantity and amount are taken from it
        // after the call. Without withBalance, direction, quantity and amount keep their zeros.
        out.direction = balance.Read(code, out.record.FZ(), balance, pDatabase);
        out.quantity = balance.m_dQuantity;
        out.amount = balance.m_dAmount;
    }
    return true;
}

CString ShownAccountRefusal(int nLedger, const CShownAccount& shown, CDaoDatabase* pDatabase) {
    CZwSubt code(shown.record);
    const CString label = "科目" + code.KNO();
    const CString refusal = shown.record.ShownRecordRefusal(pDatabase, label);
    if (!refusal.IsEmpty()) return refusal;
    CShownAccount now(nLedger);
    // Uses the same withBalance as the first reading. A balance that was not shown is then zero on
    // both sides and cannot cause a refusal.
    ReadShownAccount(nLedger, code.KNO(), shown.withBalance, now, pDatabase);
    const bool same = now.subAccounts == shown.subAccounts && now.direction == shown.direction &&
                      now.quantity == shown.quantity && now.amount == shown.amount;
    return same ? CString() : ListRowRefusal(label, EListRowChange::kChanged, "保存");
}

}  // namespace vx::ledger
