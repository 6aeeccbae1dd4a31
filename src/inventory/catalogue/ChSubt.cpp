/*
 * Maps a goods catalogue record onto the coded-record base and carries a changed code into the
 * stock ledger P3 and the account links ZWCH. The functions that write, remove, paste or relink
 * open a transaction, ask the catalogue right where it is needed, check, write and commit last, so
 * a refusal returns before the commit. The in-use mark in Subt follows from the ZWCH rows:
 * UpdateAccountInUse runs either before links are deleted, with their code excluded, or after the
 * rows are final.
 */
#include "inventory/catalogue/ChSubt.h"

#include <cmath>

#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

// Accessors such as KNO() index the arrays directly, so the arrays need their sizes before first
// use.
CChSubt::CChSubt() { AllocateValues(); }

CChSubt::CChSubt(const CChSubt& other) : CQxData(other) {}

CChSubt& CChSubt::operator=(const CChSubt& other) {
    CQxData::operator=(other);
    return *this;
}

CChSubt::~CChSubt() = default;

// The names run longs first, then texts: names[0] belongs to m_Long[0], names[1] to m_Text[0] and
// NT0 at names[4] to m_Text[3]. The 14 names must match the 1 + 0 + 13 values of AllocateValues.
void CChSubt::GetLayout(CString& table, CStringArray& names) {
    table = "CH";
    const char* fixed[] = {"|CLAS", "#-#KNO", "?NA", "ISGOODS"};
    names.SetSize(14);
    for (int i = 0; i < 4; ++i) names[i] = fixed[i];
    for (int i = 0; i < 10; ++i) names[4 + i].Format("NT%d", i);
}

void CChSubt::AllocateValues() {
    m_Long.SetSize(1);
    m_Double.SetSize(0);
    m_Text.SetSize(13);
}

void CChSubt::GetReferenceConditions(CStringArray& conditions) {
    conditions.Add("P3 Where " + CodeSelection("KNO", KNO()));
}

void CChSubt::UpdateReferences(CDaoDatabase* pDatabase, const CQxData& old) {
    const CString newCode = KNO();
    const CString oldCode = old.m_Text[0];
    CString set;
    // Only the leading part of a code is replaced: from "01" to "05", Mid(KNO,3) keeps the "-02"
    // of "01-02" and gives "05-02".
    set.Format(" Set KNO=%s+Mid(KNO,%d) Where ", SqlQuote(newCode).GetString(), oldCode.GetLength() + 1);
    set += CodeSelection("KNO", oldCode);
    pDatabase->Execute("Update P3" + set, dbFailOnError);
    const int newLevels = CodeLevel(newCode), oldLevels = CodeLevel(oldCode);
    if (newLevels > 1) {
        const int dash = newCode.Find('-');
        // A new code whose first part is still the old code, as "01" to "01-02", keeps the links;
        // "01" to "05-01" drops them.
        if (oldLevels == 1 && newCode.Left(dash) != oldCode) {
            CZwChArray links;
            vx::inventory::ReadZwChRows("Where KNO=" + SqlQuote(oldCode), links, pDatabase);
            // The marks are settled while the links can still be read; oldCode is excluded from
            // the count because its rows in every warehouse are about to go.
            for (INT_PTR i = 0; i < links.GetSize(); ++i)
                vx::inventory::UpdateAccountInUse(CString(), CString(), oldCode, links[i].ZNO[0], pDatabase);
            vx::inventory::DeleteZwChRows(CString(), oldCode, pDatabase);
        }
    } else if (oldLevels == 1) {
        pDatabase->Execute("Update ZWCH" + set, dbFailOnError);
    }
}

void CChSubt::GetFieldDescriptions(CQxFieldDescArray& descs) {
    if (descs.GetSize() < 3) descs.SetSize(14);
    descs[1].Set("代码", "CLASSNOSTRING", 7, 14);
    descs[2].Set("名称", "MDBSTRING", 50);
}

CString CChSubt::GetOrderBy(const CQxDataLayout& layout, int mode) {
    CString order = CQxData::GetOrderBy(layout, mode);
    // Nine is the length of "Order By ", so ISGOODS becomes the first sort key, and '0' sorts
    // before '1'.
    if (mode == kQxWhereChildren && order.GetLength() >= 9) order = order.Left(9) + "ISGOODS," + order.Mid(9);
    return order;
}

IMPLEMENT_DYNCREATE(CChSubt, CQxData)

