/*
 * Reads, saves, copies and archives pay values, turning GzVal rows into records and back.
 * LoadMonth is the basic reader: the department loader, the sheet loader and the month copy are
 * built on it, and because it appends, callers must pass an empty array when they want only its
 * rows. SaveSheet takes the rows a page loaded as its baseline, reads them again inside its
 * transaction, and deletes and reinserts only if nothing has changed. Saving and copying both
 * write through InsertValues, which relies on the caller's transaction. CopyMonth clears the
 * target month first, since CopyMonthData itself only adds rows.
 */
#include "payroll/GzValRecord.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/db/StalePage.h"
#include "core/util/NumberFormat.h"
#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollSql.h"
#include "payroll/RecordArchive.h"
#include "platform/dao/DaoBoundWrite.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

using namespace vx::payroll;

namespace {

// Inserts the records as values of the month and format, inside the caller's
// transaction, through one bound insert (a sheet has thousands of values); a
// number is stored as the literal "%lf" writes (finite only).
void InsertValues(CDaoDatabase* pDatabase, const CString& month, const CString& format,
                  const CGzValRecordArray& records) {
    // The seven literals are placeholders that the chained calls below fill from left to right, so
    // the calls must keep the order of the column list.
    CDaoBoundWrite insert(pDatabase, "Insert Into GzVal(TT,KNO,DW,FMT,COL,My,Sy) Values('','','','','',0,'')");
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CGzValRecord& r = records[i];
        // Item 7 is stored as "07", the same two-digit text by which the save deletes items and
        // the year grid finds them; any other width would leave rows that those matches miss.
        insert.Text(month).Text(r.KNO).Text(r.DW).Text(format).Text(ZeroPadded(r.COL, 2)).Figure(r.My, 6);
        insert.Text(r.Sy).Run();
    }
}

}  // namespace

int CGzValRecord::LoadMonth(CDaoDatabase* pDatabase, const CString& month, const CString& department,
                            const CString& format, CGzValRecordArray& records) {
    QX_Dbset rs(0, 1, 4, pDatabase);
    rs.m_DoubleName[0] = "my";
    // The engine names a computed column by its position in the select list, counted from 1000.
    // The plain column my holds position 0, so the four trimmed texts are Expr1001 to Expr1004;
    // moving a column in the query changes these names.
    for (int i = 0; i < 4; ++i) rs.m_TextName[i].Format("Expr%d", 1001 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select my,RTrim(KNO),RTrim(DW),RTrim(COL),RTrim(Sy) From GzVal Where TT=" +
                                          Q(month) + DepartmentAndFormat(department, format));
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++n) {
        CGzValRecord r;
        r.My = rs.m_Double[0];
        r.KNO = rs.m_Text[0];
        r.DW = rs.m_Text[1];
        // The stored text "07" becomes the number 7 here, so items are compared as numbers in
        // memory and as text in SQL.
        r.COL = TextToInt(rs.m_Text[2]);
        r.Sy = rs.m_Text[3];
        records.Add(r);
    }
    rs.Close();
    return n;
}

int CGzValRecord::LoadForDepartments(CDaoDatabase* pDatabase, const CString& month,
                                     const CStringArray& departments, const CString& format,
                                     CGzValRecordArray& records) {
    // One department is filtered by the engine. For several, the whole month is read once into a
    // local array and filtered in memory, so the caller's array receives only the rows that are
    // kept.
    if (departments.GetSize() == 1) return LoadMonth(pDatabase, month, departments[0], format, records);
    CGzValRecordArray all;
    LoadMonth(pDatabase, month, CString(), format, all);
    return KeepDepartments(all, departments, records);
}

// Counts rows of GzMen, not of GzVal, so an employee without a single pay value is counted too.
int CGzValRecord::CountEmployees(CDaoDatabase* pDatabase, const CString& month, const CString& department,
                                 const CString& format) {
    return Count(pDatabase, "Select Count(*) From GzMen Where TT=" + Q(month) + DepartmentAndFormat(department, format));
}

