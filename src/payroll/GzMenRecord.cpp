/*
 * Stores and reads employee month rows with SQL, and carries a changed code or department on to
 * the values in GzVal. The writes hand a callback to a guarded operation; the text it returns is
 * the refusal, and empty text lets the change stand. Insert and CopyEmployees share InsertRow. It
 * and Modify write first and then count what the tables hold, so a refusal leaves changed rows
 * that the surrounding transaction must undo. Load and LoadMonth share kColumns and Read, whose
 * column order has to agree.
 */
#include "payroll/GzMenRecord.h"

#include "payroll/RecordArchive.h"
#include <vector>

#include "core/db/DbQueries.h"
#include "core/db/SysCsTabRecord.h"
#include "core/util/NumberFormat.h"
#include "payroll/PayrollSession.h"
#include "payroll/PayrollSql.h"
#include "payroll/PayrollTables.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/SqlText.h"

using namespace vx::payroll;

namespace {

// Read takes these columns by position, so a change of order or number must also be made there and
// in the count 5 that Load and LoadMonth pass. TT is not selected because both filter on one month
// and hand it to Read.
constexpr const char* kColumns = "Select RTrim(KNO),RTrim(DW),RTrim(Fmt),RTrim(NA),RTrim(BANK) From GzMen";

void Read(QX_Dbset& rs, CGzMenRecord& r, const CString& month) {
    r.KNO = rs.m_Text[0];
    r.DW = rs.m_Text[1];
    r.Fmt = rs.m_Text[2];
    r.NA = rs.m_Text[3];
    r.BANK = rs.m_Text[4];
    r.TT = month;
}

// The rows of a code per month: count, month and (largest) name.
struct MonthUse {
    long count;
    CString month, name;
};

// Gives one element per month in which the code has rows, so an unused code gives an empty vector.
// The engine names unnamed expressions by their position in the select list, counted from 1000:
// Count(*) is first, hence Expr1000, and Max(NA) third, hence Expr1002. Moving a column means
// changing these names.
std::vector<MonthUse> UsesOf(CDaoDatabase* pDatabase, const CString& code) {
    std::vector<MonthUse> uses;
    QX_Dbset rs(1, 0, 2, pDatabase);
    rs.m_LongName[0] = "Expr1000";
    rs.m_TextName[0] = "TT";
    rs.m_TextName[1] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Count(*),TT,Max(NA) From GzMen Where KNO=" + Q(code) + " Group By TT");
    for (; !rs.IsEOF(); rs.MoveNext()) uses.push_back({rs.m_Long[0], rs.m_Text[0], rs.m_Text[1]});
    rs.Close();
    return uses;
}

bool FormatExists(CDaoDatabase* pDatabase, const CString& format) {
    return Count(pDatabase, "Select Count(*) From GzFmt Where KNO=" + Q(format)) > 0;
}

bool DepartmentExists(CDaoDatabase* pDatabase, const CString& department) {
    return Count(pDatabase, "Select Count(*) From GzDw Where KNO=" + Q(department)) > 0;
}

// The name of the employee who held the record's code in its month before the
// record was inserted: a name other than the record's, else the record's own.
CString HolderOf(CDaoDatabase* pDatabase, const CGzMenRecord& r) {
    // An aggregate without Group By answers one row even when nothing matches, and Max is then
    // Null; the iif gives text in that case.
    const CString other = QueryText(pDatabase, "Select iif(Count(*)>0,Max(RTrim(NA)),'') From GzMen Where TT=" +
                                                   Q(r.TT) + " And KNO=" + Q(r.KNO) + " And NA<>" + Q(r.NA));
    return other.IsEmpty() ? r.NA : other;
}

// The month row of the record with its checks (invariant 1); the refusal or the empty text.
// The refusal of an employee's text that its column cannot hold, naming the
// employee and the field as the employee dialog shows them; empty when none.
CString EmployeeTextRefusal(const CGzMenRecord& r) {
    const struct {
        const CString* text;
        const char* caption;
        int width;
    } fields[] = {{&r.KNO, "代码", 6}, {&r.NA, "姓名", 20}, {&r.BANK, "银行账号", 30}};
    for (const auto& f : fields) {
        const CString problem = TextStoreProblem(*f.text, f.width);
        if (problem.IsEmpty()) continue;
        CString message;
        message.Format("员工%s的“%s”栏文字%s，不能存盘！", r.KNO.GetString(), f.caption, problem.GetString());
        return message;
    }
    return CString();
}

// Checks the text widths before the write and the rest after it, so the counts below include the
// new row. It opens no transaction: a refused row stays in the table until the caller rolls back.
CString InsertRow(CDaoDatabase* pDatabase, const CGzMenRecord& r) {
    const CString refusal = EmployeeTextRefusal(r);
    if (!refusal.IsEmpty()) return refusal;
    CString failure = TryWrite(pDatabase, "Insert Into GzMen(KNO,DW,Fmt,NA,TT,BANK) Values(" + Q(r.KNO) + "," +
                                              Q(r.DW) + "," + Q(r.Fmt) + "," + Q(r.NA) + "," + Q(r.TT) + "," +
                                              Q(r.BANK) + ")");
    if (!failure.IsEmpty()) return failure;
    CString message;
    for (const MonthUse& use : UsesOf(pDatabase, r.KNO)) {
        // In the record's own month the new row accounts for a count of 1; if 0012 was there
        // already, the count is 2 and the insert is refused. In another month the code may be
        // present, provided the largest name found there is this employee's.
        if (use.month == r.TT) {
            if (use.count != 1) message.Format("本月份%s已使用该代码,修改失败!", HolderOf(pDatabase, r).GetString());
        } else if (use.count > 0 && use.name != r.NA) {
            message.Format("%s月份%s已使用该代码,修改失败!", use.month.GetString(), use.name.GetString());
        }
        if (!message.IsEmpty()) return message;
    }
    if (!FormatExists(pDatabase, r.Fmt)) return "无此工资表格式!";
    if (!DepartmentExists(pDatabase, r.DW)) return "无此部门!";
    return CString();
}

}  // namespace

