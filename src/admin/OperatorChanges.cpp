/*
 * Checks and writes operators and their rights, and works out what the rights list shows. The
 * functions keep no state between calls; the database and the records the caller read earlier are
 * passed in. CheckOperatorEntry judges an entry before any write, but its lookup runs outside the
 * writing transaction, so AddOperator and ChangeOperator look the number up again. For the rights
 * list, HeldRightCodes is read once per operator and its result handed to IsRightShownTicked for
 * each row.
 */
#include "admin/OperatorChanges.h"

#include "core/db/CodeReferencePort.h"
#include "core/db/DbFiles.h"
#include "core/db/DbQueries.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// One to three decimal digits.
bool IsOperatorNumberText(const CString& number) {
    // The length limit also keeps the later TextToInt to values from 0 to 999.
    if (number.IsEmpty() || number.GetLength() > 3) return false;
    for (int i = 0; i < number.GetLength(); ++i)
        if (number[i] < '0' || number[i] > '9') return false;
    return true;
}

// Whether a table of the registered modules holds the number as an operator
// code; a table this file does not have holds none.
bool HasOperatorRecords(CDaoDatabase* pDatabase, const CString& number) {
    // The three arrays run in parallel: entry i names a table, its operator column and an optional
    // extra condition.
    CStringArray tables, columns, conditions;
    vx::db::GetAllCodeReferences("OPR", tables, columns, conditions);
    for (INT_PTR i = 0; i < tables.GetSize(); ++i) {
        // A count on a table that does not exist would raise an engine error and stop the
        // deletion, so such a table is passed over.
        if (!TableExists(pDatabase, tables[i])) continue;
        CString sql = "Select Count(*) From " + tables[i] + " Where " + columns[i] + "=" + SqlQuote(number);
        // The conditions array may be shorter than the tables array, hence the bounds test before
        // the entry is read.
        if (i < conditions.GetSize() && !conditions[i].IsEmpty()) sql += " And " + conditions[i];
        if (QueryLong(pDatabase, sql) > 0) return true;
    }
    return false;
}

// Whether the operator a list showed (number and name) is no longer stored so; the change in `change`.
bool OperatorChanged(CDaoDatabase* pDatabase, const COperatorRecord& shown, EListRowChange& change) {
    COperatorRecord stored;
    const bool found = LoadOperator(shown.m_strNumber, stored, pDatabase);
    // Set even when the operator is unchanged; `change` has a meaning only when the function
    // returns true.
    change = found ? EListRowChange::kChanged : EListRowChange::kDeleted;
    return !found || stored.m_strName != shown.m_strName;
}

CString OperatorLabel(const COperatorRecord& shown) { return "操作员" + shown.m_strName + "(" + shown.m_strNumber + ")"; }

}  // namespace

CString NextOperatorNumber(const COperatorRecordArray& operators) {
    int highest = 0;
    // Takes the highest number and not the first gap: 101, 102 and 107 propose 108. The order of
    // the array does not matter.
    for (INT_PTR i = 0; i < operators.GetSize(); ++i) highest = MaxInt(highest, TextToInt(operators[i].m_strNumber));
    CString number;
    FormatZeroPadded(highest + 1, number, 3, true);
    return number;
}

OperatorEntryCheck CheckOperatorEntry(CDaoDatabase* pDatabase, const CString& number, const CString& name,
                                      BOOL bNew, const CString& oldNumber) {
    // Up to three digits with a value of at least 101 leaves exactly three digits: "99" and "099"
    // both fail on the value, "0101" on the length.
    if (!IsOperatorNumberText(number) || TextToInt(number) < 101) return OperatorEntryCheck::kNumberTooSmall;
    if (name.IsEmpty()) return OperatorEntryCheck::kNameEmpty;
    if (name.GetLength() > kOperatorNameBytes) return OperatorEntryCheck::kNameTooLong;
    COperatorRecord existing;
    // An operator keeping its number skips the lookup, which would find the operator itself. The
    // text is compared, not the value.
    if ((bNew || number != oldNumber) && LoadOperator(number, existing, pDatabase))
        return OperatorEntryCheck::kNumberInUse;
    return OperatorEntryCheck::kOk;
}

CString OperatorEntryMessage(OperatorEntryCheck check) {
    switch (check) {
    case OperatorEntryCheck::kNumberTooSmall: return "代码应不小于101，请重输！";
    case OperatorEntryCheck::kNameEmpty: return "姓名不能为空，请重输！";
    case OperatorEntryCheck::kNameTooLong: return "姓名不能超过8个字节（4个汉字），请重输！";
    case OperatorEntryCheck::kNumberInUse: return "该代码已存在，请重输！";
    case OperatorEntryCheck::kOk: break;
    }
    return CString();
}

bool AddOperator(CDaoDatabase* pDatabase, const CString& number, const CString& name) {
    // Opened before the lookup so that check and insert belong together; a number found free
    // earlier may have been taken since. The early return leaves without Commit, with nothing
    // written.
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: an operator another workstation added under the number meanwhile.
    COperatorRecord holder;
    if (LoadOperator(number, holder, pDatabase)) return false;
    pDatabase->Execute("Insert Into OPR(OPNO,NA,PSD) Values(" + SqlQuote(number) + "," + SqlQuote(name) + ",'')",
                       dbFailOnError);
    transaction.Commit();
    return true;
}