int CGzValRecord::SumByDepartmentAndItem(CDaoDatabase* pDatabase, const CString& month, const CString& format,
                                         CGzValRecordArray& records) {
    QX_Dbset rs(0, 2, 1, pDatabase);
    // The select list has no plain column, so the numbering starts at Expr1000: department, then
    // item number, then sum. The item number arrives as a double and is cut to an int below.
    rs.m_TextName[0] = "Expr1000";
    rs.m_DoubleName[0] = "Expr1001";
    rs.m_DoubleName[1] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Rtrim(DW),val(COL),sum(my) From GzVal \t\tWhere TT=" + Q(month) +
                                          " And Fmt=" + Q(format) + " Group By DW,COL");
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++n) {
        // A total belongs to no employee: KNO and Sy stay empty, and only DW, COL and My are
        // filled.
        CGzValRecord r;
        r.DW = rs.m_Text[0];
        r.COL = static_cast<int>(rs.m_Double[0]);
        r.My = rs.m_Double[1];
        records.Add(r);
    }
    rs.Close();
    return n;
}

// Stops at the first bad value. The employee and item names are queried only once a value has
// failed, so a sheet without faults costs no query however many values it has.
CString CGzValRecord::CheckStorableValues(CDaoDatabase* pDatabase, const CString& month, const CString& format,
                                          const CGzValRecordArray& records) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CGzValRecord& r = records[i];
        CString problem;
        if (!IsStorableFigure(r.My)) {
            // NaN is tested first, then infinity, whose sign chooses the message; what remains is
            // a finite number that is too large, such as 2e15, which is printed with %g.
            if (std::isnan(r.My)) problem = "数值无效（NaN）";
            else if (std::isinf(r.My)) problem = r.My > 0 ? "数值无效（+inf）" : "数值无效（-inf）";
            else problem.Format("数值无效（%g，绝对值须小于1e15）", r.My);
        } else {
            // The text is looked at only when the number has passed, so a record with both faults
            // is reported for its number.
            const CString text = TextStoreProblem(r.Sy, kTextWidth);
            if (text.IsEmpty()) continue;
            problem = "文字" + text;
        }
        // An aggregate without Group By returns one row even when nothing matches, and Max is then
        // Null; the iif turns that Null into an empty text. The item query below does the same.
        const CString name = QueryText(pDatabase, "Select iif(Count(*)>0,Max(RTrim(NA)),'') From GzMen Where TT=" +
                                                      Q(month) + " And KNO=" + Q(r.KNO));
        CString item = QueryText(pDatabase, "Select iif(Count(*)>0,Max(RTrim(NA)),'') From GzCol Where FMT=" +
                                                Q(format) + " And KNO=" + Q(ZeroPadded(r.COL, 2)));
        // An item the format no longer defines has no name, so the message shows its number
        // instead, for example "07".
        if (item.IsEmpty()) item = ZeroPadded(r.COL, 2);
        CString message;
        message.Format("员工%s %s的“%s”栏%s，不能存盘！", r.KNO.GetString(), name.GetString(), item.GetString(),
                       problem.GetString());
        return message;
    }
    return CString();
}

void CGzValRecord::LoadSheet(CDaoDatabase* pDatabase, const CString& month, const CStringArray& departments,
                             const CString& format, CGzSheetRows& rows) {
    // Both loaders append, and SaveSheet fills the same rows twice; without clearing, the second
    // read would hold each row double.
    rows.employees.RemoveAll();
    rows.values.RemoveAll();
    CGzMenRecord::LoadForDepartments(pDatabase, month, departments, format, rows.employees);
    LoadForDepartments(pDatabase, month, departments, format, rows.values);
}