bool CGzMenRecord::Insert(CDaoDatabase* pDatabase) const {
    return Guarded(pDatabase, [&]() -> CString {
        CString refusal = CheckPayrollRight(pDatabase, kStaffRight);
        if (!refusal.IsEmpty()) return refusal;
        return InsertRow(pDatabase, *this);
    });
}

// The updates of GzMen depend on their order because they find rows by code: bank account and name
// by the old code, then the code itself, then department and format by the new one. The old row is
// looked up under this record's TT and the code of shown.
bool CGzMenRecord::Modify(CDaoDatabase* pDatabase, const CGzMenRecord& shown) const {
    const CString& oldCode = shown.KNO;
    return Guarded(pDatabase, [&]() -> CString {
        CString refusal = CheckPayrollRight(pDatabase, kStaffRight);
        if (!refusal.IsEmpty()) return refusal;
        refusal = EmployeeTextRefusal(*this);
        if (!refusal.IsEmpty()) return refusal;
        CGzMenRecord old;
        if (!old.Load(pDatabase, TT, oldCode)) return "被修改对象已不存在,修改失败!";
        if (old != shown) return ListRowRefusal("员工" + oldCode, EListRowChange::kChanged, "保存");
        CString failure;
        // The bank account changes in this month alone, the name in every month of the code,
        // because a code's rows must agree on the name.
        if (old.BANK != BANK)
            failure = TryWrite(pDatabase, "Update GzMen Set BANK=" + Q(BANK) + " Where TT=" + Q(TT) +
                                              " And KNO=" + Q(oldCode));
        if (failure.IsEmpty() && old.NA != NA)
            failure = TryWrite(pDatabase, "Update GzMen Set NA=" + Q(NA) + " Where KNO=" + Q(oldCode));
        if (failure.IsEmpty())
            failure = TryWrite(pDatabase, "Update GzMen Set KNO=" + Q(KNO) + " Where KNO=" + Q(oldCode));
        if (!failure.IsEmpty()) return failure;
        CString message;
        // The code is already rewritten here, so a clash shows as a double row: changing 0012 to
        // 0015 while month 03 has both gives 03 a count of 2 and a refusal.
        for (const MonthUse& use : UsesOf(pDatabase, KNO))
            if (use.count > 1) {
                message.Format("%s月份已有人使用此代码,修改失败!", use.month.GetString());
                return message;
            }
        failure = TryWrite(pDatabase, "Update GzMen Set DW=" + Q(DW) + ",Fmt=" + Q(Fmt) + " Where TT=" + Q(TT) +
                                          " And KNO=" + Q(KNO));
        if (!failure.IsEmpty()) return failure;
        if (!FormatExists(pDatabase, Fmt)) return "无此工资表格式,修改失败!";
        if (!DepartmentExists(pDatabase, DW)) return "无此部门,修改失败!";
        if (old.Fmt != Fmt &&
            Count(pDatabase, "Select Count(*) From GzVal Where TT=" + Q(TT) + " And KNO=" + Q(KNO)) >= 1)
            return "已有本月工资数据,不能修改工资表格式,修改失败!";
        // The values take the new code first, because the department update below looks for them
        // under it. In the reverse order, a change of both would leave the old department on them.
        if (KNO != oldCode) Run(pDatabase, "Update GzVal Set KNO=" + Q(KNO) + " Where KNO=" + Q(oldCode));
        if (old.DW != DW)
            Run(pDatabase, "Update GzVal Set DW=" + Q(DW) + " Where TT=" + Q(TT) + " And KNO=" + Q(KNO));
        if (old.Fmt != Fmt)
            Run(pDatabase, "Update GzVal Set Fmt=" + Q(Fmt) + " Where TT=" + Q(TT) + " And KNO=" + Q(KNO));
        return CString();
    });
}

