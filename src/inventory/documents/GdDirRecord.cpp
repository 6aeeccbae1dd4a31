/*
 * Reads, inserts and deletes the document headers in GdDir, sets their voucher references and
 * works out running numbers, all through SQL text built here. Header reads share one select list
 * and one row loop, which must agree on the order of fourteen fixed texts followed by the extra
 * items of the kind. The number of those items is looked up before each read, so that the
 * statement and the record have the same width. Insert and Delete make their changes and checks
 * inside a transaction and commit as the last step, so an early return leaves the tables as they
 * were.
 */
#include "inventory/documents/GdDirRecord.h"

#include <ctime>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "formula/Caculate.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/documents/P3Record.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

namespace {

// Header items are looked up under this base plus the kind: kind 1 asks for format group 41.
constexpr int kHeaderGroup = 40;
constexpr int kLastNumber = 999999;

// Pads with zeros, 42 giving "000042". The width is a minimum, so callers hold the number to
// kLastNumber or below before they come here.
CString SixDigits(int number) {
    CString text;
    text.Format("%06d", number);
    return text;
}

// The texts of a header in field order.
template <class A, class B, class F>
void ForEachText(A& a, B& b, F f) {
    // Assign, Clear and the comparison all walk this list: a text field left out here would be
    // neither copied, emptied nor compared. The extra items are not in it, and each of those
    // methods handles them itself.
    f(a.YW, b.YW), f(a.GNO, b.GNO), f(a.PTT, b.PTT), f(a.PT, b.PT), f(a.TT, b.TT), f(a.T, b.T), f(a.CER, b.CER);
    f(a.STT, b.STT), f(a.ST, b.ST), f(a.SCER, b.SCER), f(a.FNO, b.FNO), f(a.OP0, b.OP0), f(a.OP1, b.OP1);
    f(a.OP2, b.OP2);
}

CString KindText(int kind) {
    CString text;
    text.Format("%d", kind);
    return text;
}

CString DocumentCondition(int kind, const CString& number) {
    return "Yw=" + SqlQuote(KindText(kind)) + " And GNo=" + SqlQuote(number);
}

// The select list of a header with its n extra items.
CString HeaderColumns(int n) {
    // The order has to match the field pointers in ForEachHeader, because values are assigned by
    // position.
    CString columns =
        "Select Rtrim(Yw),Rtrim(GNo),Rtrim(PTT),Rtrim(PT),Rtrim(TT),Rtrim(T),Rtrim(Cer),Rtrim(STT),Rtrim(ST),"
        "Rtrim(SCer),Rtrim(FNo),Rtrim(Op0),Rtrim(Op1),Rtrim(Op2)";
    for (int i = 0; i < n; ++i) columns.AppendFormat(",RTrim(Nt%d)", i);
    return columns + " From GdDir Where ";
}

// Reads the headers of the statement, each with n items; f gets each until it answers false.
template <class F>
void ForEachHeader(const CString& sql, int n, CDaoDatabase* pDatabase, F f) {
    QX_Dbset rs(0, 0, 14 + n, pDatabase);
    // Trimmed columns are expressions without a name of their own, so they are fetched under the
    // names the engine gives them: Expr1000 for the first, Expr1013 for the fourteenth, then the
    // extra items.
    for (int i = 0; i < 14 + n; ++i) rs.m_TextName[i].Format("Expr%d", 1000 + i);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // A new record for each row, so that the items added below start from an empty list and do
        // not pile up.
        CGdDirRecord header;
        CString* fields[] = {&header.YW, &header.GNO, &header.PTT, &header.PT,   &header.TT,
                             &header.T,  &header.CER, &header.STT, &header.ST,   &header.SCER,
                             &header.FNO, &header.OP0, &header.OP1, &header.OP2};
        for (int i = 0; i < 14; ++i) *fields[i] = rs.m_Text[i];
        for (int i = 0; i < n; ++i) header.NT.Add(rs.m_Text[14 + i]);
        if (!f(header)) break;
    }
    rs.Close();
}