namespace vx::inventory {

bool IsGoodsUsed(const CString& warehouse, const CString& code, CDaoDatabase* pDatabase) {
    // The "-" before the wildcard keeps "01" from matching "012", while "01-02" matches.
    CString sql = "Select Count(*) From P3 Where (KNO=" + SqlQuote(code) + " Or KNO Like " +
                  SqlQuote(SqlLikeLiteral(code) + "-*");
    // And binds tighter than Or, so the warehouse narrows only the codes below; rows of the code
    // itself count in any warehouse.
    if (!warehouse.IsEmpty()) sql += " And CNO=" + SqlQuote(warehouse);
    return QueryLong(pDatabase, sql + ")") > 0;
}

bool IsAccountUsedByAssets(const CString& account, CDaoDatabase* pDatabase) {
    if (account.IsEmpty()) return false;
    const CString a = SqlQuote(account);
    return QueryLong(pDatabase, "Select Count(*) From AST Where KNO=" + a + " Or MO=" + a + " Or ZO=" + a) > 0;
}

bool IsAccountUsedByVouchers(const CString& account, CDaoDatabase* pDatabase) {
    if (account.IsEmpty()) return false;
    return QueryLong(pDatabase, "Select Count(*) From P0 Where KNO=" + SqlQuote(account) + " And Cer<>''") > 0;
}

void UpdateAccountInUse(const CString& newAccount, const CString& warehouse, const CString& code,
                        const CString& oldAccount, CDaoDatabase* pDatabase) {
    if (oldAccount == newAccount) return;
    CString exclusion;
    const CString otherWarehouse = "CNO<>" + SqlQuote(warehouse), otherCode = "KNO<>" + SqlQuote(code);
    // With warehouse "1" and code "05" only the link matching both is left out: the same code in
    // warehouse "2" passes CNO<>'1' and still holds the account.
    if (!warehouse.IsEmpty() && !code.IsEmpty())
        exclusion = " And (" + otherWarehouse + " Or " + otherCode + ")";
    else if (!warehouse.IsEmpty())
        exclusion = " And " + otherWarehouse;
    else if (!code.IsEmpty())
        exclusion = " And " + otherCode;
    // Clearing depends on the count because several links may share one stock account; setting the
    // mark below needs no count, as the caller's link is itself the use.
    if (!oldAccount.IsEmpty())
        pDatabase->Execute("Update Subt Set OP='0' Where KNO=" + SqlQuote(oldAccount) +
                               " And \t\t\t0=(Select Count(*) From ZWCH Where ZNO0=" + SqlQuote(oldAccount) + exclusion +
                               ")",
                           dbFailOnError);
    if (!newAccount.IsEmpty())
        pDatabase->Execute("Update Subt Set OP='1' Where KNO=" + SqlQuote(newAccount), dbFailOnError);
}

namespace {

CString CatalogueRightRefusal(CDaoDatabase* pDatabase) {
    return RightRefusal(kCatalogueRight, kCatalogueRightMessage, pDatabase);
}

// Compares the texts only, CLAS left out, and ignores trailing blanks so that padding does not
// pass for a change.
bool SameValues(const CChSubt& a, const CChSubt& b) {
    if (a.m_Text.GetSize() != b.m_Text.GetSize()) return false;
    for (INT_PTR i = 0; i < a.m_Text.GetSize(); ++i)
        if (CString(a.m_Text[i]).TrimRight() != CString(b.m_Text[i]).TrimRight()) return false;
    return true;
}

}  // namespace

bool WriteCatalogueEntry(CChSubt& entry, const CChSubt& reference, bool isNew, CDaoDatabase* pDatabase,
                         CString& refusal, const CChSubt* pShown) {
    CDaoTransaction transaction(pDatabase);
    // isNew is part of the condition, so a new entry asks the right even when it equals the
    // reference.
    refusal = isNew || !SameValues(entry, reference) ? CatalogueRightRefusal(pDatabase) : CString();
    if (!refusal.IsEmpty()) return false;
    // Under the write lock: the entry as the editor read it, or nothing is written (invariant 7).
    if (pShown) {
        CChSubt code(*pShown);
        refusal = pShown->ShownRecordRefusal(pDatabase, "存货" + code.KNO());
        if (!refusal.IsEmpty()) return false;
    }
    // Insert and Rename show their own refusals once the outermost transaction has ended.
    if (!(isNew ? entry.Insert(pDatabase, true) : entry.Rename(pDatabase, reference, true))) return false;
    transaction.Commit();
    return true;
}

bool RemoveCatalogueEntry(const CString& code, CDaoDatabase* pDatabase, CString& refusal) {
    refusal.Empty();
    if (code.IsEmpty()) return false;
    CDaoTransaction transaction(pDatabase);
    refusal = CatalogueRightRefusal(pDatabase);
    if (!refusal.IsEmpty()) return false;
    // This runs before anything is written; the empty warehouse adds no filter, so stock rows in
    // every warehouse block the removal.
    if (HasLedgerModule() && IsGoodsUsed(CString(), code, pDatabase)) {
        refusal = "该组存货会计科目已有余额或发生额，不能修改！";
        return false;
    }
    CChSubt entry;
    entry.KNO() = code;
    if (entry.Load(pDatabase, kQxWhereRecord, false) == 0 || !entry.Remove(pDatabase, true)) return false;
    if (CQxData::CodeLevel(code) == 1) {
        CZwChArray links;
        ReadZwChRows("Where KNO=" + SqlQuote(code), links, pDatabase);
        for (INT_PTR i = 0; i < links.GetSize(); ++i)
            UpdateAccountInUse(CString(), CString(), code, links[i].ZNO[0], pDatabase);
        DeleteZwChRows(CString(), code, pDatabase);
    }
    transaction.Commit();
    return true;
}

bool PasteCatalogueEntry(CDaoDatabase* pSource, const CString& oldCode, CString& newCode, bool cut,
                         CDaoDatabase* pDatabase, CString& refusal) {
    refusal.Empty();
    CDaoTransaction transaction(pDatabase);
    refusal = CatalogueRightRefusal(pDatabase);
    if (!refusal.IsEmpty()) return false;
    CChSubt source;
    source.KNO() = oldCode;
    if (oldCode.IsEmpty() || source.Load(pSource, kQxWhereRecord, false) == 0) {
        refusal = "源对象“" + oldCode + "”已不存在，不能粘贴！";
        return false;
    }
    CChSubt copy = source;
    copy.KNO() = newCode;
    if (!(cut ? copy.Rename(pDatabase, source, true) : copy.PasteSubtree(pDatabase, pSource, source, true)))
        return false;
    transaction.Commit();
    // Set only after the commit, so a refused paste leaves the caller's code as it was.
    newCode = copy.KNO();
    return true;
}

bool ReplaceGroupLink(const CString& warehouse, const CString& previousCode, const CZwChRecord& link,
                      const CString& oldStockAccount, CDaoDatabase* pDatabase, CString& refusal,
                      const CZwChRecord* pShown) {
    // A rate outside 0..100 % (NaN and infinities included) never reaches the statement.
    if (!std::isfinite(link.TaxRate) || link.TaxRate < -1e-6 || link.TaxRate > 100.001) {
        refusal = "税率不合理！";
        return false;
    }
    CDaoTransaction transaction(pDatabase);
    refusal = CatalogueRightRefusal(pDatabase);
    if (!refusal.IsEmpty()) return false;
    // Under the write lock: the link as the editor read it (none: no warehouse), or nothing is written.
    if (pShown) {
        CZwChRecord stored;
        const bool found = stored.Read(warehouse, previousCode, pDatabase);
        if (found != !pShown->CNO.IsEmpty() || (found && !(stored == *pShown))) {
            refusal = ListRowRefusal("存货" + previousCode, EListRowChange::kChanged, "保存");
            return false;
        }
    }
    if (!previousCode.IsEmpty()) DeleteZwChRows(warehouse, previousCode, pDatabase);
    // A changed code has carried the old link along already.
    DeleteZwChRows(warehouse, link.KNO, pDatabase);
    bool anyAccount = false;
    for (const CString& code : link.ZNO) anyAccount = anyAccount || !code.IsEmpty();
    // A link with no account and a rate within 1e-9 of zero is not stored; the deletes above are
    // then the whole change.
    if ((anyAccount || std::fabs(link.TaxRate) > 1e-9) && !link.Insert(pDatabase)) {
        refusal = "该类组在本仓库已有会计科目设置，不能修改！";
        return false;
    }
    // Runs after the deletes and the insert with no exclusion, so the count sees the final rows:
    // if another warehouse's link still uses oldStockAccount, that account keeps its mark.
    UpdateAccountInUse(link.ZNO[0], CString(), CString(), oldStockAccount, pDatabase);
    transaction.Commit();
    return true;
}

void CopyCatalogue(CDaoDatabase* pSource, CDaoDatabase* pTarget, CCopyStatusSink*) {
    CChSubt all;
    CQxDataArray records;
    all.LoadList(pSource, records, kQxWhereSubtree);
    CDaoTransaction transaction(pTarget);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        CChSubt record;
        record.Assign(records[i]);
        // The result is not tested, so a code the target already has is passed over and the loop
        // goes on.
        record.Insert(pTarget, false);
    }
    transaction.Commit();
}

}  // namespace vx::inventory