// Supplies the parts of a guarded delete: the right, the test that the row is still as shown, the
// statement and the test for values in GzVal. The last callback is empty because no other table
// changes with the row.
bool CGzMenRecord::Delete(CDaoDatabase* pDatabase, const CGzMenRecord& shown) {
    const CString& month = shown.TT;
    const CString& code = shown.KNO;
    return GuardedDelete(
        pDatabase, kStaffRight, [&] { return shown.ShownRowRefusal(pDatabase); },
        "Delete From GzMen Where TT=" + Q(month) + " And KNO=" + Q(code),
        [&]() -> CString {
            if (Count(pDatabase, "Select Count(*) From GzVal Where TT=" + Q(month) + " And KNO=" + Q(code)) >= 1)
                return "此此职工本月已有工资数据!";
            return CString();
        },
        [] {});
}

CString CGzMenRecord::ShownRowRefusal(CDaoDatabase* pDatabase, const char* action) const {
    // The namespace is spelled out because the bare name would find this member function instead
    // of the shared helper.
    return vx::payroll::ShownRowRefusal(
        *this, "员工" + KNO, [&](CGzMenRecord& stored) { return stored.Load(pDatabase, TT, KNO); }, action);
}

// Leaves the record untouched when no row matches; otherwise all six fields are replaced. The
// found flag keeps the first row should the query return more.
bool CGzMenRecord::Load(CDaoDatabase* pDatabase, const CString& month, const CString& code) {
    bool found = false;
    ForEachRow(pDatabase, CString(kColumns) + " Where TT=" + Q(month) + " And KNO=" + Q(code), 5,
               [&](QX_Dbset& rs) {
                   if (found) return;
                   Read(rs, *this, month);
                   found = true;
               });
    return found;
}

