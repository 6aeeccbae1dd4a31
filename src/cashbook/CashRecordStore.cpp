/*
 * Loads the cashier's journal rows from PX and replaces them as a whole, for one account and month
 * or for one date. ReplaceCashRecords drives a save: it checks the records, then inside one
 * transaction reads the stored rows, compares them with those the page loaded, tests the
 * operator's right, deletes, inserts and reads back. The caller's loaded array carries the state
 * between two saves, so it must come from LoadCashRecords with the same arguments. The opening
 * balance is a separate query on the same table.
 */
#include "cashbook/CashRecordStore.h"

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/OperatorRights.h"
#include "core/db/QxDbset.h"
#include "core/db/StalePage.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoBoundWrite.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// The dates of the calendar month YYYYMM as a range the (KNO, T) index serves.
CString MonthDates(const CString& month) {
    // Dates are compared as text, so 00 and 99 enclose every day without knowing the month's
    // length: 202402 gives 20240200 to 20240299.
    return "T>=" + SqlQuote(month + "00") + " And T<=" + SqlQuote(month + "99");
}

// A row whose figures are both 0 once rounded as stored is no record.
bool StoresNoFigure(const CCashRecord& r) {
    // An NU of 0 with an MY of 0.004 is no record; with an MY of 0.006 it is one, stored as 0.01.
    return CCashRecord::StoredQuantity(r.NU) == 0 && CCashRecord::StoredAmount(r.MY) == 0;
}

}  // namespace

void LoadCashRecords(const CString& account, const CString& period, CCashRecordArray& records,
                     CDaoDatabase* pDatabase, int bByAccount) {
    CString sql = "Select F,NU,MY,RTrim(T),RTrim(KNO),Rtrim(MRY),RTrim(CER),RTrim(Opno),RTrim(DZ) From PX";
    if (bByAccount)
        sql += " Where KNO=" + SqlQuote(account) + " And RN>0 And " + MonthDates(period) + " Order By T,RN";
    else
        sql += " Where RN>0 And T=" + SqlQuote(period) + " And Opno=" + SqlQuote(vx::ledger::SessionOperatorNo()) +
               " Order By RN,KNO";
    // The three counts are the long, double and text fields bound below.
    QX_Dbset rs(1, 2, 6, pDatabase);
    rs.m_LongName[0] = "F";
    rs.m_DoubleName[0] = "NU";
    rs.m_DoubleName[1] = "MY";
    // RTrim columns have no name of their own, so the engine's Expr names apply: the first of them
    // is the fourth column, hence 1003. A column added before them in the Select shifts these
    // numbers.
    for (int i = 0; i < 6; ++i) rs.m_TextName[i].Format("EXpr%d", 1003 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CCashRecord record;
        record.F = static_cast<int>(rs.m_Long[0]);
        record.NU = rs.m_Double[0];
        record.MY = rs.m_Double[1];
        // The text slots follow the order of the Select, in which DZ comes last.
        record.T = rs.m_Text[0];
        record.KNO = rs.m_Text[1];
        record.MRY = rs.m_Text[2];
        record.CER = rs.m_Text[3];
        record.OPNO = rs.m_Text[4];
        record.DZ = rs.m_Text[5];
        records.Add(record);
    }
    rs.Close();
}

namespace {

// The inserts of a save, numbered from 1 (invariants 2 to 4).
void InsertRecords(const CString& account, const CString& period, const CCashRecordArray& records,
                   CDaoDatabase* pDatabase, bool byAccount, const CString& op) {
    // One bound insert for the month's rows (every literal is a value's place); numbers
    // stored as the literals %d writes and Figure() rounds to 4 and 2 decimals.
    CDaoBoundWrite insert(pDatabase, "Insert Into PX(T,KNO,DZ,MRY,CER,F,NU,MY,MK,RN,TT,OPNO,LY,bz) "
                                     "VALUES('','','','','',0,0,0,'',0,'','','','')");
    int rn = 1;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CCashRecord& r = records[i];
        // A skipped row leaves rn alone, so the stored numbers have no gaps: if the second of
        // three rows is empty, the third is stored as RN 2.
        if (StoresNoFigure(r)) continue;
        CString month;
        // The business month may differ from the calendar month of T. TT serves the report
        // formulas, while loading and replacing go by T.
        month.Format("%02d", CBusinessMonths::GetMonthOfDate(r.T, pDatabase));
        // Values are bound by position, so this chain down to Run must keep the order of the
        // insert's column list.
        insert.Text(byAccount ? r.T : period).Text(byAccount ? account : r.KNO).Text(r.DZ).Text(r.MRY).Text(r.CER);
        insert.Long(r.F).Figure(CCashRecord::StoredQuantity(r.NU), 4).Figure(CCashRecord::StoredAmount(r.MY), 2).Text(r.CER == "1" ? "0" : "4").Long(rn).Text(month).Text(op);
        insert.Text("0").Text("0").Run();
        ++rn;
    }
}

}  // namespace