namespace {

// The values of the items (two-digit numbers) in one order, whatever order
// the table gave them in.
std::vector<const CGzValRecord*> ValuesOfItems(const CGzValRecordArray& values, const CStringArray& items) {
    std::set<int> numbers;
    for (INT_PTR c = 0; c < items.GetSize(); ++c) numbers.insert(TextToInt(items[c]));
    // These are pointers into the caller's array, valid only while that array is neither changed
    // nor destroyed.
    std::vector<const CGzValRecord*> kept;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        if (numbers.count(values[i].COL)) kept.push_back(&values[i]);
    // Texts compared by their bytes: a tuple of CStrings would compare their
    // buffers' addresses (C++20 orders a tuple through <=>, which CString
    // reaches only as const char*).
    std::sort(kept.begin(), kept.end(), [](const CGzValRecord* a, const CGzValRecord* b) {
        const auto order = [](const CGzValRecord& r) {
            // Employee and item come first; the remaining fields settle ties, so that duplicate
            // rows of one employee and item also line up in the same order on both sides. std::tie
            // keeps references, which is why the record is taken by reference.
            return std::tie(r.KNO.str(), r.COL, r.DW.str(), r.Sy.str(), r.My);
        };
        return order(*a) < order(*b);
    });
    return kept;
}

// The department of the first employee or value of the sheet's items that
// differs between the rows the page loaded and those stored now; empty when
// none does.
CString ChangedDepartment(const CGzSheetRows& loaded, const CGzSheetRows& stored, const CStringArray& items) {
    const CGzMenRecordArray &was = loaded.employees, &now = stored.employees;
    std::ptrdiff_t at =
        FirstChangedRow(was.GetSize(), now.GetSize(), [&](std::ptrdiff_t i) { return was[i] == now[i]; });
    // The row may exist on one side only. With five employees loaded and four stored, the first
    // four equal, the index is 4: past the stored rows, so the department comes from the loaded
    // one.
    if (at >= 0) return at < now.GetSize() ? now[at].DW : was[at].DW;
    // Values are compared only once the employees agree, and only for the sheet's items; a change
    // to another item of the same format does not refuse the save.
    const std::vector<const CGzValRecord*> before = ValuesOfItems(loaded.values, items);
    const std::vector<const CGzValRecord*> after = ValuesOfItems(stored.values, items);
    at = FirstChangedRow(std::ssize(before), std::ssize(after), [&](std::ptrdiff_t i) {
        const CGzValRecord &a = *before[i], &b = *after[i];
        return a.KNO == b.KNO && a.DW == b.DW && a.COL == b.COL && a.My == b.My && a.Sy == b.Sy;
    });
    if (at < 0) return CString();
    return at < std::ssize(after) ? after[at]->DW : before[at]->DW;
}

// The refusal of the first value that belongs to no employee of the sheet as
// the page loaded it (code and department); empty when every one does.
CString ValueWithoutEmployee(const CGzValRecordArray& records, const CGzSheetRows& loaded) {
    // Code and department are looked up as a pair, so an employee who is on the sheet under
    // another department does not count as a match.
    std::set<std::pair<std::string, std::string>> employees;
    for (INT_PTR e = 0; e < loaded.employees.GetSize(); ++e)
        employees.emplace(loaded.employees[e].KNO.str(), loaded.employees[e].DW.str());
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CGzValRecord& r = records[i];
        // Tested before the lookup because the other message would have no code to name.
        if (r.KNO.IsEmpty()) return "工资表中有一行没有员工代码，不能存盘！";
        if (!employees.count({r.KNO.str(), r.DW.str()}))
            return "员工" + r.KNO + "不是本工资表部门" + r.DW + "的员工，其工资不能存盘！";
    }
    return CString();
}

}  // namespace