OperatorChangeResult ChangeOperator(CDaoDatabase* pDatabase, const CString& oldNumber, const CString& newNumber,
                                    const CString& name,
                                    const std::function<void(const CString&, const CString&)>& replaceReferences,
                                    const COperatorRecord* pShown, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: the operator as stored now, and the new number's holder.
    EListRowChange change;
    if (pShown && OperatorChanged(pDatabase, *pShown, change)) {
        if (pRefusal) *pRefusal = ListRowRefusal(OperatorLabel(*pShown), change, "保存");
        return OperatorChangeResult::kStale;
    }
    COperatorRecord holder;
    // Tested before the first update, because PWR rows moved to a number already in use could no
    // longer be told from its holder's.
    if (newNumber != oldNumber && LoadOperator(newNumber, holder, pDatabase)) return OperatorChangeResult::kNumberInUse;
    if (newNumber != oldNumber) {
        pDatabase->Execute("Update PWR Set Opno=" + SqlQuote(newNumber) + " Where Opno=" + SqlQuote(oldNumber),
                           dbFailOnError);
        // Runs between the two updates and inside the transaction, so an exception thrown by the
        // callback leaves before Commit and the PWR update is not kept. An empty callback is
        // skipped, and the references then stay on the old number.
        if (replaceReferences) replaceReferences(oldNumber, newNumber);
    }
    // Also serves a plain rename, where Opno is set to the value it already has. The row is found
    // by the old number, so this has to run once only per change.
    pDatabase->Execute("Update OPR Set Opno=" + SqlQuote(newNumber) + ",Na=" + SqlQuote(name) +
                           " Where Opno=" + SqlQuote(oldNumber),
                       dbFailOnError);
    transaction.Commit();
    return OperatorChangeResult::kChanged;
}

BOOL DeleteOperator(CDaoDatabase* pDatabase, const COperatorRecord& shown, CString* pRefusal) {
    if (pRefusal) pRefusal->Empty();
    // Returns before a transaction is opened and with an empty *pRefusal, unlike the two refusals
    // below, which carry a text.
    if (shown.m_strNumber == kAdministratorNo) return FALSE;
    // Gives both refusals one way out: the text is stored if wanted, and FALSE ends the function
    // before Commit.
    auto refuse = [&](const CString& text) {
        if (pRefusal) *pRefusal = text;
        return FALSE;
    };
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: the operator as stored now, then the records that name it.
    EListRowChange change;
    if (OperatorChanged(pDatabase, shown, change)) return refuse(ListRowRefusal(OperatorLabel(shown), change));
    // Asked after the comparison with the stored row, so an operator changed meanwhile is reported
    // as such even when records name it.
    if (HasOperatorRecords(pDatabase, shown.m_strNumber)) return refuse("该操作员已有操作记录，不能删除！");
    pDatabase->Execute("Delete From OPR Where Opno=" + SqlQuote(shown.m_strNumber), dbFailOnError);
    pDatabase->Execute("Delete From PWR Where Opno=" + SqlQuote(shown.m_strNumber), dbFailOnError);
    transaction.Commit();
    return TRUE;
}

void GrantOperatorRight(CDaoDatabase* pDatabase, const CString& number, const CString& code) {
    // A single statement without a lookup first: whether the operator already holds the code is
    // for the caller to know.
    pDatabase->Execute("Insert Into PWR(OPNO,PWR) Values(" + SqlQuote(number) + "," + SqlQuote(code) + ")",
                       dbFailOnError);
}

void RevokeOperatorRight(CDaoDatabase* pDatabase, const CString& number, const CString& code) {
    pDatabase->Execute("Delete From PWR Where OPNO=" + SqlQuote(number) + " And PWR=" + SqlQuote(code),
                       dbFailOnError);
}

std::vector<int> ShownRightItems(const CString& operatorNo, const CString& groupPrefix, const CStringArray& codes) {
    std::vector<int> shown;
    // The administrator gets index 0 under any group prefix, or an empty list when there are no
    // codes.
    if (operatorNo == kAdministratorNo) {
        if (codes.GetSize() > 0) shown.push_back(0);
        return shown;
    }
    // Starts at 1 because item 0 is not for ordinary operators, even if its prefix matches. With
    // codes 0001, 0101, 0102, 0201 and prefix "01" the result is 1 and 2.
    for (INT_PTR i = 1; i < codes.GetSize(); ++i)
        if (codes[i].Left(2) == groupPrefix) shown.push_back(static_cast<int>(i));
    return shown;
}

CStringArray HeldRightCodes(CDaoDatabase* pDatabase, const CString& operatorNo) {
    CStringArray held;
    QX_Dbset rs(0, 0, 1, pDatabase);
    // Trim(PWR) has no alias, and Jet names the first such column Expr1000. An alias or another
    // expression put before it in the select has to be matched here.
    rs.m_TextName[0] = "Expr1000";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Trim(PWR) From PWR Where Trim(OPNO)=" + SqlQuote(operatorNo));
    for (; !rs.IsEOF(); rs.MoveNext()) held.Add(rs.m_Text[0]);
    return held;
}

BOOL IsRightShownTicked(const CString& operatorNo, const CString& code, const CStringArray& held) {
    // The tick comes from the code's "00" prefix, without a PWR row. Other codes are compared
    // exactly with the trimmed held codes, so `code` must carry no padding.
    if (operatorNo == kAdministratorNo && code.Left(2) == "00") return TRUE;
    for (INT_PTR i = 0; i < held.GetSize(); ++i)
        if (held[i] == code) return TRUE;
    return FALSE;
}
