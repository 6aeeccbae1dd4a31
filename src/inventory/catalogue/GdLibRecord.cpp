/*
 * Reads and writes the warehouse rows of table GdLib through SQL text built here, with values
 * quoted by SqlQuote. A change made for a user opens a transaction, asks the right inside it,
 * compares the row with what was shown where one already exists, writes, and commits last, so that
 * an early return leaves nothing written. A new code is checked by writing first and counting
 * afterwards. Pasting reads from the source file, inserts through the same path as a plain insert
 * and, for a cut, hands the rows it read to DeleteWarehouse.
 */
#include "inventory/catalogue/GdLibRecord.h"

#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// Bounds the columns Nt0 to Nt9; the equal number below is a key into SysCsTab and is independent
// of it.
constexpr int kMaxAttributes = 10;
constexpr int kWarehouseGroup = 10;

// ",RTrim(Nt0),...": the attribute columns read.
CString AttributeColumns(int count) {
    // The leading comma lets the list follow a first column, and a count of 0 adds nothing, so the
    // Select stays valid. A count of 2 gives ",RTrim(Nt0),RTrim(Nt1)".
    CString columns;
    for (int i = 0; i < count; ++i) columns.AppendFormat(",RTrim(Nt%d)", i);
    return columns;
}

int CountCode(const CString& code, CDaoDatabase* pDatabase) {
    return QueryLong(pDatabase, "Select Count(*) From GdLib Where KNo=" + SqlQuote(code));
}

// Whether the warehouse right is held, read inside the caller's transaction (invariant 5).
bool HoldsRight(CDaoDatabase* pDatabase, CString* pRefusal) {
    const CString refusal =
        vx::inventory::RightRefusal(vx::inventory::kWarehouseRight, vx::inventory::kWarehouseRightMessage, pDatabase);
    // Success stores an empty text too, so callers can tell a missing right from a later failure
    // by whether the refusal is empty.
    if (pRefusal) *pRefusal = refusal;
    return refusal.IsEmpty();
}

// Reads the name and the first `count` attributes of the warehouse; false when there is none.
bool ReadColumns(const CString& code, int count, CGdLibRecord& record, CDaoDatabase* pDatabase) {
    QX_Dbset rs(0, 0, count + 1, pDatabase);
    // Jet names unnamed expressions Expr1000, Expr1001 and so on in select order, so the name is
    // field 0 and attribute i is field 1 + i.
    for (int i = 0; i <= count; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            "Select RTrim(Na)" + AttributeColumns(count) + " From GdLib Where Kno=" + SqlQuote(code));
    const bool found = !rs.IsEOF();
    if (found) {
        record.KNO = code;
        record.NA = rs.m_Text[0];
        record.NT.RemoveAll();
        for (int i = 0; i < count; ++i) record.NT.Add(rs.m_Text[1 + i]);
    }
    rs.Close();
    return found;
}

// Invariant 7: the refusal while the warehouse is no longer stored as shown, else empty.
CString StaleRefusal(const CGdLibRecord& shown, const char* action, CDaoDatabase* pDatabase) {
    const CString label = "仓库" + shown.KNO;
    CGdLibRecord stored;
    // All ten attributes are read, but just those in the shown record are compared: with three
    // shown, a change in Nt3 to Nt9 does not make the row stale.
    if (!ReadColumns(shown.KNO, kMaxAttributes, stored, pDatabase))
        return ListRowRefusal(label, EListRowChange::kDeleted, action);
    // The size test also keeps the index below within the ten values read.
    bool same = stored.NA == shown.NA && shown.NT.GetSize() <= kMaxAttributes;
    for (int i = 0; same && i < shown.NT.GetSize(); ++i) same = stored.NT[i] == shown.NT[i];
    return same ? CString() : ListRowRefusal(label, EListRowChange::kChanged, action);
}

// Invariant 2, without the right (the caller has asked it, or needs none).
bool InsertRow(const CGdLibRecord& record, CDaoDatabase* pDatabase) {
    CString sql = "Insert Into GdLib(Kno,Na";
    for (int i = 0; i < kMaxAttributes; ++i) sql.AppendFormat(",Nt%d", i);
    sql += ") Values(" + SqlQuote(record.KNO) + "," + SqlQuote(record.NA);
    // Attributes the record lacks are written as empty strings, and values past the tenth are
    // ignored.
    for (int i = 0; i < kMaxAttributes; ++i) sql += "," + SqlQuote(i < record.NT.GetSize() ? record.NT[i] : CString());
    sql += ")";
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(sql, dbFailOnError);
    // The row just inserted is counted as well: 1 means the code was free, 2 that it was taken,
    // and returning before Commit drops the insert.
    if (CountCode(record.KNO, pDatabase) >= 2) return false;
    transaction.Commit();
    return true;
}

}  // namespace

