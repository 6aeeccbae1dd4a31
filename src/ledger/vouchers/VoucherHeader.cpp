#include "ledger/vouchers/VoucherHeader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "admin/BusinessMonths.h"
#include "core/db/CodeReferencePort.h"
#include "core/db/DbQueries.h"
#include "core/db/OperatorRights.h"
#include "core/db/QxData.h"
#include "core/db/QxDbset.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/LedgerSessionPort.h"
#include "ledger/accounts/LedgerStatements.h"
#include "ledger/accounts/VoucherNumberCounts.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/vouchers/ShownVoucher.h"
#include "ledger/vouchers/VoucherClasses.h"
#include "ledger/vouchers/VoucherExport.h"
#include "ledger/vouchers/VoucherListFilter.h"
#include "platform/base/StringArray.h"
#include "platform/base/Time.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

using vx::ledger::ForEachRow;

// "TT='month' And CER='number'" for the voucher's own tables.
CString KeyCondition(const CString& month, const CString& number) {
    return "TT=" + SqlQuote(month) + " And CER=" + SqlQuote(number);
}

// " And condition" when a module gave an extra condition.
CString Extra(const CString& condition) { return condition.IsEmpty() ? CString() : " And " + condition; }

// The comma-separated fields of a module's column list.
CStringArray SplitColumns(const CString& list) {
    CStringArray fields;
    int start = 0;
    for (;;) {
        const int comma = list.Find(',', start);
        fields.Add(comma < 0 ? list.Mid(start) : list.Mid(start, comma - start));
        if (comma < 0) break;
        start = comma + 1;
    }
    return fields;
}

// Runs f(table, columns, condition) for every reference the modules list for the event.
template <class F>
void ForEachReference(const char* event, F f) {
    CStringArray tables, columns, conditions;
    vx::db::GetAllCodeReferences(event, tables, columns, conditions);
    for (INT_PTR i = 0; i < tables.GetSize(); ++i)
        f(tables[i], columns[i], i < conditions.GetSize() ? conditions[i] : CString());
}

// The modules' references of a review event: "value column,month column,number column".
void PassReviewEvent(const char* event, const CString& value, const CString& month, const CString& number,
                     CDaoDatabase* pDatabase) {
    ForEachReference(event, [&](const CString& table, const CString& columns, const CString& condition) {
        const int first = columns.Find(',');
        const int second = first < 0 ? -1 : columns.Find(',', first + 1);
        if (second < 0) return;
        const CString valueColumn = columns.Left(first);
        const CString monthColumn = columns.Mid(first + 1, second - first - 1);
        const CString numberColumn = columns.Mid(second + 1);
        pDatabase->Execute("Update " + table + " Set " + valueColumn + "=" + SqlQuote(value) + " where " +
                               monthColumn + "=" + SqlQuote(month) + " And " + numberColumn + "=" + SqlQuote(number) +
                               Extra(condition),
                           dbFailOnError);
    });
}

CString HeaderColumns() {
    return "Select trim(T),trim(TT),trim(CER),trim(OPP),trim(OPN),trim(LY),Rtrim(MK),Rtrim(bz),PN From CerDir";
}

int ReadHeaders(CDaoDatabase* pDatabase, const CString& sql, CVoucherHeaderArray* pList, CVoucherHeader* pOne) {
    return ForEachRow(pDatabase, sql, 8, {"PN"}, [&](const QX_Dbset& rs) {
        CVoucherHeader h;
        h.T = rs.m_Text[0];
        h.TT = rs.m_Text[1];
        h.CER = rs.m_Text[2];
        h.OPP = rs.m_Text[3];
        h.OPN = rs.m_Text[4];
        h.LY = rs.m_Text[5];
        h.MK = rs.m_Text[6];
        h.bz = rs.m_Text[7];
        h.PN = static_cast<int>(std::lround(rs.m_Double[0]));
        if (pList) pList->Add(h);
        if (pOne) *pOne = h;
    });
}

// The class's numbers of the month: "From Cerdir Where TT=... And Cer Like 'class*'".
CString ClassNumbers(const CString& classCode, const CString& month) {
    return " From Cerdir Where TT=" + SqlQuote(month) + " And Cer Like " + SqlQuote(SqlLikeLiteral(classCode) + "*");
}