bool CGzValRecord::SaveSheet(CDaoDatabase* pDatabase, const CString& month, const CString& format,
                             const CStringArray& departments, const CStringArray& items,
                             const CGzValRecordArray& records, CGzSheetRows& loaded) {
    // These checks need no transaction. Testing against the employees the page loaded is enough,
    // because the comparison inside the transaction later refuses the save if the stored employees
    // differ from them.
    CString invalid = ValueWithoutEmployee(records, loaded);
    if (invalid.IsEmpty()) invalid = CheckStorableValues(pDatabase, month, format, records);
    if (!invalid.IsEmpty()) {
        ShowRefusal(pDatabase, invalid);
        return false;
    }
    CGzSheetRows stored;
    // The text the lambda returns decides the outcome: a refusal ends the save before the first
    // delete, and an empty text lets it stand.
    const bool saved = Guarded(pDatabase, [&]() -> CString {
        CString refusal = CheckPayrollRight(pDatabase, kEditSheetRight);
        if (!refusal.IsEmpty()) return refusal;
        // Read under the write lock the right's check took: what another
        // workstation saved or copied since the page was loaded is seen.
        LoadSheet(pDatabase, month, departments, format, stored);
        const CString changed = ChangedDepartment(loaded, stored, items);
        if (!changed.IsEmpty()) {
            CGzDwRecord department;
            // The message falls back to the bare code when the department can't be loaded or has
            // no name.
            CString name = changed;
            if (department.Load(pDatabase, changed) && !department.NA.IsEmpty()) name += " " + department.NA;
            return "部门" + name + "在" + month + "月的工资在本页读出之后已被修改（其他工作站存盘或复制月份），" +
                   "本页没有存盘，请重新打开工资表！";
        }
        CDaoBoundWrite remove(pDatabase, "Delete From GzVal Where TT='' And DW='' And Fmt='' And COL=''");
        // One delete runs for each pair of item and department: 3 items and 2 departments make 6
        // runs. Items outside the list keep their values.
        for (INT_PTR c = 0; c < items.GetSize(); ++c)
            for (INT_PTR d = 0; d < departments.GetSize(); ++d)
                remove.Text(month).Text(departments[d]).Text(format).Text(items[c]).Run();
        // Values without an employee, which an earlier release stored from a
        // row added after the last employee, belong to no department and no
        // sheet shows them: every save of the month and format clears them.
        CDaoBoundWrite strays(pDatabase, "Delete From GzVal Where TT='' And Fmt='' And KNO=''");
        strays.Text(month).Text(format).Text(CString()).Run();
        InsertValues(pDatabase, month, format, records);
        // Figures are written with six decimals, so 0.1234567 comes back as 0.123457. Reading the
        // stored rows gives the page a baseline that the exact comparison of the next save will
        // match; the entered figures might not.
        LoadSheet(pDatabase, month, departments, format, stored);
        return CString();
    });
    // The baseline moves only after a successful save. After a refusal the page keeps its old
    // rows, so trying again is still measured against what it really loaded.
    if (saved) loaded = stored;
    return saved;
}

void CGzValRecord::LoadEmployeeYear(CDaoDatabase* pDatabase, const CString& code, CGzColRecordArray& items,
                                    CStringArray& grid) {
    CGzColRecord::LoadAllItems(pDatabase, items);
    const INT_PTR count = items.GetSize();
    grid.RemoveAll();
    // A cell without a stored value keeps the empty text it gets here.
    grid.SetSize(12 * count);
    QX_Dbset rs(0, 2, 2, pDatabase);
    rs.m_DoubleName[0] = "Expr1000";
    rs.m_DoubleName[1] = "my";
    rs.m_TextName[0] = "COL";
    rs.m_TextName[1] = "Sy";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select val(TT),my,COL,Sy From GzVal Where KNO=" + Q(code));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const int month = static_cast<int>(rs.m_Double[0]);
        // The month becomes a grid index below, so a TT that does not read as 1 to 12 would write
        // outside the grid.
        if (month < 1 || month > 12) continue;
        for (INT_PTR i = 0; i < count; ++i) {
            if (items[i].KNO != rs.m_Text[0]) continue;
            CString value;
            // The item's definition, not the row, decides which field is shown: Sy for a text
            // item, otherwise My with six decimals.
            if (items[i].bStr)
                value = rs.m_Text[1];
            else
                value.Format("%lf", rs.m_Double[1]);
            // With 20 items, March and the item at index 4 give (3 - 1) * 20 + 4 = 44.
            grid[(month - 1) * count + i] = value;
            break;
        }
    }
    rs.Close();
}