// With parameter 11 at any value but 1 no month counts as costed and the last costed month is not
// read. With 3 as the last costed month, "03" is costed and "04" is not.
bool IsCostedMonth(const CString& month, CDaoDatabase* pDatabase) {
    return GetChParam(11) == 1 && CCaculate::ReadInt(month.str()) <= vx::inventory::GetLastCostedMonth(pDatabase);
}

}  // namespace

void CGdDirRecord::Assign(const CGdDirRecord& other) {
    // Without this test RemoveAll would empty the very items that are to be copied.
    if (this == &other) return;
    ForEachText(*this, other, [](CString& to, const CString& from) { to = from; });
    NT.RemoveAll();
    for (int i = 0; i < other.NT.GetSize(); ++i) NT.Add(other.NT[i]);
}

void CGdDirRecord::Clear() {
    // The walk takes two records; the same one is passed twice and the second is ignored.
    ForEachText(*this, *this, [](CString& text, CString&) { text.Empty(); });
    for (int i = 0; i < NT.GetSize(); ++i) NT[i].Empty();
}

bool CGdDirRecord::operator==(const CGdDirRecord& other) const {
    bool same = true;
    // The walk cannot be broken off, so the flag carries the first difference through to the end.
    // The item counts are compared next, which keeps the index valid in both lists.
    ForEachText(*this, other, [&](const CString& a, const CString& b) { same = same && a == b; });
    if (!same || NT.GetSize() != other.NT.GetSize()) return false;
    for (int i = 0; i < NT.GetSize(); ++i)
        if (NT[i] != other.NT[i]) return false;
    return true;
}

void CGdDirRecord::InitNew(int kind, CDaoDatabase* pDatabase) {
    CString kindText;
    kindText.Format("%d", kind);
    // The items are sized first because Clear keeps their number, and the kind is set after Clear,
    // which would wipe it.
    NT.SetSize(vx::inventory::GetHeaderItemCount(kindText, pDatabase));
    Clear();
    YW = kindText;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char monthDay[8] = {};
    std::strftime(monthDay, sizeof monthDay, "%m%d", &local);
    // Session year 2024 on 5 March gives "20240305": the year comes from the session, not from the
    // clock. PTT is left empty.
    PT.Format("%d%s", vx::inventory::SessionYear(), monthDay);
    OP0 = vx::inventory::SessionOperatorNo();
    // The number is looked up but not reserved; Insert counts it again when the header is written.
    GNO = vx::inventory::GetFirstFreeRunningNumber(kind, pDatabase);
}

bool CGdDirRecord::Read(int kind, const CString& number, CDaoDatabase* pDatabase) {
    const int n = vx::inventory::GetHeaderItemCount(KindText(kind), pDatabase);
    // Done before the query, so that a document not found leaves an empty record with the right
    // number of items.
    NT.SetSize(n);
    Clear();
    bool found = false;
    ForEachHeader(HeaderColumns(n) + DocumentCondition(kind, number), n, pDatabase, [&](const CGdDirRecord& h) {
        Assign(h);
        found = true;
        // One row is enough: false ends the loop.
        return false;
    });
    return found;
}

bool CGdDirRecord::Insert(CDaoDatabase* pDatabase) const {
    CString sql = "Insert Into GdDir(Yw,GNo,PTT,PT,TT,T,Cer,STT,ST,SCer,FNo,Op0,Op1,Op2";
    // The record's own item count decides which Nt columns are named, and the values below follow
    // the same count.
    for (int i = 0; i < NT.GetSize(); ++i) sql.AppendFormat(",Nt%d", i);
    sql += ") Values(";
    bool first = true;
    for (const CString* field : {&YW, &GNO, &PTT, &PT, &TT, &T, &CER, &STT, &ST, &SCER, &FNO, &OP0, &OP1, &OP2}) {
        sql += (first ? "" : ",") + SqlQuote(*field);
        first = false;
    }
    for (int i = 0; i < NT.GetSize(); ++i) sql += "," + SqlQuote(NT[i]);
    sql += ")";
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute(sql, dbFailOnError);
    // Counted after the insert, so this header is included: 1 means it stands alone, 2 that the
    // number was already taken.
    if (QueryLong(pDatabase, "Select Count(*) From GdDir Where Yw=" + SqlQuote(YW) + " And GNo=" + SqlQuote(GNO)) != 1)
        return false;
    if (IsCostedMonth(PTT, pDatabase)) return false;
    transaction.Commit();
    return true;
}