// The class followed by its digit places all filled with the digit.
CString RangeEnd(const CString& classCode, char digit) {
    CString end = classCode;
    for (int i = classCode.GetLength(); i < 4; ++i) end += digit;
    return end;
}

// " From Cerdir Where TT=... And CER>='c000' And CER<='c999'": the numbers the store writes, through the month's index.
CString CanonicalRange(const CString& classCode, const CString& month) {
    return " From Cerdir Where TT=" + SqlQuote(month) + " And CER>=" + SqlQuote(RangeEnd(classCode, '0')) +
           " And CER<=" + SqlQuote(RangeEnd(classCode, '9'));
}

// Whether the highest text of a class's range is a number the store writes (the class and only digits),
// and its value (0 for none): zero-padded numbers sort as their values do.
bool CanonicalValue(const CString& classCode, CString top, long& value) {
    value = 0;
    top.TrimRight();
    if (top.IsEmpty()) return true;
    if (top.GetLength() != 4 || top.Left(classCode.GetLength()).CompareNoCase(classCode) != 0) return false;
    for (int i = classCode.GetLength(); i < 4; ++i)
        if (top[i] < '0' || top[i] > '9') return false;
    value = std::atol(top.Mid(classCode.GetLength()).GetString());
    return true;
}

// The voucher class a number is given in (ResolveVoucherClass) and the highest number of that class in
// the month when it is one the store writes, searched through the month's index over the class's range
// ("c000".."c999", the class followed by its digit places). The class is worked out in the statement
// that reads the number: the statement searches the range of a class guessed beforehand (the one the
// same code resolved to last time) and reads in the same snapshot what the class resolves to now (the
// first class, and whether the file holds the given code); the answer stands only when the two agree,
// else the statement runs again on the class it read. Once they agreed, the class is kept with the
// file's version that statement read (DbConnection::SeenFileVersion) and the connection's count of its
// writes of CerCls: while both stay as they were, no workstation has changed the classes and the
// month's highest number alone is read. Nothing read inside a transaction is kept (it may be rolled
// back). False when the highest text of the range is another kind of number.
bool ClassAndHighestNumber(const CString& classCode, const CString& month, CDaoDatabase* pDatabase, CString& c,
                           long& value) {
    // The statements of the last call are kept with its class, as the engine is given them.
    struct Last {
        bool known = false;  // the class was checked at `version` with `writes`
        unsigned long long connection = 0, writes = 0;
        unsigned version = 0;
        CString code, month, c;
        std::string highest, checked;  // the number alone; with the class's check
    };
    thread_local Last last;
    vx::dao::DbConnection& connection = pDatabase->RequireConnection();
    const bool same = last.connection == connection.Serial() && last.code == classCode;
    c = same ? last.c : classCode;
    const auto statements = [&] {
        if (same && last.month == month && last.c == c && !last.highest.empty()) return;
        const CString range = CanonicalRange(c, month);
        const CString held =
            classCode.IsEmpty() ? CString() : ",(Select Count(*) From CerCls Where RTrim(CNO)=" + SqlQuote(classCode) + ")";
        const CString highest = "Select Max(CER)" + range;
        const CString checked = "Select Max(CER),(Select Min(CNo) From CerCls)" + held + range;
        last.known = false;
        last.highest = vx::dao::StatementToUtf8(std::string_view(highest.GetString(), highest.GetLength()));
        last.checked = vx::dao::StatementToUtf8(std::string_view(checked.GetString(), checked.GetLength()));
        last.connection = connection.Serial();
        last.code = classCode;
        last.month = month;
        last.c = c;
    };
    statements();
    CString top;
    if (same && last.known) {
        connection.QueryEach(last.highest, [&](const vx::dao::DbStatementRow& row) {
            top = vx::Utf8ToGbk(row.Text(0)).c_str();
        });
        if (connection.SeenFileVersion() == last.version && connection.WritesOf({"CERCLS"}) == last.writes)
            return CanonicalValue(c, top, value);
    }
    for (;;) {
        CString resolved;
        connection.QueryEach(last.checked, [&](const vx::dao::DbStatementRow& row) {
            top = vx::Utf8ToGbk(row.Text(0)).c_str();
            resolved = vx::Utf8ToGbk(row.Text(1)).c_str();
            if (!classCode.IsEmpty() && row.Integer(2) > 0) resolved = classCode;
        });
        if (resolved == c) break;
        c = resolved;
        statements();
    }
    last.known = connection.TransactionDepth() == 0;
    last.version = connection.SeenFileVersion();
    last.writes = connection.WritesOf({"CERCLS"});
    return CanonicalValue(c, top, value);
}