int CGzMenRecord::LoadMonth(CDaoDatabase* pDatabase, const CString& month, const CString& department,
                            const CString& format, CGzMenRecordArray& records) {
    return ForEachRow(pDatabase,
                      CString(kColumns) + " Where TT=" + Q(month) + DepartmentAndFormat(department, format) + " Order By KNO",
                      5, [&](QX_Dbset& rs) {
                          CGzMenRecord r;
                          Read(rs, r, month);
                          records.Add(r);
                      });
}

int CGzMenRecord::LoadForDepartments(CDaoDatabase* pDatabase, const CString& month,
                                     const CStringArray& departments, const CString& format,
                                     CGzMenRecordArray& records) {
    // One department is filtered by the query itself. For any other number, an empty list
    // included, the month is read once and KeepDepartments picks from it, which saves a query per
    // department.
    if (departments.GetSize() == 1) return LoadMonth(pDatabase, month, departments[0], format, records);
    CGzMenRecordArray all;
    LoadMonth(pDatabase, month, CString(), format, all);
    return KeepDepartments(all, departments, records);
}

int CGzMenRecord::LoadMonths(CDaoDatabase* pDatabase, CStringArray& months) {
    QX_Dbset rs(0, 0, 1, pDatabase);
    rs.m_TextName[0] = "TT";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select TT From GzMen Group By TT  Order By TT");
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++n) months.Add(rs.m_Text[0]);
    rs.Close();
    return n;
}

int CGzMenRecord::LoadDepartmentEmployees(CDaoDatabase* pDatabase, const CString& department,
                                          CGzMenRecordArray& records) {
    CGzMenRecordArray rows;
    ForEachRow(pDatabase,
               "Select RTrim(TT),RTrim(KNO),RTrim(NA),RTrim(BANK) From GzMen \t\tWhere DW=" + Q(department) +
                   " Order By KNO,TT ",
               4, [&](QX_Dbset& rs) {
                   // Fmt is not selected and stays empty, so Modify would take such a record,
                   // passed as shown, for a changed row if the stored one has a format.
                   CGzMenRecord r;
                   r.TT = rs.m_Text[0];
                   r.KNO = rs.m_Text[1];
                   r.NA = rs.m_Text[2];
                   r.BANK = rs.m_Text[3];
                   r.DW = department;
                   rows.Add(r);
               });
    int n = 0;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        // The rows are sorted by code and then month, so one is skipped while the next has the
        // same code: of 0012 in 03, 04 and 05 the row of 05 stays. Latest means within this
        // department, as rows of others are not read.
        if (i + 1 < rows.GetSize() && rows[i + 1].KNO == rows[i].KNO) continue;
        records.Add(rows[i]);
        ++n;
    }
    return n;
}

// Narrows in three steps: the latest month, the smallest department in it, the smallest format in
// that department. Month 05, department 01 and format 1 give 05011. An empty result at any step
// gives empty text, not a partial key.
CString CGzMenRecord::LatestMonthKey(CDaoDatabase* pDatabase) {
    const CString month = QueryText(pDatabase, "Select iif(Count(*)>0,Max(TT),'') From GzMen");
    if (month.IsEmpty()) return CString();
    const CString department =
        QueryText(pDatabase, "Select iif(Count(*)>0,Min(DW),'') From GzMen Where TT=" + Q(month));
    if (department.IsEmpty()) return CString();
    const CString format = QueryText(pDatabase, "Select iif(Count(*)>0,Min(FMT),'') From GzMen Where TT=" +
                                                      Q(month) + " And DW=" + Q(department));
    if (format.IsEmpty()) return CString();
    return month + department + format;
}

CString CGzMenRecord::CopyEmployees(const CString& sourceMonth, const CString& targetMonth, CDaoDatabase* pSource,
                                    CDaoDatabase* pTarget, int& copied) {
    copied = 0;
    CGzMenRecordArray records;
    // The source month is read completely before the first insert, so source and target may be one
    // database without new rows turning up in the list.
    LoadMonth(pSource, sourceMonth, CString(), CString(), records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        CGzMenRecord& r = records[i];
        r.TT = targetMonth;
        // InsertRow is used because Insert would run a guarded operation and a rights check for
        // each employee. Format and department are looked up in the target, so they must exist
        // there before the copy.
        const CString refusal = InsertRow(pTarget, r);
        if (!refusal.IsEmpty()) {
            CString message;
            message.Format("员工%s %s不能复制：%s", r.KNO.GetString(), r.NA.GetString(), refusal.GetString());
            return message;
        }
        ++copied;
    }
    return CString();
}

