/*
 * Builds the detail ledger of one goods from P3, with opening row, lines, month totals and
 * year-to-date rows. QueryGoodsLedger first takes the opening row, whose balance starts the
 * running balance and whose sums start the year-to-date figures. It then reads the lines in order,
 * carries the balance forward and closes a month whenever the month text changes. One running row
 * is reused for the lines, and a copy is stored after each.
 */
#include "inventory/reports/ChLedgerRow.h"

#include <cmath>

#include "admin/BusinessMonths.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "platform/dao/SqlText.h"

// Leaves the figures alone, so a total can be given new labels without losing its sums.
void CChLedgerRow::ClearTexts() {
    for (CString* text : {&YW, &GNO, &PTT, &PT, &TT, &T, &CER, &FNO, &OP0, &OP1, &OP2, &CNO, &MRY}) text->Empty();
}

void CChLedgerRow::Clear() { *this = CChLedgerRow(); }

double CChLedgerRow::PriceOf(double amount, double quantity) {
    // The product is positive only when both signs agree: 50 over 4 and -50 over -4 both give
    // 12.5, while -50 over 4 gives 0. The size test keeps a rounding remainder from acting as a
    // divisor.
    return std::fabs(quantity) > 1e-6 && quantity * amount > 0 ? amount / quantity : 0;
}

// Movements are summed, but the balance is replaced, so rows must be added in ledger order for the
// last balance to stand. Prices come from the sums: 10 for 20 and 10 for 30 give 50 / 20 = 2.5.
void CChLedgerRow::Accumulate(const CChLedgerRow& row) {
    inQuantity += row.inQuantity;
    outQuantity += row.outQuantity;
    inAmount += row.inAmount;
    outAmount += row.outAmount;
    salesAmount += row.salesAmount;
    tax += row.tax;
    balanceQuantity = row.balanceQuantity;
    balanceAmount = row.balanceAmount;
    inPrice = PriceOf(inAmount, inQuantity);
    outPrice = PriceOf(outAmount, outQuantity);
    balancePrice = PriceOf(balanceAmount, balanceQuantity);
}