// The number of the month's vouchers in the class's range: the count the
// file keeps (VoucherNumberCounts.h), else counted through the month's index.
long CountOfRange(const CString& classCode, const CString& month, CDaoDatabase* pDatabase) {
    const long kept = CVoucherNumberCounts::RangeCount(classCode, month, pDatabase);
    return kept >= 0 ? kept : QueryLong(pDatabase, "Select Count(*)" + CanonicalRange(classCode, month));
}

// The class followed by value + 1 zero-padded to the rest of the four characters; empty
// when value + 1 does not fit there (the class's numbers of the month are used up).
CString NumberAfter(const CString& classCode, long value) {
    const int width = 4 - classCode.GetLength();
    long limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    if (width < 1 || value + 1 >= limit) return CString();
    if (value < 0) {
        CString digits;
        digits.Format("%ld", value + 10001);
        return classCode + digits.Right(width);
    }
    char number[5] = {};
    std::memcpy(number, classCode.GetString(), static_cast<size_t>(classCode.GetLength()));
    for (long n = value + 1, i = 3; i >= classCode.GetLength(); --i, n /= 10) number[i] = static_cast<char>('0' + n % 10);
    return CString(number, 4);
}

CString Prefix(const CString& month, const CString& number) { return "凭证：" + month + "_" + number + "\n\t"; }

// Whether the logged-in operator holds the right, read in the year file now.
bool SessionHoldsRight(const char* code, CDaoDatabase* pDatabase) {
    return OperatorHoldsRight(vx::ledger::SessionOperatorNo(), code, pDatabase) != FALSE;
}

// Whether the month ("01".."12") is not after the last closed month.
bool IsMonthClosed(const CString& month, CDaoDatabase* pDatabase) {
    return month.Compare(CVoucherListFilter::ClosedMonthText(pDatabase)) <= 0;
}

// Sets the refusal and gives the refused result.
int Refuse(CString& message, const CString& text) {
    message = text;
    return 0;
}

// Why a window's write may not go on (invariant 10): empty without a shown voucher or while the
// file holds it as shown. Read under the caller's write lock.
CString StaleRefusal(const CShownVoucher* pShown, const char* action, CDaoDatabase* pDatabase) {
    return pShown ? pShown->Refusal(pShown->ChangeInStore(pDatabase), action) : CString();
}

}  // namespace

bool CVoucherHeader::operator==(const CVoucherHeader& o) const {
    return T == o.T && TT == o.TT && CER == o.CER && OPP == o.OPP && OPN == o.OPN && PN == o.PN && LY == o.LY &&
           MK == o.MK && bz == o.bz;
}

void CVoucherHeader::Clear() { *this = CVoucherHeader(); }

void CVoucherHeader::InitNew(CDaoDatabase* pDatabase, const CString& date) {
    Clear();
    T = date.GetLength() == 8 ? date : FormatNow("%Y%m%d");
    int month = CBusinessMonths::GetMonthOfDate(T, pDatabase);
    if (month < 1) {
        T = CBusinessMonths::GetMonthDateText(pDatabase, 1, 0);
        month = 1;
    } else if (month > 12) {
        T = CBusinessMonths::GetMonthDateText(pDatabase, 12, 1);
        month = 12;
    }
    TT.Format("%02d", month);
    OPP = vx::ledger::SessionOperatorNo();
    CER = GetFirstFreeNumber(CString(), TT, pDatabase);
}

CString CVoucherHeader::GetNextNumber(const CString& classCode, const CString& month,
                                      CDaoDatabase* pDatabase) const {
    CString c;
    long highest = 0;
    if (!ClassAndHighestNumber(classCode, month, pDatabase, c, highest)) {
        // A number the store would not write sorts last (invariant 9): every number of the class is read.
        CString sql;
        sql.Format("Select iif(Count(*)>0,Max(Val(Right(CER,%d))),0)", 4 - c.GetLength());
        highest = QueryLong(pDatabase, sql + ClassNumbers(c, month));
    }
    return NumberAfter(c, highest);
}

