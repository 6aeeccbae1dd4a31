/*
 * Answers how many extra fields the inventory's catalogues and documents have and what they are
 * called, and finds the months that matter for costing. Counts start from the built-in table;
 * GroupRecord lays the stored count over it, and both count readers go through it, so they apply
 * the same cap. The count alone decides how many names come back, however many item rows are
 * stored. The two stores check the right first, then write, and commit as their last step.
 */
#include "inventory/catalogue/ChFormats.h"

#include "core/db/DbQueries.h"
#include "formula/Caculate.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoDatabase.h"

namespace vx::inventory {

namespace {

struct FormatGroup {
    const char* name;
    int code;
    int count;
    int maximum;
};

// GetFormatGroups returns the groups in this order. From 40 on the last digit stands for the same
// document in each run of ten: 41, 51 and 61 all belong to 销货单. A list shorter than
// kFormatGroupCount would still compile and leave entries with a null name at the end.
const FormatGroup kFormatGroups[kFormatGroupCount] = {
    {"仓库附加要素项", 10, 3, 10},       {"存货附加要素项", 11, 3, 10},       {"存货售价种类", 12, 3, 5},
    {"购货单附加项", 40, 0, 10},         {"销货单附加项", 41, 0, 10},         {"内部调拨单附加项", 42, 0, 10},
    {"货物领用单附加项", 43, 0, 10},     {"移库单附加项", 44, 0, 10},         {"损溢单附加项", 45, 0, 10},
    {"购货单附加数值栏", 50, 0, 5},      {"销货单附加数值栏", 51, 0, 5},      {"内部调拨单附加数值栏", 52, 0, 5},
    {"货物领用单附加数值栏", 53, 0, 5},  {"移库单附加数值栏", 54, 0, 5},      {"损溢单附加数值栏", 55, 0, 5},
    {"购货单附加文字栏", 60, 0, 5},      {"销货单附加文字栏", 61, 0, 5},      {"内部调拨单附加文字栏", 62, 0, 5},
    {"货物领用单附加文字栏", 63, 0, 5},  {"移库单附加文字栏", 64, 0, 5},      {"损溢单附加文字栏", 65, 0, 5},
};

CString NumberText(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// The month columns hold text. The queries give '' for no rows, because a bare min or max would
// give Null there.
int MonthQuery(CDaoDatabase* pDatabase, const char* sql) {
    return CCaculate::ReadInt(QueryText(pDatabase, sql).str());
}

}  // namespace

namespace {

// The group's count record: its default, or the stored count up to the group's maximum.
CSysCsTabRecord GroupRecord(const FormatGroup& g, CDaoDatabase* pDatabase) {
    CSysCsTabRecord record;
    record.Set(kFormatCountGroup, g.code, g.name, NumberText(g.count));
    CSysCsTabRecord reader, stored;
    // The default stands without a database or unless exactly one row is stored. Only the value is
    // taken over, the name stays the built-in one. With a maximum of 5, a stored "4" stays and a
    // stored "8" becomes "5".
    if (pDatabase && reader.Select(kFormatCountGroup, g.code, stored, pDatabase) == 1 && stored.CsVal != record.CsVal) {
        record.CsVal = stored.CsVal;
        if (CCaculate::ReadInt(stored.CsVal.str()) > g.maximum) record.CsVal = NumberText(g.maximum);
    }
    return record;
}

}  // namespace

int GetFormatGroups(CLongArray& maxima, CSysCsTabRecordArray& records, CDaoDatabase* pDatabase) {
    maxima.RemoveAll();
    records.RemoveAll();
    for (const FormatGroup& g : kFormatGroups) {
        // Both arrays grow together, so entry i of each describes the same group.
        maxima.Add(g.maximum);
        records.Add(GroupRecord(g, pDatabase));
    }
    return kFormatGroupCount;
}

int GetFormatItemCount(int code, CDaoDatabase* pDatabase) {
    // Only the group asked for is read.
    for (const FormatGroup& g : kFormatGroups) {
        if (g.code != code) continue;
        const int count = CCaculate::ReadInt(GroupRecord(g, pDatabase).CsVal.str());
        // GroupRecord caps only upwards, so a negative stored count is turned into 0 here.
        return count > 0 ? count : 0;
    }
    return 0;
}

int GetFormatItemNames(int code, CStringArray& names, CDaoDatabase* pDatabase) {
    names.RemoveAll();
    const int count = GetFormatItemCount(code, pDatabase);
    if (count == 0) return 0;
    CSysCsTabRecord reader;
    CSysCsTabRecordArray rows;
    reader.SelectList(code, rows, pDatabase);
    // With a count of 3 and two stored rows, the third name is the placeholder; rows beyond the
    // count are ignored.
    for (int j = 0; j < count; ++j) names.Add(j < rows.GetSize() ? rows[j].CsVal : CString("未定义"));
    return count;
}

void ReadRootAccounts(CString accounts[4], CDaoDatabase* pDatabase) {
    // Emptied first, so an account without a row reads as empty. Unlike the item names, accounts
    // are placed by CsN, and a CsN outside 0..3 is skipped.
    for (int i = 0; i < 4; ++i) accounts[i].Empty();
    CSysCsTabRecord reader;
    CSysCsTabRecordArray rows;
    reader.SelectList(kRootAccountGroup, rows, pDatabase);
    for (int i = 0; i < rows.GetSize(); ++i)
        if (rows[i].CsN >= 0 && rows[i].CsN < 4) accounts[rows[i].CsN] = rows[i].CsVal;
}

int GetFirstOpenMonth(CDaoDatabase* pDatabase) {
    // An empty CER marks a document without a voucher, so this is the earliest month that still
    // has one open.
    return MonthQuery(pDatabase, "SELECT iif(Count(*)>0,min(PTT),'') FROM GdDir Where CER='' And YW>='1' And YW<='3'");
}

int GetLastPostedMonth(CDaoDatabase* pDatabase) {
    return MonthQuery(pDatabase, "SELECT iif(Count(*)>0,max(PTT),'') FROM GdDir Where CER<>'' And YW>='1' And YW<='3'");
}

int GetLastLineVoucherMonth(CDaoDatabase* pDatabase) {
    return MonthQuery(pDatabase, "SELECT iif(Count(*)>0,max(TT),'') FROM P3");
}

int GetLastIssueDocumentMonth(CDaoDatabase* pDatabase) {
    return MonthQuery(pDatabase, "SELECT iif(Count(*)>0,max(PTT),'') FROM GdDir Where YW>='1' And YW<='3'");
}

int GetLastCostedMonth(CDaoDatabase* pDatabase) {
    // CsN is the month itself and a number, so the case without rows gives 0 instead of ''.
    return QueryLong(pDatabase, "SELECT iif(Count(*)>0,max(CsN),0) FROM SysCsTab Where Cs=6");
}

bool CheckCostMonth(int month, CString& message, CDaoDatabase* pDatabase) {
    message.Empty();
    // The last costed month itself may be costed again: with 5 as the last, 4 is refused here and
    // 5 goes on to the voucher check.
    if (month < GetLastCostedMonth(pDatabase)) {
        message = "该月之后已有成本单！";
        return false;
    }
    CString sql;
    // PTT is compared as text, so the month needs two digits: '10' sorts after '05' but before
    // '5'.
    sql.Format("Select Count(*) From GdDir Where PTT>='%02d' And Yw>='1' And Yw<='3' And Cer<>''", month);
    if (QueryLong(pDatabase, sql) >= 1) {
        message = "本月或本月以后已生成过结转成本记账凭证！";
        return false;
    }
    return true;
}

CString StoreFormatItemCount(LONG groupCode, const CString& groupName, int n, CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    const CString refusal = RightRefusal(kFormatRight, kFormatRightMessage, pDatabase);
    if (!refusal.IsEmpty()) return refusal;
    CSysCsTabRecord writer(pDatabase), row;
    const CString count = NumberText(n);
    // An unchanged count is not written again. A missing or repeated row also fails the test, and
    // the Delete before the Insert then leaves one row.
    if (writer.Select(kFormatCountGroup, groupCode, row) != 1 || CString(row.CsVal).Trim() != count) {
        writer.Delete(kFormatCountGroup, groupCode);
        row.Set(kFormatCountGroup, groupCode, groupName, count);
        writer.Insert(row);
    }
    CSysCsTabRecordArray items;
    writer.SelectList(groupCode, items);
    const int have = static_cast<int>(items.GetSize());
    // Checked even when the count row was right, because the item rows can differ from it.
    if (have != n) {
        CSysCsTabRecordArray rows;
        for (int i = 0; i < have && i < n; ++i) rows.Add(items[i]);
        // Going from 3 rows to 5 adds CsN 3 and 4, named "参数 3" and "参数 4"; going from 3 to 2
        // skips this loop and loses the last row.
        for (int csN = have; csN < n; ++csN) {
            CSysCsTabRecord added;
            added.Set(groupCode, csN, "", "参数 " + NumberText(csN));
            rows.Add(added);
        }
        // The rows to keep are already in memory, so the whole group can be deleted and written
        // back.
        writer.DeleteAll(groupCode);
        writer.InsertAll(rows);
    }
    transaction.Commit();
    return CString();
}

CString StoreFormatItemName(LONG groupCode, LONG csN, const CString& name, CDaoDatabase* pDatabase) {
    CDaoTransaction transaction(pDatabase);
    const CString refusal = RightRefusal(kFormatRight, kFormatRightMessage, pDatabase);
    if (!refusal.IsEmpty()) return refusal;
    CSysCsTabRecord writer(pDatabase), renamed;
    renamed.Set(groupCode, csN, "", name);
    // Deleting first lets one path serve both a rename and an item that has no row yet.
    writer.Delete(groupCode, csN);
    writer.Insert(renamed);
    transaction.Commit();
    return CString();
}

}  // namespace vx::inventory