// The largest number over all months counts, so gaps are not filled: with 0003 and 0012 stored and
// width 4 the answer is 0013. An empty table gives the code for 1.
CString CGzMenRecord::NextCode(CDaoDatabase* pDatabase, int width) {
    CString code;
    FormatZeroPadded(Count(pDatabase, "Select iif(Count(*)>0,Max(Val(KNO)),0) From GzMen") + 1, code, width, false);
    return code;
}

// The format in the filter spares values the employee has under a different format in that month.
void CGzMenRecord::DeleteEmployeeValues(CDaoDatabase* pDatabase, const CString& month, const CString& code,
                                        const CString& format) {
    Run(pDatabase, "Delete From GzVal Where TT=" + Q(month) + " And KNO=" + Q(code) + " And Fmt=" + Q(format));
}

int CGzMenRecord::GetMaxCodeDigits(CDaoDatabase* pDatabase) {
    // Str puts a blank before a number that is not negative, so Trim comes before Len: 0120 is
    // read as 120 and counts 3 digits.
    return Count(pDatabase, "SELECT iif(Count(*)>0,Len(Trim(str(max(val(KNO))))),0) FROM GzMen");
}

bool CGzMenRecord::SetEmployeeCodeLength(CDaoDatabase* pDatabase, int length) {
    return Guarded(pDatabase, [&]() -> CString {
        CString refusal = CheckPayrollRight(pDatabase, kCodeLengthRight);
        if (!refusal.IsEmpty()) return refusal;
        const int digits = GetMaxCodeDigits(pDatabase);
        CString message;
        if (length < digits) {
            message.Format("员工代码不能少于%d位！", digits);
            return message;
        }
        const int current = CPayrollTables::GetEmployeeCodeLength(pDatabase);
        if (length == current) return CString();
        CString sql;
        // Shortening keeps the last digits; as the length is at least that of the largest number,
        // a numeric code loses just zeros, as in 0012 to 012. Lengthening puts the difference in
        // front, 4 to 6 turning 0012 into 000012, and counts on stored codes having the current
        // length.
        if (length < current)
            sql.Format("Update GzMen Set KNO=Right(Trim(KNO),%d)", length);
        else
            sql = "Update GzMen Set KNO=" + Q(CString('0', length - current)) + "+Trim(KNO)";
        Run(pDatabase, sql);
        // The same statement serves GzVal with the table name exchanged. The blanks are part of
        // the search text, so both forms above need them around GzMen; otherwise the second run
        // would change GzMen twice.
        sql.Replace(" GzMen ", " GzVal ");
        Run(pDatabase, sql);
        CSysCsTabRecord setting(pDatabase);
        setting.Delete(9120, 1);
        CSysCsTabRecord row;
        CString value;
        value.Format("%d", length);
        row.Set(9120, 1, "员工代码长度", value);
        setting.Insert(row);
        return CString();
    });
}

IMPLEMENT_SERIAL(CGzMenRecordArray, CObject, 1)

void CGzMenRecordArray::Serialize(CArchive& ar) {
    // The fields follow one another without names, so the order of these calls is the archive's
    // layout; moving one would misread archives written before.
    vx::payroll::SerializeRecords(*this, ar, 6, [](CArchive& ar, CGzMenRecord& r) {
        using namespace vx::payroll;
        TextField(ar, r.KNO);
        TextField(ar, r.DW);
        TextField(ar, r.Fmt);
        TextField(ar, r.NA);
        TextField(ar, r.BANK);
        TextField(ar, r.TT);
    });
}