CString CVoucherHeader::GetFirstFreeNumber(const CString& classCode, const CString& month,
                                           CDaoDatabase* pDatabase) const {
    CString c;
    // The usual month has no gap: its numbers run 1..highest, as many as the highest says.
    long highest = 0;
    if (ClassAndHighestNumber(classCode, month, pDatabase, c, highest) &&
        (highest == 0 || CountOfRange(c, month, pDatabase) == highest) &&
        QueryLong(pDatabase, "Select Count(*)" + ClassNumbers(c, month) + " And CER<" + SqlQuote(RangeEnd(c, '0'))) ==
            0)
        return NumberAfter(c, highest);
    CString sql;
    sql.Format("Select Val(Right(CER,%d))", 4 - c.GetLength());
    long expected = 1, last = 0;
    bool gap = false;
    ForEachRow(pDatabase, sql + ClassNumbers(c, month) + " Order By CER", 0, {"Expr1000"}, [&](const QX_Dbset& rs) {
        if (gap) return;
        const long value = std::lround(rs.m_Double[0]);
        if (value != expected) {
            gap = true;
            return;
        }
        last = value;
        ++expected;
    });
    return NumberAfter(c, last);
}

int CVoucherHeader::Insert(CVoucherHeader h, CDaoDatabase* pDatabase, InsertRefusal* pRefusal) const {
    InsertRefusal refusal = kNumberInvalid;
    if (!pRefusal) pRefusal = &refusal;
    *pRefusal = kNumberInvalid;
    // A number of another length is refused before it reaches the four-character column.
    if (h.CER.GetLength() != 4) return 0;
    CString values;
    values.Format(",%d,", h.PN);
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: a month closed on another workstation is seen.
    if (IsMonthClosed(h.TT, pDatabase)) {
        *pRefusal = kMonthClosed;
        return 0;
    }
    pDatabase->Execute("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values(" + SqlQuote(h.T) + "," +
                           SqlQuote(h.TT) + "," + SqlQuote(h.CER) + "," + SqlQuote(h.OPP) + "," + SqlQuote(h.OPN) +
                           values + SqlQuote(h.LY) + "," + SqlQuote(h.MK) + "," + SqlQuote(h.bz) + ")",
                       dbFailOnError);
    if (QueryLong(pDatabase, "Select Count(*) From CerDir Where " + KeyCondition(h.TT, h.CER)) != 1) {
        *pRefusal = kNumberTaken;
        return 0;
    }
    const int c = QueryLong(pDatabase, "Select iif(Count(*)>0,max(len(Trim(CNO))),0) From CerCls");
    if (c > 0 &&
        QueryLong(pDatabase, "Select Count(*) From CerCls Where " + SqlQuote(h.CER) + " Like Trim(CNO)+'*'") < 1)
        return 0;
    if (c >= 4) return 0;
    const CString digits = h.CER.Right(4 - c);
    int value = 0;
    std::sscanf(digits.GetString(), "%d", &value);
    CString canonical;
    canonical.Format("%ld", static_cast<long>(value) + 10000);
    if (value < 1 || canonical.Right(4 - c) != digits) return 0;
    transaction.Commit();
    *pRefusal = kNotRefused;
    return 1;
}

CString CVoucherHeader::InsertMessage(InsertRefusal refusal) {
    switch (refusal) {
        case kNotRefused: break;
        case kMonthClosed: return "本月已作月结，不能再作凭证！";
        case kNumberTaken:
        case kNumberInvalid: return "该凭证号已存在，不能存盘！";
    }
    return CString();
}

void CVoucherHeader::InsertLines(const CVoucherHeader& h, const CVoucherLineArray& lines,
                                 CDaoDatabase* pDatabase) const {
    CDaoTransaction transaction(pDatabase);
    int rn = 0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CVoucherLine& line = lines[i];
        if (std::fabs(line.amount) + std::fabs(line.quantity) < 1e-6) continue;
        CString numbers;
        numbers.Format(",%d,%s,%s)", line.direction, FixedText(line.amount, 2).GetString(),
                       FixedText(line.quantity, 4).GetString());
        CString row;
        row.Format(",%d,''", ++rn);
        pDatabase->Execute("Insert Into P0(T,TT,CER,MK,RN,DZ,MRY,KNO,OPNO,LY,bz,F,MY,NU) Values(" + SqlQuote(h.T) +
                               "," + SqlQuote(h.TT) + "," + SqlQuote(h.CER) + "," + SqlQuote(h.MK) + row + "," +
                               SqlQuote(line.summary) + "," + SqlQuote(line.account) + "," + SqlQuote(h.OPP) + "," +
                               SqlQuote(h.LY) + "," + SqlQuote(h.bz) + numbers,
                           dbFailOnError);
    }
    transaction.Commit();
}

