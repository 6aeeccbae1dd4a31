#include "inventory/documents/GdDirRecord.h"

#include <ctime>

#include "core/db/DbQueries.h"
#include "core/db/QxDbset.h"
#include "formula/Caculate.h"
#include "inventory/documents/ChFormats.h"
#include "inventory/documents/InventorySessionPort.h"
#include "platform/dao/DaoDatabase.h"

namespace {

constexpr int kHeaderGroup = 40;
constexpr int kLastNumber = 999999;

CString SixDigits(int number) {
    CString text;
    text.Format("%06d", number);
    return text;
}

// The texts of a header in field order.
template <class A, class B, class F>
void ForEachText(A& a, B& b, F f) {
    f(a.YW, b.YW), f(a.GNO, b.GNO), f(a.PTT, b.PTT), f(a.PT, b.PT), f(a.TT, b.TT), f(a.T, b.T), f(a.CER, b.CER);
    f(a.STT, b.STT), f(a.ST, b.ST), f(a.SCER, b.SCER), f(a.FNO, b.FNO), f(a.OP0, b.OP0), f(a.OP1, b.OP1);
    f(a.OP2, b.OP2);
}

}  // namespace

void CGdDirRecord::Assign(const CGdDirRecord& other) {
    if (this == &other) return;
    ForEachText(*this, other, [](CString& to, const CString& from) { to = from; });
    NT.RemoveAll();
    for (int i = 0; i < other.NT.GetSize(); ++i) NT.Add(other.NT[i]);
}

void CGdDirRecord::Clear() {
    ForEachText(*this, *this, [](CString& text, CString&) { text.Empty(); });
    for (int i = 0; i < NT.GetSize(); ++i) NT[i].Empty();
}

bool CGdDirRecord::operator==(const CGdDirRecord& other) const {
    bool same = true;
    ForEachText(*this, other, [&](const CString& a, const CString& b) { same = same && a == b; });
    if (!same || NT.GetSize() != other.NT.GetSize()) return false;
    for (int i = 0; i < NT.GetSize(); ++i)
        if (NT[i] != other.NT[i]) return false;
    return true;
}

void CGdDirRecord::InitNew(int kind, CDaoDatabase* pDatabase) {
    CString kindText;
    kindText.Format("%d", kind);
    NT.SetSize(vx::inventory::GetHeaderItemCount(kindText, pDatabase));
    Clear();
    YW = kindText;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char monthDay[8] = {};
    std::strftime(monthDay, sizeof monthDay, "%m%d", &local);
    PT.Format("%d%s", vx::inventory::SessionYear(), monthDay);
    OP0 = vx::inventory::SessionOperatorNo();
    GNO = vx::inventory::GetFirstFreeRunningNumber(kind, pDatabase);
}

namespace vx::inventory {

int GetHeaderItemCount(const CString& kind, CDaoDatabase* pDatabase) {
    return GetFormatItemCount(kHeaderGroup + CCaculate::ReadInt(kind.str()), pDatabase);
}

int GetHeaderItemNames(const CString& kind, CStringArray& names, CDaoDatabase* pDatabase) {
    return GetFormatItemNames(kHeaderGroup + CCaculate::ReadInt(kind.str()), names, pDatabase);
}

CString GetNextRunningNumber(int kind, CDaoDatabase* pDatabase) {
    CString sql;
    sql.Format("Select iif(Count(*)>0,Val(Max(GNo)),0) From Gddir Where Yw='%d'", kind);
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
        if (n != expected) break;
        ++expected;
    }
    rs.Close();
    if (any && expected >= kLastNumber) expected = kLastNumber - 1;
    return SixDigits(expected);
}

}  // namespace vx::inventory
