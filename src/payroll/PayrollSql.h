#pragma once
// The statements of the payroll tables: execution, reading and the guarded
// operation that every write of the records runs in.
//
//  1. A guarded operation runs its write, its checks and its cascades inside
//     one CDaoTransaction (a savepoint inside a caller's, such as the year-end
//     carry-forward): a refusal or an engine error leaves the tables as they
//     were. The checks that decide the write are read inside that transaction.
//  2. A refusal is told after the transaction has ended (ShowAfterTransaction,
//     error icon), never while the file's write lock is held.
//  3. The write a check guards runs with the fail-on-error option; when the
//     engine refuses it (a text longer than its column) the refusal says so
//     in the engine's own words, never that a key is taken.
//  4. Every text value reaches SQL through SqlQuote.
//  5. A change or delete of a row that a list or an editor showed first reads
//     that row again inside its transaction: a row another workstation
//     changed or deleted meanwhile is left as it is and named
//     (ListRowRefusal), so a stale window never writes over or deletes
//     another's row that took its key.

#include <initializer_list>
#include <type_traits>

#include "core/db/ListRowRefusal.h"
#include "core/db/QxDbset.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

class CDaoDatabase;

namespace vx::payroll {

// The text as an SQL literal (SqlQuote).
CString Q(const CString& text);

// Executes one statement with the fail-on-error option.
void Run(CDaoDatabase* pDatabase, const CString& sql);

// Executes the guarded write: the empty text when it ran, else the engine's message (note 3).
CString TryWrite(CDaoDatabase* pDatabase, const CString& sql);

// The first column of the first row as a number (0 without a row).
long Count(CDaoDatabase* pDatabase, const CString& sql);

// Runs body inside one transaction; body answers the empty text to commit, or
// the refusal's message to roll back, which is then shown (notes 1, 2). An
// engine error rolls back and reaches the caller as CDaoException.
template <class F>
bool Guarded(CDaoDatabase* pDatabase, F body);

// Shows a refusal once no transaction of the database is open (note 2).
void ShowRefusal(CDaoDatabase* pDatabase, const CString& message);

// The refusal of a write on the row `shown` (note 5), empty while the row
// stored under its key is the same: load(stored) reads that row, false when
// there is none. `action` is what the write would have done ("删除").
template <class Record, class Load>
CString ShownRowRefusal(const Record& shown, const CString& label, Load load, const char* action = "删除") {
    Record stored;
    if (!load(stored)) return ListRowRefusal(label, EListRowChange::kDeleted, action);
    return stored == shown ? CString() : ListRowRefusal(label, EListRowChange::kChanged, action);
}

// What a guarded write checks before it writes: nothing (an insert), or the
// shown row's refusal (note 5).
inline CString NothingShown() { return CString(); }

// The guarded insert or change of a keyed row: with the operator's right, the
// shown row's check (`shown`, the empty text or its refusal), the write, then
// exactly one row must hold the key (keyCount counts them), else the message
// `taken`; then the cascades.
template <class S, class F>
bool GuardedKeyWrite(CDaoDatabase* pDatabase, const char* right, S shown, const CString& write,
                     const CString& keyCount, const char* taken, F cascades);
// The guarded delete: with the operator's right, the shown row's check, the
// delete, then `refusal` (the message while dependent rows exist, else
// empty); then the cascades.
template <class S, class R, class F>
bool GuardedDelete(CDaoDatabase* pDatabase, const char* right, S shown, const CString& remove, R refusal,
                   F cascades);

// " And DW=..." and " And Fmt=..." for a department and a format that are given.
CString DepartmentAndFormat(const CString& department, const CString& format);

// Appends one record per row of a statement that reads a code and a name
// (KNO, NA), stopping after `most` rows when it is given; the count.
template <class A>
int LoadCodesAndNames(CDaoDatabase* pDatabase, const CString& sql, A& records, int most = -1) {
    int n = 0;
    ForEachRow(pDatabase, sql, 2, [&](QX_Dbset& rs) {
        if (most >= 0 && n >= most) return;
        typename std::remove_reference_t<decltype(records[0])> r;
        r.KNO = rs.m_Text[0];
        r.NA = rs.m_Text[1];
        records.Add(r);
        ++n;
    });
    return n;
}

// The list entries of code-and-name records: code, separator, name.
template <class A>
void CodeAndNameTexts(const A& records, const char* separator, CStringArray& texts) {
    texts.RemoveAll();
    for (INT_PTR i = 0; i < records.GetSize(); ++i) texts.Add(records[i].KNO + separator + records[i].NA);
}

// The records of the listed departments among all (by their DW); the count.
template <class A>
int KeepDepartments(const A& all, const CStringArray& departments, A& records) {
    int n = 0;
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        for (INT_PTR d = 0; d < departments.GetSize(); ++d)
            if (departments[d] == all[i].DW) {
                records.Add(all[i]);
                ++n;
                break;
            }
    return n;
}

// Reads every row of the statement into f: the texts are its computed
// columns Expr1000 on, then the doubles and longs named after them.
template <class F>
int ForEachRow(CDaoDatabase* pDatabase, const CString& sql, int nText, F f, int nDouble = 0) {
    QX_Dbset rs(0, nDouble, nText, pDatabase);
    for (int i = 0; i < nText; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    for (int i = 0; i < nDouble; ++i) rs.m_DoubleName[i].Format("Expr%d", 1000 + nText + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++n) f(rs);
    rs.Close();
    return n;
}

// The thirteen document types whose stored layouts follow the pay formats.
constexpr int kPayrollDocTypes[] = {145, 146, 147, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179};

}  // namespace vx::payroll

#include "payroll/PayrollSession.h"
#include "platform/dao/DaoTransaction.h"

template <class F>
bool vx::payroll::Guarded(CDaoDatabase* pDatabase, F body) {
    CString refusal;
    {
        CDaoTransaction transaction(pDatabase);
        refusal = body();
        if (refusal.IsEmpty()) {
            transaction.Commit();
            return true;
        }
        transaction.Rollback();
    }
    ShowRefusal(pDatabase, refusal);
    return false;
}

template <class S, class F>
bool vx::payroll::GuardedKeyWrite(CDaoDatabase* pDatabase, const char* right, S shown, const CString& write,
                                  const CString& keyCount, const char* taken, F cascades) {
    return Guarded(pDatabase, [&]() -> CString {
        CString refusal = CheckPayrollRight(pDatabase, right);
        if (refusal.IsEmpty()) refusal = shown();
        if (refusal.IsEmpty()) refusal = TryWrite(pDatabase, write);
        if (!refusal.IsEmpty()) return refusal;
        if (Count(pDatabase, keyCount) != 1) return taken;
        cascades();
        return CString();
    });
}

template <class S, class R, class F>
bool vx::payroll::GuardedDelete(CDaoDatabase* pDatabase, const char* right, S shown, const CString& remove,
                                R refusal, F cascades) {
    return Guarded(pDatabase, [&]() -> CString {
        CString message = CheckPayrollRight(pDatabase, right);
        if (message.IsEmpty()) message = shown();
        if (!message.IsEmpty()) return message;
        Run(pDatabase, remove);
        message = refusal();
        if (!message.IsEmpty()) return message;
        cascades();
        return CString();
    });
}