void CVoucherHeader::UpdateReferences(const CString& oldMonth, const CString& oldNumber,
                                      CDaoDatabase* pDatabase) const {
    CDaoTransaction transaction(pDatabase);
    ForEachReference("CERDIR_UPDATE_CER", [&](const CString& table, const CString& list, const CString& condition) {
        const CStringArray f = SplitColumns(list);
        if (f.GetSize() < 2) return;
        CString set = " Set " + f[0] + "=" + SqlQuote(TT) + "," + f[1] + "=" + SqlQuote(CER);
        if (f.GetSize() > 2) set += "," + f[2] + "=" + SqlQuote(T);
        if (f.GetSize() > 3) set += "," + f[3] + "=" + SqlQuote(OPP);
        pDatabase->Execute("Update " + table + set + " where " + f[0] + "=" + SqlQuote(oldMonth) + " And " + f[1] +
                               "=" + SqlQuote(oldNumber) + Extra(condition),
                           dbFailOnError);
    });
    transaction.Commit();
}

bool CVoucherHeader::Delete(const CString& month, const CString& number, int clearReferences,
                            CDaoDatabase* pDatabase) const {
    const CString op = vx::ledger::SessionOperatorNo();
    CDaoTransaction transaction(pDatabase);
    // Read under the write lock: rights and closings of another workstation are seen.
    if (!SessionHoldsRight(kMakeRight, pDatabase) || IsMonthClosed(month, pDatabase)) return false;
    CVoucherHeader stored;
    if (Load(month, number, stored, pDatabase)) {
        if (stored.OPP != op || !stored.OPN.IsEmpty()) return false;
        pDatabase->Execute("Delete From CerDir Where OPN='' And " + KeyCondition(month, number) +
                               " And OPP=" + SqlQuote(op),
                           dbFailOnError);
        // Reviewed or taken over on another workstation since the load: keep everything.
        if (pDatabase->GetRecordsAffected() < 1) return false;
    }
    pDatabase->Execute("Delete From P0 Where " + KeyCondition(month, number), dbFailOnError);
    ForEachReference("CERDIR_DELETE", [&](const CString& table, const CString& list, const CString& condition) {
        const CStringArray f = SplitColumns(list);
        if (f.GetSize() < 2) return;
        pDatabase->Execute("Delete From " + table + " where " + f[0] + "=" + SqlQuote(month) + " And " + f[1] + "=" +
                               SqlQuote(number) + Extra(condition),
                           dbFailOnError);
    });
    if (clearReferences) CVoucherHeader().UpdateReferences(month, number, pDatabase);
    transaction.Commit();
    return true;
}

bool CVoucherHeader::Load(const CString& month, const CString& number, CVoucherHeader& out,
                          CDaoDatabase* pDatabase) const {
    out.Clear();
    CVoucherHeader found;
    if (ReadHeaders(pDatabase, HeaderColumns() + " Where " + KeyCondition(month, number), nullptr, &found) < 1)
        return false;
    out = found;
    return true;
}

int CVoucherHeader::LoadList(const CString& condition, CVoucherHeaderArray& out, CDaoDatabase* pDatabase) const {
    CString sql = HeaderColumns();
    if (!condition.IsEmpty()) sql += " Where " + condition;
    return ReadHeaders(pDatabase, sql + " Order By TT,CER", &out, nullptr);
}

int CVoucherHeader::LoadLines(const CString& month, const CString& number, CVoucherLineArray& out,
                              CDaoDatabase* pDatabase) const {
    return LoadLinesFrom(0, month, number, out, pDatabase);
}