CString CheckCashRecords(const CString& period, const CCashRecordArray& records, int bByAccount) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CCashRecord& r = records[i];
        // Tested before the empty-row skip, so a figure that cannot be stored is refused and never
        // reaches the rounding. MY is named first when both fail.
        const char* column = !IsStorableFigure(r.MY) ? "金额" : !IsStorableFigure(r.NU) ? "外币或数量" : nullptr;
        CString text;
        if (column) {
            // The row number counts empty rows too, so it matches the page and can differ from the
            // RN the row would get.
            text.Format("第%d行的%s不是可以存盘的数字，不能存盘！", static_cast<int>(i + 1), column);
            return text;
        }
        if (StoresNoFigure(r)) continue;
        // The texts as the page's columns name them, at the widths of PX.
        const struct {
            const CString& text;
            const char* column;
            int width;
        } texts[] = {{r.DZ, "凭证号码", 4}, {r.MRY, "摘要", 40}, {r.KNO, "账户代码", 25}, {r.CER, "对账", 4}};
        for (const auto& t : texts) {
            // The table holds references to the record's members, so comparing addresses
            // identifies the KNO entry.
            if (&t.text == &r.KNO && bByAccount) continue;  // the page's account is written
            const CString problem = TextStoreProblem(t.text, t.width);
            if (problem.IsEmpty()) continue;
            text.Format("第%d行“%s”栏的文字%s，不能存盘！", static_cast<int>(i + 1), t.column, problem.GetString());
            return text;
        }
        // For 202403 the date must have eight characters and start with 202403. By date the period
        // itself is written as T, so this test does not apply.
        if (bByAccount && (r.T.GetLength() != 8 || r.T.Left(6) != period)) {
            text.Format("第%d行的日期“%s”不在%s年%s月内，不能存盘！", static_cast<int>(i + 1), r.T.GetString(),
                        period.Left(4).GetString(), period.Mid(4, 2).GetString());
            return text;
        }
    }
    return CString();
}

int ReplaceCashRecords(const CString& account, const CString& period, const CCashRecordArray& records,
                       CDaoDatabase* pDatabase, int bByAccount, CCashRecordArray& loaded) {
    CString message = CheckCashRecords(period, records, bByAccount);  // before any lock (invariant 7)
    if (!message.IsEmpty()) {
        vx::ShowMessageBox(message, vx::kMbOk | vx::kMbIconError);
        return 0;
    }
    const CString op = vx::ledger::SessionOperatorNo();
    // RN>0 spares the opening rows, and the operator condition spares the rows of others.
    const CString remove = bByAccount ? "Delete From PX Where KNO=" + SqlQuote(account) + " And RN>0 And " +
                                            MonthDates(period) + " And Opno=" + SqlQuote(op)
                                      : "Delete From PX Where T=" + SqlQuote(period) + " And RN>0 And Opno=" + SqlQuote(op);
    CCashRecordArray stored;
    try {
        CDaoTransaction transaction(pDatabase);
        try {
            // The first statement takes the file's write lock: the checks
            // below hold until the commit (invariant 8).
            LoadCashRecords(account, period, stored, pDatabase, bByAccount);
        } catch (CDaoException&) {
            // Setting the message before rethrowing makes the outer handler keep it instead of the
            // engine's description.
            message = "有人正在存盘！";
            throw;
        }
        // By account the load returns every operator's rows, so a colleague's change refuses the
        // save too, although the delete would not touch those rows. Rows are compared by position,
        // which is why the load sorts them.
        const bool same = FirstChangedRow(loaded.GetSize(), stored.GetSize(),
                                          [&](std::ptrdiff_t i) { return stored[i] == loaded[i]; }) < 0;
        // The right is tested first, so its message wins when the rows have changed as well.
        if (!OperatorHoldsRight(op, kCashEntryRight, pDatabase)) {
            message = kCashEntryRightMessage;
        } else if (!same) {
            message = (bByAccount ? "账户" + account + "在" + period.Left(4) + "年" + period.Mid(4, 2) + "月"
                                  : period.Left(4) + "年" + period.Mid(4, 2) + "月" + period.Mid(6, 2) + "日") +
                      "的记录在本页读出之后已被修改（利息记账或其他工作站存盘），本页没有存盘，请重新打开本页！";
        } else {
            pDatabase->Execute(remove, dbDenyWrite | dbFailOnError);
            InsertRecords(account, period, records, pDatabase, bByAccount != 0, op);
            // LoadCashRecords appends, so the old rows must go first. Reading back gives the
            // figures as rounded and the rows as numbered, which the next save will compare
            // against.
            stored.RemoveAll();
            LoadCashRecords(account, period, stored, pDatabase, bByAccount);
            transaction.Commit();
            // loaded changes only after the commit; a failed save leaves the page's basis for
            // comparison as it was.
            loaded.RemoveAll();
            loaded.Append(stored);
            return 1;
        }
    } catch (CDaoException& e) {
        if (message.IsEmpty()) message = e.GetDescription();
    }
    // The transaction object is already gone here, so no lock is held while the user reads the
    // message.
    vx::ShowMessageBox(message, vx::kMbOk | vx::kMbIconError);
    return 0;
}

// For 202403 this takes all rows dated before 20240300 plus March's RN 0 rows; March's numbered
// rows stay out. Only MY is summed, and sub-accounts are not included.
double GetCashOpeningBalance(const CString& account, const CString& month, CDaoDatabase* pDatabase) {
    return QueryDouble(pDatabase, "Select iif(Count(*)>0,Sum(F*MY),0) From PX Where MK='4' And \t\tKNO=" +
                                      SqlQuote(account) + " And (T<" + SqlQuote(month + "00") + " Or " +
                                      MonthDates(month) + " And RN=0)");
}