// Before month 2 only the rows without a document number count. From month 2 on, the opening also
// takes in the movements of the earlier months. When nothing matches it returns 0 and leaves the
// row cleared.
int CChLedgerRow::QueryGoodsLedgerOpening(const CString& warehouse, const CString& goods, const CString& from,
                                          CChLedgerRow& row, const CString& lastCosted, CDaoDatabase* pDatabase) {
    const int m = TextToInt(from);
    const CString where = warehouse.IsEmpty() ? CString() : " And CNo=" + SqlQuote(warehouse);
    row.Clear();
    if (m < 2) {
        QX_Dbset rs(1, 4, 0, pDatabase);
        rs.m_LongName[0] = "Expr1000";
        // Jet names unnamed result columns Expr plus 1000 plus their position, so these names
        // depend on the order of the select list.
        for (int i = 0; i < 4; ++i) rs.m_DoubleName[i].Format("Expr%d", 1001 + i);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select Count(*),sum(F*NU),sum(F*MY),sum(MYs),sum(Tax) From P3 Where "
                                          "Trim(KNo)=" + SqlQuote(goods) + " And GNo='' " + where);
        // An aggregate query without grouping returns a row even when nothing matches, so the
        // count, not the end of the recordset, tells whether there is an opening.
        const bool found = !rs.IsEOF() && rs.m_Long[0] >= 1;
        if (found) {
            row.balanceQuantity = rs.m_Double[0];
            row.balanceAmount = rs.m_Double[1];
            row.salesAmount = rs.m_Double[2];
            row.tax = rs.m_Double[3];
        }
        rs.Close();
        if (!found) return 0;
    } else {
        const CString lc = SqlQuote(lastCosted);
        // F is the sign of a line. With NU 5, 0.5*(1+F)*NU is 5 for F = 1 and 0 for F = -1, and
        // the (1-F) form does the reverse, which splits receipts from issues. Rows without a
        // document number are kept out of the receipts and issues but do count in the balance.
        // Months are compared as text and need equal width: "09" sorts before "10", "9" does not.
        const CString sql =
            "Select Count(*),0.5*Sum((1+F)*NU*Iif(GNo<>'',1,0)),"
            "0.5*Sum((1+F)*MY*Iif(GNo<>'' And Not (Trim(YW)>'0' And Trim(YW)<'4' And PTT>" + lc + "),1,0)),"
            "0.5*Sum((1-F)*NU*Iif(GNo<>'',1,0)),"
            "0.5*Sum((1-F)*MY*Iif(GNo<>'' And Not (Trim(YW)>'0' And PTT>" + lc + "),1,0)),"
            "Sum(F*NU),Sum(F*MY*Iif(Trim(YW)>'0' And Trim(YW)<'4' And PTT>" + lc + ",0,1)),"
            "Sum(MYs*Iif(Trim(YW)='1',1,0)),Sum(F*Tax*Iif(YW='0' OR YW='1',1,0)) From P3 Where Trim(KNo)=" +
            SqlQuote(goods) + where + " And PTT<" + SqlQuote(from);
        QX_Dbset rs(1, 8, 0, pDatabase);
        rs.m_LongName[0] = "Expr1000";
        for (int i = 0; i < 8; ++i) rs.m_DoubleName[i].Format("Expr%d", 1001 + i);
        rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
        const bool found = !rs.IsEOF() && rs.m_Long[0] >= 1;
        if (found) {
            row.inQuantity = rs.m_Double[0];
            row.inAmount = rs.m_Double[1];
            row.outQuantity = rs.m_Double[2];
            row.outAmount = rs.m_Double[3];
            row.balanceQuantity = rs.m_Double[4];
            row.balanceAmount = rs.m_Double[5];
            row.salesAmount = rs.m_Double[6];
            row.tax = rs.m_Double[7];
            row.inPrice = std::fabs(row.inQuantity) > 1e-6 ? row.inAmount / row.inQuantity : 0;
            row.outPrice = std::fabs(row.outQuantity) > 1e-6 ? row.outAmount / row.outQuantity : 0;
        }
        rs.Close();
        if (!found) return 0;
    }
    row.balancePrice = PriceOf(row.balanceAmount, row.balanceQuantity);
    row.MRY = "期 初 余 额";
    // A from text that gives a number below 1 is dated as month 1.
    row.PT = CBusinessMonths::GetMonthDateText(pDatabase, m < 1 ? 1 : m, 0);
    return 1;
}