CGdLibRecord& CGdLibRecord::operator=(const CGdLibRecord& other) {
    // Without this test, assigning a record to itself would empty NT before it is copied.
    if (this != &other) {
        KNO = other.KNO;
        NA = other.NA;
        NT.RemoveAll();
        for (int i = 0; i < other.NT.GetSize(); ++i) NT.Add(other.NT[i]);
    }
    return *this;
}

bool CGdLibRecord::operator==(const CGdLibRecord& other) const {
    // Sizes must match, so a record with an extra empty attribute counts as different.
    if (KNO != other.KNO || NA != other.NA || NT.GetSize() != other.NT.GetSize()) return false;
    for (int i = 0; i < NT.GetSize(); ++i)
        if (NT[i] != other.NT[i]) return false;
    return true;
}

namespace vx::inventory {

int GetWarehouseAttributeCount(CDaoDatabase* pDatabase) {
    CSysCsTabRecord reader, row;
    if (reader.Select(kFormatCountGroup, kWarehouseGroup, row, pDatabase) != 1) return 0;
    const int count = GetFormatItemCount(kWarehouseGroup, pDatabase);
    // A count row saying 12 gives 10, as AttributeColumns must not name a column beyond Nt9.
    return count < kMaxAttributes ? count : kMaxAttributes;
}

bool ReadWarehouse(const CString& code, CGdLibRecord& record, CDaoDatabase* pDatabase) {
    // ReadColumns sets KNO to the code read; the caller's own KNO is put back, so a caller that
    // wants the code there sets it itself, as PasteWarehouses does.
    const CString kept = record.KNO;
    if (!ReadColumns(code, GetWarehouseAttributeCount(pDatabase), record, pDatabase)) return false;
    record.KNO = kept;
    return true;
}

int ReadWarehouses(CGdLibArray& warehouses, CDaoDatabase* pDatabase) {
    const int n = GetWarehouseAttributeCount(pDatabase);
    QX_Dbset rs(0, 0, n + 2, pDatabase);
    // Code and name take the first two fields, so attribute i is read from field 2 + i.
    for (int i = 0; i < n + 2; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            "Select RTrim(KNo),RTrim(Na)" + AttributeColumns(n) + " From GdLib Order by Kno");
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CGdLibRecord record;
        record.KNO = rs.m_Text[0];
        record.NA = rs.m_Text[1];
        for (int i = 0; i < n; ++i) record.NT.Add(rs.m_Text[2 + i]);
        warehouses.Add(record);
        ++count;
    }
    rs.Close();
    return count;
}

CString GetDefaultWarehouse(CDaoDatabase* pDatabase) {
    CGdLibArray warehouses;
    const int count = ReadWarehouses(warehouses, pDatabase);
    if (count == 1) return warehouses[0].KNO;
    if (count > 1) return CString();
    CGdLibRecord first;
    first.KNO = "01";
    first.NA = "仓库一";
    first.NT.SetSize(GetWarehouseAttributeCount(pDatabase));
    // Calls InsertRow directly, which asks no right.
    InsertRow(first, pDatabase);
    return first.KNO;
}

bool InsertWarehouse(const CGdLibRecord& record, CDaoDatabase* pDatabase, CString* pRefusal) {
    CDaoTransaction transaction(pDatabase);
    if (!HoldsRight(pDatabase, pRefusal) || !InsertRow(record, pDatabase)) return false;
    transaction.Commit();
    return true;
}

EWarehouseDeletion DeleteWarehouse(const CGdLibRecord& shown, CDaoDatabase* pDatabase, CString* pRefusal) {
    const CString quoted = SqlQuote(shown.KNO);
    CDaoTransaction transaction(pDatabase);
    if (!HoldsRight(pDatabase, pRefusal)) return EWarehouseDeletion::kNoRight;
    const CString stale = StaleRefusal(shown, "删除", pDatabase);
    if (!stale.IsEmpty()) {
        if (pRefusal) *pRefusal = stale;
        return EWarehouseDeletion::kStale;
    }
    // Links with an empty ZNO0 do not hold the warehouse; they are deleted along with it below.
    if (QueryLong(pDatabase, "Select Count(*) From ZWCH Where CNo=" + quoted + " And ZNO0<>''") >= 1)
        return EWarehouseDeletion::kUsed;
    if (QueryLong(pDatabase, "Select Count(*) From P3 Where CNo=" + quoted) >= 1) return EWarehouseDeletion::kUsed;
    pDatabase->Execute("Delete From GdLib Where KNo=" + quoted, dbFailOnError);
    pDatabase->Execute("Delete From ZWCH Where CNO=" + quoted, dbFailOnError);
    transaction.Commit();
    return EWarehouseDeletion::kDeleted;
}

