/*
 * Reads, totals and replaces the opening rows of accounts. The ledger flag of the object a method
 * is called on, not that of a result record, picks the table through LineTable. Read and
 * SumSubAccounts only query, while Write deletes and inserts again.
 */
#include "ledger/accounts/OpeningBalance.h"

#include <cmath>

#include "admin/BusinessMonths.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {
// Trailing blanks do not count when texts are compared, so four blanks also match the '' that
// Write stores.
const char kOpeningRows[] = "strcomp(CER,'    ',0)=0";
}

int COpeningBalance::Read(const CString& code, const CString&, COpeningBalance& out, CDaoDatabase* pDatabase) {
    // Both records are zeroed first, so an account without a row gives zeros. Amounts leave as
    // stored; the direction is only in the result.
    Clear();
    out.Clear();
    QX_Dbset rs(1, 2, 0, pDatabase);
    rs.m_LongName[0] = "F";
    rs.m_DoubleName[0] = "MY";
    rs.m_DoubleName[1] = "NU";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE,
            "Select F,MY,NU From " + LineTable() + " Where KNO=" + SqlQuote(code) + " And " + kOpeningRows);
    int direction = 0;
    if (!rs.IsEOF()) {
        out.m_dAmount = rs.m_Double[0];
        out.m_dQuantity = rs.m_Double[1];
        direction = rs.m_Long[0];
    }
    rs.Close();
    return direction;
}

void COpeningBalance::SumSubAccounts(const CString& filter, const CQxDataArray& accounts, COpeningBalanceArray& out,
                                     CDaoDatabase* pDatabase) {
    // Results are appended: the sum for accounts[i] lands at first + i, after whatever out already
    // held.
    const INT_PTR first = out.GetSize();
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) out.Add(COpeningBalance(m_nLedger));
    CString sql = "Select KNO,F*MY,F*NU From " + LineTable() + " Where ";
    if (!filter.IsEmpty()) sql += " " + CQxData::CodeSelection("KNO", filter) + " And ";
    sql += CString(kOpeningRows) + " Order By KNO";
    QX_Dbset rs(0, 2, 1, pDatabase);
    rs.m_TextName[0] = "KNO";
    rs.m_DoubleName[0] = "Expr1001";
    rs.m_DoubleName[1] = "Expr1002";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const CString& code = rs.m_Text[0];
        for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
            const CString& account = accounts[i].m_Text[0];
            // The '-' keeps siblings apart: account "101" takes "101" and "101-02" but not "1012".
            const bool match = code == account || (code.GetLength() > account.GetLength() &&
                                                   code.Left(account.GetLength()) == account &&
                                                   code[account.GetLength()] == '-');
            if (!match) continue;
            COpeningBalance& sum = out[first + i];
            sum.m_dAmount += rs.m_Double[0];
            sum.m_dQuantity += rs.m_Double[1];
            if (accounts[i].m_Text[3] == "0") sum.m_dQuantity = 0;
            break;
        }
    }
    rs.Close();
}

int COpeningBalance::Write(const CString& code, int nDirection, double dQuantity, double dAmount,
                           CDaoDatabase* pDatabase) {
    const CString date = CBusinessMonths::GetMonthDateText(pDatabase, 1, 0);
    if (date.GetLength() != 8) return 0;
    const CString summary = vx::ledger::SessionHasPreviousYearFile() ? "上 年 结 转" : "期 初 余 额";
    CDaoTransaction transaction(pDatabase);
    const CString del = "Delete From " + LineTable() + " Where KNO=";
    pDatabase->Execute(del + SqlQuote(code) + " And " + kOpeningRows, dbFailOnError);
    // A parent's row left beside its sub-account's would be counted twice by SumSubAccounts.
    pDatabase->Execute(del + SqlQuote(CQxData::ParentCode(code)) + " And " + kOpeningRows, dbFailOnError);
    // The absolute values keep opposite signs from cancelling: quantity 5 with amount -5 gives 10,
    // and the row is written.
    if (std::fabs(dQuantity) + std::fabs(dAmount) > 0.0001) {
        CString values;
        // Follows the column order F, MY, NU, MK, TT, so the amount comes before the quantity,
        // unlike the parameters.
        values.Format(",%d,%s,%s,'4','01',", nDirection, FixedText(dAmount, 2).GetString(),
                      FixedText(dQuantity, 4).GetString());
        pDatabase->Execute("Insert Into " + LineTable() + "(T,CER,RN,DZ,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) Values(" +
                               SqlQuote(date) + ",'',0,''," + SqlQuote(summary) + "," + SqlQuote(code) + values +
                               SqlQuote(vx::ledger::SessionOperatorNo()) + ",'0','0')",
                           dbFailOnError);
    }
    transaction.Commit();
    return 1;
}