int CChLedgerRow::QueryGoodsLedger(const CString& warehouse, const CString& goods, const CString& from,
                                   const CString& to, int voucheredOnly, CChLedgerRowArray& rows,
                                   const CString& lastCosted, CDaoDatabase* pDatabase) {
    rows.RemoveAll();
    CString monthEnds[13];
    // Indexed by month number, so element 0 stays unused.
    for (int m = 1; m <= 12; ++m) monthEnds[m] = CBusinessMonths::GetMonthDateText(pDatabase, m, 1);
    CString sql = "Select 0.5*(1+F)*NU,0.5*(1+F)*My,0.5*(1-F)*NU,0.5*(1-F)*My,MYs,F*Tax,Dj,"
                  "Rtrim(YW),Rtrim(GNo),Rtrim(PTT),Rtrim(PT),Rtrim(TT),Rtrim(T),Rtrim(CER),"
                  "Rtrim(FNo),Rtrim(OP0),Rtrim(OP1),Rtrim(OP2),Rtrim(CNo),Rtrim(MRY) "
                  "From P3 Where PTT>=" +
                  SqlQuote(from) + " And PTT<=" + SqlQuote(to) + " And GNo<>'' And KNo=" + SqlQuote(goods);
    if (!warehouse.IsEmpty()) sql += " And CNo=" + SqlQuote(warehouse);
    // Without the ledger module the request for vouchered lines only is ignored.
    if (voucheredOnly && HasLedgerModule()) sql += " And CER<>''";
    // -1*F puts receipts (-1) ahead of issues (1) within a document, so the balance rises before
    // it falls. Months are closed when PTT changes, so the lines of a month must come out next to
    // each other in PT order.
    sql += " Order By PT,GNo,-1*F,RN";

    CChLedgerRow running, yearToDate, monthTotal;
    if (QueryGoodsLedgerOpening(warehouse, goods, from, running, lastCosted, pDatabase) == 1) {
        rows.Add(running);
        yearToDate = running;
    }
    // The opening's movements already sit in yearToDate. Only its balance stays in the running
    // row, or zero when no opening was found.
    running.inQuantity = running.outQuantity = running.inAmount = running.outAmount = 0;
    running.salesAmount = running.tax = 0;
    const bool monthly = GetChParam(11) == 1;

    QX_Dbset rs(0, 7, 13, pDatabase);
    // Columns that are plain fields keep their own names but still use up a position, so Expr1004
    // and Expr1006 do not occur and the texts start at Expr1007.
    const char* doubles[] = {"Expr1000", "Expr1001", "Expr1002", "Expr1003", "MYS", "Expr1005", "Dj"};
    for (int i = 0; i < 7; ++i) rs.m_DoubleName[i] = doubles[i];
    for (int i = 0; i < 13; ++i) rs.m_TextName[i].Format("Expr%d", 1007 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    CString month;
    int monthLines = 0;
    auto closeMonth = [&] {
        // Lets the first line pass, when no month is open yet, and makes the final call harmless
        // when the query returned no lines.
        if (monthLines == 0) return;
        CChLedgerRow label;
        // A month text outside 1 to 12 takes the end date of month 12, which keeps the index
        // inside the array.
        label.PT = monthEnds[TextToInt(month) >= 1 && TextToInt(month) <= 12 ? TextToInt(month) : 12];
        label.PTT = month;
        if (monthLines > 1) {
            monthTotal.ClearTexts();
            monthTotal.PT = label.PT;
            monthTotal.PTT = month;
            monthTotal.MRY = "  本 月 合 计";
            rows.Add(monthTotal);
        }
        yearToDate.ClearTexts();
        yearToDate.PT = label.PT;
        yearToDate.PTT = month;
        yearToDate.MRY = "  本 年 累 计";
        // Needed for a month with a single line too, though its total row is not shown. The
        // balance taken over is that of the month's last line.
        yearToDate.Accumulate(monthTotal);
        rows.Add(yearToDate);
        monthTotal.Clear();
        monthLines = 0;
    };
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Must come before month is overwritten, because closeMonth labels its rows with the month
        // just ended.
        if (rs.m_Text[2] != month) closeMonth();
        month = rs.m_Text[2];
        // The order must match the text columns of the select list, from YW to MRY.
        CString* texts[] = {&running.YW,  &running.GNO, &running.PTT, &running.PT,  &running.TT,
                            &running.T,   &running.CER, &running.FNO, &running.OP0, &running.OP1,
                            &running.OP2, &running.CNO, &running.MRY};
        for (int i = 0; i < 13; ++i) *texts[i] = rs.m_Text[i];
        running.inQuantity = rs.m_Double[0];
        running.inAmount = rs.m_Double[1];
        running.outQuantity = rs.m_Double[2];
        running.outAmount = rs.m_Double[3];
        const double dj = rs.m_Double[6];
        // The line has one price, Dj, and it goes to the side that moved. Magnitudes are tested so
        // that negative receipts still count as receipts.
        const bool receipt = std::fabs(running.inAmount) + std::fabs(running.inQuantity) > 1e-6;
        running.inPrice = receipt ? dj : 0;
        running.outPrice = receipt ? 0 : dj;
        // Has to run before the balance is updated. With a balance of 10 for 100, an uncosted
        // issue of 4 leaves 6 for 100, and the balance price becomes about 16.67 until the month
        // is costed. An empty lastCosted sorts before every month text, so all months then count
        // as uncosted.
        if (monthly && running.PTT > lastCosted && running.YW >= "1" && running.YW <= "3") {
            running.outAmount = 0;
            running.outPrice = 0;
        }
        running.balanceQuantity += running.inQuantity - running.outQuantity;
        running.balanceAmount += running.inAmount - running.outAmount;
        running.balancePrice = PriceOf(running.balanceAmount, running.balanceQuantity);
        const bool sale = running.YW == "1";
        running.salesAmount = sale ? rs.m_Double[4] : 0;
        running.tax = sale ? rs.m_Double[5] : 0;
        rows.Add(running);
        monthTotal.Accumulate(running);
        ++monthLines;
    }
    // No later line closes the last month. With an opening, two lines in one month and one in the
    // next, the result has 7 rows: opening, two lines, month total, year to date, one line, year
    // to date.
    closeMonth();
    rs.Close();
    return static_cast<int>(rows.GetSize());
}