int CVoucherHeader::LoadLinesFrom(int itemCodes, const CString& month, const CString& number,
                                  CVoucherLineArray& out, CDaoDatabase* pDatabase) const {
    CString sql = "Select rtrim(MRY),rtrim(KNO)";
    if (itemCodes)
        sql += "+'\\'+rtrim(KNO0)+'\\'+rtrim(KNO1)+'\\'+rtrim(KNO2)+'\\'+rtrim(KNO3)+'\\'+rtrim(KNO4)";
    sql += CString(",rtrim(OPNO),F,MY,NU From P") + (itemCodes ? "M" : "0") + " Where " + KeyCondition(month, number) +
           " Order By RN";
    return ForEachRow(pDatabase, sql, 3, {"F", "MY", "NU"}, [&](const QX_Dbset& rs) {
        CVoucherLine line;
        line.summary = rs.m_Text[0];
        line.account = rs.m_Text[1];
        line.op = rs.m_Text[2];
        line.direction = static_cast<int>(std::lround(rs.m_Double[0]));
        line.amount = rs.m_Double[1];
        line.quantity = rs.m_Double[2];
        out.Add(line);
    });
}

int CVoucherHeader::Review(CString& message, const CString& month, const CString& number, CDaoDatabase* pDatabase,
                           const CShownVoucher* pShown) const {
    const CString p = Prefix(month, number);
    const CString op = vx::ledger::SessionOperatorNo();
    // Everything below is read under the write lock (invariant 6): a re-save of the maker on another
    // workstation cannot come between the checks and the mark.
    CDaoTransaction transaction(pDatabase);
    if (!SessionHoldsRight(kReviewRight, pDatabase)) return Refuse(message, p + "您无凭证复核登账权，不能复核！");
    if (const CString stale = StaleRefusal(pShown, "复核", pDatabase); !stale.IsEmpty()) return Refuse(message, stale);
    CVoucherHeader stored;
    if (!Load(month, number, stored, pDatabase)) return Refuse(message, p + "不存在！");
    if (stored.OPP == op) return Refuse(message, p + "操作员与复核员相同，不能复核！");
    if (!stored.OPN.IsEmpty()) return Refuse(message, p + "已经被复核！");
    CVoucherLineArray lines;
    if (LoadLines(month, number, lines, pDatabase) < 1) return Refuse(message, p + "为空凭证，不能复核！");

    struct ItemRow {
        int direction;
        double amount, quantity;
        CString account, items[5];
        bool belongs = false;
    };
    std::vector<ItemRow> items;
    ForEachRow(pDatabase,
               "Select rtrim(KNO),rtrim(KNO0),rtrim(KNO1),rtrim(KNO2),rtrim(KNO3),rtrim(KNO4),F,MY,NU From PM Where " +
                   KeyCondition(month, number),
               6, {"F", "MY", "NU"}, [&](const QX_Dbset& rs) {
                   ItemRow row;
                   row.account = rs.m_Text[0];
                   for (int g = 0; g < 5; ++g) row.items[g] = rs.m_Text[1 + g];
                   row.direction = static_cast<int>(std::lround(rs.m_Double[0]));
                   row.amount = rs.m_Double[1];
                   row.quantity = rs.m_Double[2];
                   items.push_back(row);
               });

    bool debit = false, credit = false;
    double total = 0;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CVoucherLine& line = lines[i];
        (line.direction > 0 ? debit : credit) = true;
        if (line.summary.IsEmpty()) return Refuse(message, p + "有空摘要的分录行，不能复核！");
        CZwSubt account(1);
        account.KNO() = line.account;
        const int found = line.account.IsEmpty() ? 0 : account.Load(pDatabase, kQxWhereSubtree, false);
        if (found < 1) return Refuse(message, p + "科目：" + line.account + "不存在，不能复核！");
        if (found > 1) return Refuse(message, p + "科目：" + line.account + "非最低级，不能复核！");
        total += line.direction * line.amount;
        if (account.OP().CompareNoCase("a") != 0) continue;
        double sum = 0;
        for (ItemRow& row : items) {
            if (row.account != line.account || row.direction != line.direction) continue;
            row.belongs = true;
            if (std::fabs(row.amount) + std::fabs(row.quantity) < 1e-7)
                return Refuse(message, p + "的附表有金额为零的行，不能复核！");
            for (int g = 0; g < 5; ++g) {
                const CString group = account.K(g).Trim();
                if (group.IsEmpty() != row.items[g].IsEmpty())
                    return Refuse(message, p + "的附表的科目该空的不空，或不空的却空，不能复核！");
                if (group.IsEmpty()) continue;
                if (QueryLong(pDatabase, "Select Count(*) From PRG Where KNO=" + SqlQuote(row.items[g])) != 1)
                    return Refuse(message, p + "的附表中有非法科目，不能复核！");
                if (QueryLong(pDatabase, "Select Count(*) From PRG Where KNO Like " +
                                             SqlQuote(SqlLikeLiteral(row.items[g]) + "*")) != 1)
                    return Refuse(message, p + "的附表中有非最低级的科目，不能复核！");
            }
            sum += row.amount;
        }
        if (std::fabs(sum - line.amount) > 0.0001)
            return Refuse(message, p + "科目：" + line.account + "的分类账数和多维明细账数不一致，不能复核！");
    }
    for (const ItemRow& row : items) {
        if (row.belongs) continue;
        bool onLine = false;
        for (INT_PTR i = 0; i < lines.GetSize() && !onLine; ++i)
            onLine = lines[i].account == row.account && lines[i].direction == row.direction;
        if (!onLine) return Refuse(message, p + "附表中有隐藏的非法记录行，不能复核！");
    }
    if (std::fabs(total) > 0.001) return Refuse(message, p + "借贷不平，不能复核！");
    if (!debit) return Refuse(message, p + "此凭证没有借方分录，不能复核！");
    if (!credit) return Refuse(message, p + "此凭证没有贷方分录，不能复核！");

    pDatabase->Execute("Update CerDir Set MK='4',OPN=" + SqlQuote(op) + " Where " + KeyCondition(month, number) +
                           " And OPN=''",
                       dbFailOnError);
    if (pDatabase->GetRecordsAffected() < 1) return Refuse(message, p + "已经被复核！");
    pDatabase->Execute("Update P0 Set MK='4' Where " + KeyCondition(month, number), dbFailOnError);
    PassReviewEvent("CERDIR_UPDATE_OPNO", op, month, number, pDatabase);
    PassReviewEvent("CERDIR_UPDATE_MK", "4", month, number, pDatabase);
    transaction.Commit();
    return 1;
}