bool CGdDirRecord::InCostedMonth(const CString& month, CDaoDatabase* pDatabase) {
    return IsCostedMonth(month, pDatabase);
}

CString CGdDirRecord::OperateRight(int kind) {
    CString code;
    code.Format("07%02d", 24 + kind);
    return code;
}

// The rules on issuer, vouchers and costed month are conditions of the delete statement itself. A
// document that breaks one is simply not matched, and the count near the end finds it still there.
bool CGdDirRecord::Delete(int kind, const CString& number, bool withVoucher, CDaoDatabase* pDatabase,
                          CString* pRefusal) {
    const bool ledger = HasLedgerModule();
    CDaoTransaction transaction(pDatabase);
    const CString refusal =
        vx::inventory::RightRefusal(OperateRight(kind), vx::inventory::kDocumentRightMessage, pDatabase);
    if (pRefusal) *pRefusal = refusal;
    if (!refusal.IsEmpty()) return false;
    // A document no longer in the file was deleted by no one here: never answered true.
    CGdDirRecord header;
    if (!header.Read(kind, number, pDatabase)) return false;
    // Both the month and the number must agree: vouchers 12 and 13 of the same month refuse the
    // deletion, as do two vouchers numbered 12 in different months.
    if (ledger && withVoucher && header.YW == "1" && !header.CER.IsEmpty() && !header.SCER.IsEmpty() &&
        (header.TT != header.STT || header.CER != header.SCER))
        return false;
    CString sql = "Delete From GdDir u Where " + DocumentCondition(kind, number) +
                  " And OP0=" + SqlQuote(vx::inventory::SessionOperatorNo());
    // SCER matters for kind 1 alone; for other kinds an empty CER is enough.
    if (ledger && !withVoucher) sql += " And CER='' And (YW<>'1' Or SCER='')";
    if (ledger)
        sql += " And 0=(Select Count(*) From CerDir Where OPN<>'' And ((TT=u.TT And CER=u.CER) Or "
               "(u.YW='1' And TT=u.STT And CER=u.SCER)))";
    // Without a matching row in SysCsTab the bound is 0, so months from 1 on pass.
    if (GetChParam(11) == 1) sql += " And Val(PTT)>(Select iif(Count(*)>0,Max(CsN),0) From SysCsTab Where Cs=6)";
    pDatabase->Execute(sql, dbFailOnError);
    // Taken from the header read before the delete, since the row may be gone by now. For kind 1
    // without CER the voucher is the one in STT and SCER.
    CString month = header.TT, voucher = header.CER;
    if (header.YW == "1" && voucher.IsEmpty() && !header.SCER.IsEmpty()) {
        month = header.STT;
        voucher = header.SCER;
    }
    if (ledger && withVoucher && !voucher.IsEmpty()) {
        const CString m = SqlQuote(month), v = SqlQuote(voucher);
        // The document's own row has been deleted at this point, so a header found here is another
        // one sharing the voucher, and the deletion is given up.
        if (QueryLong(pDatabase, "Select Count(*) From GdDir Where (TT=" + m + " And CER=" + v + ") Or \t\t(STT=" + m +
                                     " And SCER=" + v + ")") > 0)
            return false;
    }
    if (QueryLong(pDatabase, "Select Count(*) From GdDir Where " + DocumentCondition(kind, number)) > 0) return false;
    // Lines go only once the header is known to be gone; the commit then covers both.
    vx::inventory::DeleteDocumentLines(kind, number, pDatabase);
    transaction.Commit();
    return true;
}

