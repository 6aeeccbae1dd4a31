#include "ledger/accounts/LedgerSumCache.h"

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/db/QxDbset.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DbConnection.h"

namespace {

constexpr size_t kMaxConnections = 4;
constexpr size_t kMaxConditions = 4096;
// The asks of a condition its caller answers with its own statement (design note 3).
constexpr int kAsksAnsweredAlone = 2;

struct Slot {
    vx::dao::DbConnection::ChangeStamp stamp;
    std::unordered_map<std::string, std::shared_ptr<const CLedgerSumCache::Groups>> groups;
    std::unordered_map<std::string, int> asked;  // conditions asked and not read yet: how often
};

std::mutex g_mutex;
std::list<Slot> g_slots;  // most recently used first

CLedgerSumCache::Groups ReadGroups(CDaoDatabase* pDatabase, const CString& table, const CString& condition) {
    // The voucher state is decided by the engine, with the file's own text
    // comparison, so that a group is exactly the lines a month condition on
    // CER would take or leave.
    const CString state = "iif(CER Is Null,-1,iif(CER='',0,1))";
    const CString sql = "SELECT TT,Len(TT) As MonthLength," + state +
                        " As VoucherState,F,Sum(My) As SumMy,Sum(Nu) As SumNu,Sum(F*My) As SumFMy,"
                        "Sum(F*Nu) As SumFNu FROM " +
                        table + " WHERE MK='4' AND TT Is Not Null" + (condition.IsEmpty() ? CString() : " AND " + condition) +
                        " GROUP BY TT," + state + ",F";
    CLedgerSumCache::Groups groups;
    QX_Dbset rs(2, 5, 1, pDatabase);
    rs.m_TextName[0] = "TT";
    rs.m_LongName[0] = "MonthLength";
    rs.m_LongName[1] = "VoucherState";
    rs.m_DoubleName[0] = "F";
    rs.m_DoubleName[1] = "SumMy";
    rs.m_DoubleName[2] = "SumNu";
    rs.m_DoubleName[3] = "SumFMy";
    rs.m_DoubleName[4] = "SumFNu";
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CLedgerSumCache::Group g;
        g.month = rs.m_Text[0];
        g.monthLength = static_cast<int>(rs.m_Long[0]);
        g.state = static_cast<int>(rs.m_Long[1]);
        g.direction = rs.m_Double[0];
        g.amount = rs.m_Double[1];
        g.quantity = rs.m_Double[2];
        g.signedAmount = rs.m_Double[3];
        g.signedQuantity = rs.m_Double[4];
        groups.push_back(std::move(g));
    }
    rs.Close();
    return groups;
}

}  // namespace

std::shared_ptr<const CLedgerSumCache::Groups> CLedgerSumCache::Find(CDaoDatabase* pDatabase, const CString& table,
                                                                     const CString& condition) {
    vx::dao::DbConnection& connection = pDatabase->RequireConnection();
    const vx::dao::DbConnection::ChangeStamp stamp = connection.CurrentChangeStamp();
    const std::string key = table.str() + '\x1f' + condition.str();
    bool asked = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto it = g_slots.begin(); it != g_slots.end(); ++it) {
            if (it->stamp.connection != stamp.connection) continue;
            if (!(it->stamp == stamp)) {
                g_slots.erase(it);
                break;
            }
            g_slots.splice(g_slots.begin(), g_slots, it);
            auto found = it->groups.find(key);
            if (found != it->groups.end()) return found->second;
            auto times = it->asked.find(key);
            if (times != it->asked.end() && times->second >= kAsksAnsweredAlone) asked = true;
            break;
        }
        // The first asks are counted (outside a transaction), and answered by the caller.
        if (!asked) {
            if (stamp.inTransaction) return nullptr;
            auto it = g_slots.begin();
            for (; it != g_slots.end(); ++it)
                if (it->stamp.connection == stamp.connection) break;
            if (it == g_slots.end()) {
                g_slots.push_front(Slot{stamp, {}, {}});
                it = g_slots.begin();
                while (g_slots.size() > kMaxConnections) g_slots.pop_back();
            }
            if (it->asked.size() >= kMaxConditions) it->asked.clear();
            ++it->asked[key];
            return nullptr;
        }
    }
    auto groups = std::make_shared<const Groups>(ReadGroups(pDatabase, table, condition));
    std::lock_guard<std::mutex> lock(g_mutex);
    // The read moves no part of the stamp; a commit elsewhere meanwhile
    // would, and then the groups are not kept under the older stamp. Lines
    // read inside an open transaction may yet be rolled back: not kept.
    if (stamp.inTransaction || !(connection.CurrentChangeStamp() == stamp)) return groups;
    auto it = g_slots.begin();
    for (; it != g_slots.end(); ++it)
        if (it->stamp.connection == stamp.connection) break;
    if (it == g_slots.end()) {
        g_slots.push_front(Slot{stamp, {}, {}});
        it = g_slots.begin();
        while (g_slots.size() > kMaxConnections) g_slots.pop_back();
    } else if (!(it->stamp == stamp)) {
        it->stamp = stamp;
        it->groups.clear();
        it->asked.clear();
    }
    if (it->groups.size() >= kMaxConditions) it->groups.clear();
    it->asked.erase(key);
    it->groups.emplace(key, groups);
    return groups;
}

void CLedgerSumCache::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_slots.clear();
}