// Walks the departments of the source's own list and the formats "1" to "9"; a value is copied
// only if it falls under one of these pairs.
void CopyMonthData(const CString& sourceMonth, const CString& targetMonth, CDaoDatabase* pSource,
                   CDaoDatabase* pTarget) {
    CGzDwRecordArray departments;
    CGzDwRecord::LoadList(pSource, departments);
    CDaoTransaction transaction(pTarget);
    for (INT_PTR d = 0; d < departments.GetSize(); ++d) {
        for (int f = 1; f <= 9; ++f) {
            CString format;
            format.Format("%d", f);
            // Declared inside the loop because LoadMonth appends: an array kept across formats
            // would insert earlier formats' values again under the next one.
            CGzValRecordArray values;
            if (CGzValRecord::LoadMonth(pSource, sourceMonth, departments[d].KNO, format, values) == 0) continue;
            CGzColRecordArray items;
            CGzColRecord::LoadForFormat(pSource, format, items);
            CGzValRecordArray kept;
            for (INT_PTR v = 0; v < values.GetSize(); ++v) {
                bool drop = false;
                // The search ends at the first item with the value's number, and that item's flag
                // decides. For a value of item 12 with no such item in the list, drop stays false
                // and the value is kept.
                for (INT_PTR i = 0; i < items.GetSize(); ++i)
                    if (TextToInt(items[i].KNO) == values[v].COL) {
                        drop = items[i].COPY != "1";
                        break;
                    }
                if (!drop) kept.Add(values[v]);
            }
            InsertValues(pTarget, targetMonth, format, kept);
        }
    }
    transaction.Commit();
}

int CopyMonth(CDaoDatabase* pDatabase, const CString& sourceMonth, const CString& targetMonth, const char* right,
              bool onlyIntoEmpty) {
    // Stays -1 on every path that returns a refusal, which lets the caller tell a refusal from a
    // copy of 0 employees.
    int copied = -1;
    Guarded(pDatabase, [&]() -> CString {
        CString refusal = CheckPayrollRight(pDatabase, right);
        if (!refusal.IsEmpty()) return refusal;
        // Counted after the right check, inside the transaction, so the answer still holds when
        // the rows are written.
        if (onlyIntoEmpty && Count(pDatabase, "Select Count(*) From GzMen Where TT=" + Q(targetMonth)) > 0) {
            copied = 0;
            return CString();
        }
        // Both deletes must come before the copy, which only inserts; otherwise the old rows would
        // remain beside the new ones.
        Run(pDatabase, "Delete From GzMen Where TT=" + Q(targetMonth));
        Run(pDatabase, "Delete From GzVal Where TT=" + Q(targetMonth));
        int employees = 0;
        const CString failure = CGzMenRecord::CopyEmployees(sourceMonth, targetMonth, pDatabase, pDatabase, employees);
        if (!failure.IsEmpty()) return failure;
        CopyMonthData(sourceMonth, targetMonth, pDatabase, pDatabase);
        // Set only after employees and values are both copied, so a failure text from the employee
        // copy still answers -1.
        copied = employees;
        return CString();
    });
    return copied;
}

IMPLEMENT_SERIAL(CGzValRecordArray, CObject, 1)

void CGzValRecordArray::Serialize(CArchive& ar) {
    vx::payroll::SerializeRecords(*this, ar, 15, [](CArchive& ar, CGzValRecord& r) {
        using namespace vx::payroll;
        // The order and types of these fields are the archive's layout; changing them makes
        // existing archives read wrongly.
        TextField(ar, r.KNO);
        TextField(ar, r.DW);
        NumberField(ar, r.COL);
        NumberField(ar, r.My);
        TextField(ar, r.Sy);
    });
}