int CVoucherHeader::CancelReview(CString& message, const CString& month, const CString& number,
                                 CDaoDatabase* pDatabase, const CShownVoucher* pShown) const {
    const CString p = Prefix(month, number);
    const CString op = vx::ledger::SessionOperatorNo();
    // Read under the write lock (invariant 6): a month closed meanwhile on another workstation is seen.
    CDaoTransaction transaction(pDatabase);
    if (!SessionHoldsRight(kCancelReviewRight, pDatabase))
        return Refuse(message, p + "您无取消凭证复核权，不能取消它的复核！");
    if (const CString stale = StaleRefusal(pShown, "取消复核", pDatabase); !stale.IsEmpty())
        return Refuse(message, stale);
    CVoucherHeader stored;
    if (!Load(month, number, stored, pDatabase)) return Refuse(message, p + "不存在！");
    if (stored.OPN.IsEmpty()) return Refuse(message, p + "没有被复核！不必取消它的复核！");
    if (stored.OPN != op) return Refuse(message, p + "非您复核的凭证，不能取消它的复核！");
    if (IsMonthClosed(month, pDatabase)) return Refuse(message, p + "已被月结，不能取消它的复核！");

    pDatabase->Execute("Update CerDir Set MK='0',OPN='' Where " + KeyCondition(month, number) +
                           " And OPN=" + SqlQuote(op),
                       dbFailOnError);
    if (pDatabase->GetRecordsAffected() < 1) return Refuse(message, p + "没有被复核！不必取消它的复核！");
    pDatabase->Execute("Update P0 Set MK='0' Where " + KeyCondition(month, number), dbFailOnError);
    PassReviewEvent("CERDIR_UPDATE_OPNO", CString(), month, number, pDatabase);
    PassReviewEvent("CERDIR_UPDATE_MK", "0", month, number, pDatabase);
    transaction.Commit();
    return 1;
}

void CVoucherHeader::ExportVoucherFile(const CString& folder, CDaoDatabase* pDatabase) const {
    CVoucherExport(pDatabase).ExportVoucherFile(folder);
}

void CVoucherHeader::ExportBalanceFile(const CString& folder, CDaoDatabase* pDatabase) const {
    CVoucherExport(pDatabase).ExportBalanceFile(folder);
}
