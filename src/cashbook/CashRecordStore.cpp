#include "cashbook/CashRecordStore.h"

#include <cmath>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "platform/base/MessageBoxPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

void LoadCashRecords(const CString& account, const CString& period, CCashRecordArray& records,
                     CDaoDatabase* pDatabase, int bByAccount) {
    CString sql = "Select F,NU,MY,RTrim(T),RTrim(KNO),Rtrim(MRY),RTrim(CER),RTrim(Opno),RTrim(DZ) From PX";
    if (bByAccount)
        sql += " Where KNO=" + SqlQuote(account) + " And RN>0 And Left(T,6)=" + SqlQuote(period) + " Order By T,RN";
    else
        sql += " Where RN>0 And T=" + SqlQuote(period) + " And Opno=" + SqlQuote(vx::ledger::SessionOperatorNo()) +
               " Order By RN,KNO";
    QX_Dbset rs(1, 2, 6, pDatabase);
    rs.m_LongName[0] = "F";
    rs.m_DoubleName[0] = "NU";
    rs.m_DoubleName[1] = "MY";
    for (int i = 0; i < 6; ++i) rs.m_TextName[i].Format("EXpr%d", 1003 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CCashRecord record;
        record.F = static_cast<int>(rs.m_Long[0]);
        record.NU = rs.m_Double[0];
        record.MY = rs.m_Double[1];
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
    int rn = 1;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CCashRecord& r = records[i];
        if (std::fabs(r.NU) + std::fabs(r.MY) < 0.00001) continue;
        const CString date = byAccount ? r.T : period;
        const CString code = byAccount ? account : r.KNO;
        if (date.GetLength() != 8) continue;
        CString month;
        month.Format("%02d", CBusinessMonths::GetMonthOfDate(r.T, pDatabase));
        CString numbers;
        numbers.Format(",%d,%.4f,%.2f,", r.F, r.NU, r.MY);
        CString tail;
        tail.Format(",%d,", rn);
        const CString sql = "Insert Into PX(T,KNO,DZ,MRY,CER,F,NU,MY,MK,RN,TT,OPNO,LY,bz) VALUES(" + SqlQuote(date) +
                            "," + SqlQuote(code) + "," + SqlQuote(r.DZ) + "," + SqlQuote(r.MRY) + "," +
                            SqlQuote(r.CER) + numbers + SqlQuote(r.CER == "1" ? "0" : "4") + tail +
                            SqlQuote(month) + "," + SqlQuote(op) + ",'0','0')";
        pDatabase->Execute(sql, dbDenyWrite | dbFailOnError);
        ++rn;
    }
}

}  // namespace

int ReplaceCashRecords(const CString& account, const CString& period, const CCashRecordArray& records,
                       CDaoDatabase* pDatabase, int bByAccount) {
    const CString op = vx::ledger::SessionOperatorNo();
    const CString remove =
        bByAccount ? "Delete From PX Where KNO=" + SqlQuote(account) + " And RN>0 And Left(T,6)=" + SqlQuote(period) +
                         " And Opno=" + SqlQuote(op)
                   : "Delete From PX Where T=" + SqlQuote(period) + " And RN>0 And Opno=" + SqlQuote(op);
    CString message;  // shown once the transaction is over (invariant 1)
    try {
        CDaoTransaction transaction(pDatabase);
        try {
            pDatabase->Execute(remove, dbDenyWrite | dbFailOnError);
        } catch (CDaoException&) {
            message = "有人正在存盘！";
            throw;
        }
        InsertRecords(account, period, records, pDatabase, bByAccount != 0, op);
        transaction.Commit();
        return 1;
    } catch (CDaoException& e) {
        if (message.IsEmpty()) message = e.GetDescription();
    }
    vx::ShowMessageBox(message, vx::kMbOk | vx::kMbIconError);
    return 0;
}

double GetCashOpeningBalance(const CString& account, const CString& month, CDaoDatabase* pDatabase) {
    const CString m = SqlQuote(month);
    return QueryDouble(pDatabase, "Select iif(Count(*)>0,Sum(F*MY),0) From PX Where MK='4' And \t\tKNO=" +
                                      SqlQuote(account) + " And (Left(T,6)<" + m + " Or Left(T,6)=" + m +
                                      " And RN=0)");
}