bool UpdateWarehouse(const CGdLibRecord& oldRecord, const CGdLibRecord& newRecord, CDaoDatabase* pDatabase,
                     CString* pRefusal) {
    // Cleared here because the unchanged case returns before HoldsRight would do it.
    if (pRefusal) pRefusal->Empty();
    if (oldRecord == newRecord) return true;
    CString values;
    // Attributes not given keep their stored values, unlike in an insert: with three values Nt0 to
    // Nt2 are set and Nt3 to Nt9 stay.
    for (int i = 0; i < newRecord.NT.GetSize() && i < kMaxAttributes; ++i) {
        values.AppendFormat(",Nt%d=", i);
        values += SqlQuote(newRecord.NT[i]);
    }
    const CString newCode = SqlQuote(newRecord.KNO), oldCode = SqlQuote(oldRecord.KNO);
    CDaoTransaction transaction(pDatabase);
    if (!HoldsRight(pDatabase, pRefusal)) return false;
    const CString stale = StaleRefusal(oldRecord, "保存", pDatabase);
    if (!stale.IsEmpty()) {
        if (pRefusal) *pRefusal = stale;
        return false;
    }
    pDatabase->Execute("Update GdLib Set KNo=" + newCode + ",Na=" + SqlQuote(newRecord.NA) + values +
                           " Where KNo=" + oldCode,
                       dbFailOnError);
    // Counted after the update: renaming "02" to "05" while "05" exists gives 2, and the return
    // comes before any link or stock line is moved to the other warehouse's code.
    if (CountCode(newRecord.KNO, pDatabase) > 1) return false;
    if (newRecord.KNO != oldRecord.KNO) {
        pDatabase->Execute("Update ZWCH Set CNo=" + newCode + " Where CNo=" + oldCode, dbFailOnError);
        pDatabase->Execute("Update P3 Set CNo=" + newCode + " Where CNo=" + oldCode, dbFailOnError);
    }
    transaction.Commit();
    return true;
}

CWarehousePaste PasteWarehouses(const CStringArray& codes, CDaoDatabase* pSource, bool cut, int number,
                                CDaoDatabase* pDatabase) {
    CWarehousePaste result;
    CGdLibArray read, sources;
    // Everything is read before the first insert, so copies pasted into the same file are never
    // read as sources.
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        CGdLibRecord record;
        if (!ReadWarehouse(codes[i], record, pSource)) continue;
        record.KNO = codes[i];
        read.Add(record);
    }
    {
        CDaoTransaction transaction(pDatabase);
        if (!HoldsRight(pDatabase, &result.refusal)) return result;
        for (INT_PTR i = 0; i < read.GetSize(); ++i) {
            CGdLibRecord record = read[i];
            CString code;
            FormatZeroPadded(number, code, 2, true);
            record.KNO = code;
            if (!InsertRow(record, pDatabase)) continue;
            // The number moves on after a successful insert: starting at 5, two pasted warehouses
            // become "05" and "06".
            ++number;
            result.pasted.Add(record.KNO);
            // Keeps the record under its source code, which the deletion of a cut needs to find
            // and compare the row.
            sources.Add(read[i]);
        }
        transaction.Commit();
    }
    // A cut deletes in the source file only what was pasted, as it was read there, each under that
    // file's rules and right.
    for (INT_PTR i = 0; cut && i < sources.GetSize(); ++i) {
        CString refusal;
        const EWarehouseDeletion done = DeleteWarehouse(sources[i], pSource, &refusal);
        if (done == EWarehouseDeletion::kNoRight) {
            result.sourceRefusal = refusal;
            // The remaining deletions need the same right, so the loop ends; a stale or used
            // warehouse is noted and the next one is tried.
            break;
        }
        if (done == EWarehouseDeletion::kStale) result.stale.Add(refusal);
        if (done == EWarehouseDeletion::kUsed) result.kept.Add(sources[i].KNO);
    }
    return result;
}

int GetWarehouseIndex(const CString& code, CDaoDatabase* pDatabase) {
    const int count = QueryLong(pDatabase, "Select Count(*) From GdLib Where KNo<=" + SqlQuote(code));
    // With codes "01", "03" and "07", "03" gives 1; a missing "05" also gives 1, the place of the
    // code before it, and "00" gives -1.
    return count < 1 ? -1 : count - 1;
}

}  // namespace vx::inventory
