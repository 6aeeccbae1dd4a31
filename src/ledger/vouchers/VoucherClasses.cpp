/*
 * Reads, adds and renames the rows of CerCls and keeps the voucher numbers built on their codes in
 * step. The lookups are plain queries that keep no state between calls. The two writers change the
 * table first and then count inside an open transaction; a return before Commit rolls the change
 * back, so a refusal needs no clean-up of its own. A changed code is also carried into CerDir, P0,
 * PM and the references of each voucher.
 */
#include "ledger/vouchers/VoucherClasses.h"

#include <cstdio>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

// On a miss out.code is set all the same, while out.name keeps whatever the caller had in it, so
// test the result before using the name.
bool GetVoucherClassName(const CString& code, CCodeName& out, CDaoDatabase* pDatabase) {
    out.code = code;
    bool found = false;
    vx::ledger::ForEachRow(pDatabase, "SELECT RTrim(Na) FROM CerCls Where RTrim(CNO)=" + SqlQuote(code), 1, {},
                           [&](const QX_Dbset& rs) {
                               if (found) return;
                               found = true;
                               out.name = rs.m_Text[0];
                           });
    return found;
}

int LoadVoucherClasses(CCodeNameArray& out, CDaoDatabase* pDatabase) {
    return vx::ledger::ForEachRow(pDatabase, "SELECT RTrim(CNo),RTrim(Na) FROM CerCls Order By CNo", 2, {},
                                  [&](const QX_Dbset& rs) { out.Add(CCodeName(rs.m_Text[0], rs.m_Text[1])); });
}

CString ResolveVoucherClass(const CString& code, CDaoDatabase* pDatabase) {
    CCodeName pair;
    if (!code.IsEmpty() && GetVoucherClassName(code, pair, pDatabase)) return code;
    return QueryText(pDatabase, "SELECT RTrim(CNo) FROM CerCls Order By CNo");
}

CString GetClassOfNumber(const CString& number, CDaoDatabase* pDatabase) {
    // The stored code serves as the pattern: 'A012' Like 'A*' finds class A.
    return QueryText(pDatabase,
                     "SELECT RTrim(CNo) FROM CerCls Where " + SqlQuote(number) + " Like Trim(CNo)+'*' Order By CNo");
}

CString CheckVoucherClass(CString& number, CDaoDatabase* pDatabase) {
    CCodeNameArray classes;
    LoadVoucherClasses(classes, pDatabase);
    // Without classes c is 0: the length test passes, the prefix is empty and a typed "12" becomes
    // "0012".
    const int c = classes.GetSize() > 0 ? classes[0].code.GetLength() : 0;
    if (number.GetLength() < c) {
        number.Empty();
        return "未录入有效分类号！";
    }
    const CString prefix = number.Left(c);
    if (classes.GetSize() > 0) {
        bool known = false;
        for (INT_PTR i = 0; i < classes.GetSize() && !known; ++i) known = classes[i].code == prefix;
        if (!known) {
            number.Empty();
            return "未录入有效分类号！";
        }
    }
    int value = 0;
    // A rest that does not start with a number, or is zero or less, counts as 1. With a
    // one-character class A, "A7" gives 7 padded to three digits, "A007", and a bare "A" gives
    // "A001".
    if (std::sscanf(number.Mid(c).GetString(), "%d", &value) != 1 || value <= 0) value = 1;
    CString rest;
    FormatZeroPadded(value, rest, 4 - c, true);
    number = prefix + rest;
    return CString();
}

bool VoucherClassChanged(const CCodeName& shown, CDaoDatabase* pDatabase, EListRowChange& change) {
    CCodeName stored;
    const bool found = GetVoucherClassName(shown.code, stored, pDatabase);
    // Filled in even when the result is false, so the caller may read it only after true.
    change = found ? EListRowChange::kChanged : EListRowChange::kDeleted;
    return !found || stored.name != shown.name;
}

int InsertVoucherClass(const CCodeName& pair, CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute("Insert Into CerCls(CNO,NA) Values(" + SqlQuote(pair.code) + "," + SqlQuote(pair.name) + ")",
                       dbFailOnError);
    // The new row is part of this count, so 1 is normal and 2 means the code was there before.
    if (QueryLong(pDatabase, "Select Count(*) From CerCls Where Trim(CNO)=" + SqlQuote(pair.code)) > 1 ||
        QueryLong(pDatabase, "Select Count(*) From CerDir") >= 1)
        return 0;
    transaction.Commit();
    return 1;
}

// Both refusals return 0, but only the stale one fills *pRefusal; a code taken by another class
// leaves it empty.
int RenameVoucherClass(const CString& oldCode, const CCodeName& pair, CDaoDatabase* pDatabase, const CCodeName* pShown,
                       CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    const int n = oldCode.GetLength();
    CDaoTransaction transaction(pDatabase);
    EListRowChange change;
    if (pShown && VoucherClassChanged(*pShown, pDatabase, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal("类别字“" + pShown->code + "”", change, "保存");
        return 0;
    }
    pDatabase->Execute("Update CerCls Set CNO=" + SqlQuote(pair.code) + ",NA=" + SqlQuote(pair.name) +
                           " Where Trim(CNO)=" + SqlQuote(oldCode),
                       dbFailOnError);
    if (QueryLong(pDatabase, "Select Count(*) From CerCls Where Trim(CNO)=" + SqlQuote(pair.code)) > 1) return 0;
    if (pair.code != oldCode) {
        CString condition;
        condition.Format("Left(Trim(CER),%d)=%s", n, SqlQuote(oldCode).GetString());
        CVoucherHeaderArray renumbered;
        // The headers are read before the updates below, which overwrite the old numbers that
        // UpdateReferences needs.
        CVoucherHeader().LoadList(condition, renumbered, pDatabase);
        CString renumber;
        // Renaming A to B turns "A012" into "B" + Right("A012",3) = "B012"; the length holds only
        // while both codes are equally long.
        renumber.Format(" Set CER=%s+Right(CER,Len(CER)-%d) Where ", SqlQuote(pair.code).GetString(), n);
        for (const char* table : {"CerDir", "P0", "PM"})
            pDatabase->Execute(CString("Update ") + table + renumber + condition, dbFailOnError);
        // Other modules' references follow each voucher to its new number.
        for (INT_PTR i = 0; i < renumbered.GetSize(); ++i) {
            CVoucherHeader moved = renumbered[i];
            moved.CER = pair.code + moved.CER.Mid(n);
            moved.UpdateReferences(renumbered[i].TT, renumbered[i].CER, pDatabase);
        }
    }
    transaction.Commit();
    return 1;
}

CString GetVoucherClassNameTrim(const CString& code, CDaoDatabase* pDatabase) {
    return QueryText(pDatabase, "Select RTrim(NA) From CerCls Where Trim(CNO)=" + SqlQuote(code));
}

// A result of 0 can mean the first pair, no match or an empty list, so check the size before using
// it as an index.
int FindCodeIndex(const CString& code, const CCodeNameArray& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].code == code) return static_cast<int>(i);
    return 0;
}