namespace vx::inventory {

int HasDocuments(CDaoDatabase* pDatabase) { return QueryLong(pDatabase, "Select Count(*) From Gddir"); }

int ReadHeaders(int kind, const CString& condition, CGdDirArray& headers, CDaoDatabase* pDatabase) {
    const int n = GetHeaderItemCount(KindText(kind), pDatabase);
    // The condition enters the statement as it comes, so the caller quotes its own values.
    ForEachHeader(HeaderColumns(n) + "Yw=" + SqlQuote(KindText(kind)) + condition + " Order By GNo", n, pDatabase,
                  [&](const CGdDirRecord& h) {
                      headers.Add(h);
                      return true;
                  });
    return static_cast<int>(headers.GetSize());
}

void SetVoucherRef(int kind, const CString& number, const CString& date, const CString& month,
                   const CString& voucher, const CString& maker, CDaoDatabase* pDatabase) {
    // One tail serves both tables, as they name these columns alike. The transaction keeps the
    // lines from showing another voucher than their header.
    const CString tail = " Set T=" + SqlQuote(date) + ",TT=" + SqlQuote(month) + ",CER=" + SqlQuote(voucher) +
                         ",OP1=" + SqlQuote(maker) + " Where " + DocumentCondition(kind, number);
    CDaoTransaction transaction(pDatabase);
    pDatabase->Execute("Update GdDir" + tail, dbFailOnError);
    pDatabase->Execute("Update P3" + tail, dbFailOnError);
    transaction.Commit();
}

void SetIncomeVoucherRef(int kind, const CString& number, const CString& date, const CString& month,
                         const CString& voucher, const CString& maker, CDaoDatabase* pDatabase) {
    pDatabase->Execute("Update GdDir Set ST=" + SqlQuote(date) + ",STT=" + SqlQuote(month) + ",SCER=" +
                           SqlQuote(voucher) + ",OP2=" + SqlQuote(maker) + " Where " + DocumentCondition(kind, number),
                       dbFailOnError);
}

int GetHeaderItemCount(const CString& kind, CDaoDatabase* pDatabase) {
    return GetFormatItemCount(kHeaderGroup + CCaculate::ReadInt(kind.str()), pDatabase);
}

int GetHeaderItemNames(const CString& kind, CStringArray& names, CDaoDatabase* pDatabase) {
    return GetFormatItemNames(kHeaderGroup + CCaculate::ReadInt(kind.str()), names, pDatabase);
}

CString GetNextRunningNumber(int kind, CDaoDatabase* pDatabase) {
    CString sql;
    sql.Format("Select iif(Count(*)>0,Val(Max(GNo)),0) From Gddir Where Yw='%d'", kind);
    // "000123" as the largest gives "000124"; a kind without documents gives "000001".
    int largest = QueryLong(pDatabase, sql);
    if (largest >= kLastNumber) largest = kLastNumber - 1;
    if (largest < 0) largest = 0;
    return SixDigits(largest + 1);
}

CString GetFirstFreeRunningNumber(int kind, CDaoDatabase* pDatabase) {
    CString sql;
    sql.Format("Select GNo From Gddir Where Yw='%d' Order By GNo", kind);
    QX_Dbset rs(0, 0, 1, pDatabase);
    rs.m_TextName[0] = "GNo";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    int expected = 1;
    bool any = false;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        any = true;
        const int n = CCaculate::ReadInt(rs.m_Text[0].str());
        if (n < 1) continue;
        // With 000001, 000002 and 000004 in the file the walk stops at 4 while expecting 3, and
        // the answer is "000003".
        if (n != expected) break;
        ++expected;
    }
    rs.Close();
    if (any && expected >= kLastNumber) expected = kLastNumber - 1;
    return SixDigits(expected);
}

}  // namespace vx::inventory
