#include "inventory/costing/StockHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "inventory/catalogue/ChTables.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqlText.h"

namespace vx::inventory {

namespace {

constexpr size_t kMaxConnections = 4;
constexpr size_t kMaxHistories = 4096;
// What a statement of its own for a month costs beside reading the rows, in rows read
// (design note 3; measured, bench/inventory/BenchIssueCosting.cpp).
constexpr size_t kStatementRows = 32;

// A kept history and the stamp it was last found good under (design note 3).
struct Kept {
    std::shared_ptr<CStockHistory> history;
    vx::dao::DbConnection::ChangeStamp stamp;
};

struct Slot {
    vx::dao::DbConnection::ChangeStamp stamp;  // its connection and schema
    std::unordered_map<std::string, Kept> histories;
};

std::mutex g_mutex;
std::list<Slot> g_slots;  // most recently used first
std::shared_ptr<CStockHistory> g_spare;  // design note 7

// A history let go: the largest one no caller holds becomes the spare (under g_mutex).
void LetGo(std::shared_ptr<CStockHistory>& h) {
    if (h && h.use_count() == 1 && (!g_spare || h->HeldRows() > g_spare->HeldRows())) g_spare = std::move(h);
    h.reset();
}

// Drops the slot's histories (under g_mutex).
void Retire(Slot& slot) {
    for (auto& entry : slot.histories) LetGo(entry.second.history);
    slot.histories.clear();
}

std::shared_ptr<CStockHistory> TakeSpare() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::shared_ptr<CStockHistory> h = std::move(g_spare);
    return h ? h : std::make_shared<CStockHistory>();
}

// Design note 3: a row's month, when its date starts with six digits.
bool MonthOf(std::string_view pt, std::string_view& month) {
    if (pt.size() < 6) return false;
    for (size_t i = 0; i < 6; ++i)
        if (pt[i] < '0' || pt[i] > '9') return false;
    month = pt.substr(0, 6);
    return true;
}

// Appends the text as the file compares it: trailing blanks cut, ASCII letters upper case; its length.
unsigned short AppendFolded(std::string_view s, std::string& to) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    s = s.substr(0, 0xFFFF);  // no column is that wide
    const size_t at = to.size();
    to.append(s);
    for (size_t i = at; i < to.size(); ++i)
        if (to[i] >= 'a' && to[i] <= 'z') to[i] = static_cast<char>(to[i] - 32);
    return static_cast<unsigned short>(s.size());
}

std::string Fold(const CString& text) {
    std::string s;
    AppendFolded(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())), s);
    return s;
}

// A short hash of a document's kind and number (a few bytes each), for the table of design note 6.
size_t DocumentHash(std::string_view yw, std::string_view gno) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : yw) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ 0x1f) * 1099511628211ull;
    for (const char c : gno) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

std::string KindText(int kind) { return std::to_string(kind); }

// Design note 8: the open batches of this thread, by connection.
struct OpenBatch {
    const void* connection;
    int depth;
    bool stamped;
    vx::dao::DbConnection::ChangeStamp stamp;
};
thread_local std::vector<OpenBatch> t_batches;

OpenBatch* BatchOf(const void* connection) {
    for (OpenBatch& b : t_batches)
        if (b.connection == connection) return &b;
    return nullptr;
}

// The stamp a question goes by: the batch's, brought up to date with the connection's own changes.
vx::dao::DbConnection::ChangeStamp QuestionStamp(vx::dao::DbConnection& connection) {
    OpenBatch* batch = BatchOf(&connection);
    if (!batch) return connection.CurrentChangeStamp();
    batch->stamp = batch->stamped ? connection.OwnChangeStamp(batch->stamp) : connection.CurrentChangeStamp();
    batch->stamped = true;
    return batch->stamp;
}

}  // namespace

CStockHistory::Batch::Batch(CDaoDatabase* pDatabase) : m_connection(&pDatabase->RequireConnection()) {
    if (OpenBatch* batch = BatchOf(m_connection)) ++batch->depth;
    else t_batches.push_back({m_connection, 1, false, {}});
}

CStockHistory::Batch::~Batch() {
    for (size_t i = 0; i < t_batches.size(); ++i) {
        if (t_batches[i].connection != m_connection) continue;
        if (--t_batches[i].depth == 0) t_batches.erase(t_batches.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

namespace {

// The statement of the goods' rows in the warehouse, in costing order (design note 1), with `range` on PT.
CString HistorySql(const CString& warehouse, const CString& goods, const CString& range) {
    return "Select Yw,GNO,PT,F,Nu,My From P3 Where KNO=" + SqlQuote(goods) + " And CNO=" + SqlQuote(warehouse) +
           " And " + range + " Order By PT,GNO,RN";
}

std::function<void()> g_marksRead;  // SetMarksReadHookForTest

}  // namespace

void CStockHistory::SetMarksReadHookForTest(std::function<void()> hook) { g_marksRead = std::move(hook); }

std::vector<CStockHistory::MonthMark> CStockHistory::ReadMarks(CDaoDatabase* pDatabase, const CString& warehouse,
                                                               const CString& goods) {
    std::vector<MonthMark> marks;
    const CString sql = "Select PM,T From MSysVxP3Month Where KNO=" + SqlQuote(goods) + " And CNO=" +
                        SqlQuote(warehouse) + " Order By PM";
    pDatabase->RequireConnection().QueryEach(
        vx::dao::StatementToUtf8(std::string_view(sql.GetString(), static_cast<size_t>(sql.GetLength()))),
        [&marks](const vx::dao::DbStatementRow& rs) { marks.push_back({std::string(rs.Text(0)), rs.Integer(1)}); });
    if (g_marksRead) g_marksRead();
    return marks;
}

void CStockHistory::ReadRows(CDaoDatabase* pDatabase, const CString& sql) {
    std::string gbk;  // a text beyond ASCII, in the program's code page
    auto append = [this, &gbk](std::string_view utf8) {
        for (const char c : utf8) {
            if (static_cast<unsigned char>(c) < 0x80) continue;
            vx::Utf8ToGbkInto(utf8, gbk);
            utf8 = gbk;
            break;
        }
        return AppendFolded(utf8, m_texts);
    };
    // Design note 6: the values straight from the statement, only the columns the rules use.
    pDatabase->RequireConnection().QueryEach(
        vx::dao::StatementToUtf8(std::string_view(sql.GetString(), static_cast<size_t>(sql.GetLength()))),
        [&](const vx::dao::DbStatementRow& rs) {
            Row& row = m_rows.emplace_back();
            row.text = static_cast<unsigned>(m_texts.size());
            row.ywLength = append(rs.Text(0, &row.ywNull));
            row.gnoLength = append(rs.Text(1, &row.gnoNull));
            row.ptLength = append(rs.Text(2));
            row.f = static_cast<int>(rs.Integer(3));
            row.nu = rs.Real(4);
            row.my = rs.Real(5);
            std::string_view month;
            if (!MonthOf(Pt(row), month)) m_byMonth = false;
            if (!row.ywNull) {
                const std::string_view y = Yw(row);
                const bool opening = y.empty() || y == "0";
                row.layerReceipt = opening || (y == "4" && row.f == 1);
                row.averageReceipt = row.layerReceipt || y == "5";
                row.issue = y == "1" || y == "2" || y == "3" || (y == "4" && row.f == -1);
            }
        });
}

void CStockHistory::Read(CDaoDatabase* pDatabase, const CString& warehouse, const CString& goods, CStockHistory& h,
                         const std::vector<MonthMark>* marks) {
    h.Empty();
    // Design note 3: the marks before the rows.
    h.m_marked = marks || CChTables::HasMonthMarks(pDatabase);
    if (marks) h.m_marks = *marks;
    else if (h.m_marked) h.m_marks = ReadMarks(pDatabase, warehouse, goods);
    h.ReadRows(pDatabase, HistorySql(warehouse, goods, "PT Is Not Null"));
    h.Derive();
}

void CStockHistory::CopyRow(const CStockHistory& from, const Row& r) {
    Row& row = m_rows.emplace_back(r);
    row.text = static_cast<unsigned>(m_texts.size());
    m_texts.append(from.m_texts, r.text, static_cast<size_t>(r.ywLength) + r.gnoLength + r.ptLength);
}

bool CStockHistory::Patch(CDaoDatabase* pDatabase, const CString& warehouse, const CString& goods,
                          const CStockHistory& from, const std::vector<MonthMark>& marks, CStockHistory& h) {
    h.Empty();
    // The months whose mark came, went or changed, in order.
    std::vector<std::string> changed;
    size_t a = 0, b = 0;
    while (a < from.m_marks.size() || b < marks.size()) {
        if (b == marks.size() || (a < from.m_marks.size() && from.m_marks[a].month < marks[b].month)) {
            changed.push_back(from.m_marks[a++].month);
        } else if (a == from.m_marks.size() || marks[b].month < from.m_marks[a].month) {
            changed.push_back(marks[b++].month);
        } else {
            if (!(from.m_marks[a] == marks[b])) changed.push_back(marks[b].month);
            ++a;
            ++b;
        }
    }
    // The rows of other dates lie anywhere in the order: read whole when they changed.
    if (!changed.empty() && changed.front().empty()) return false;
    const size_t n = from.m_rows.size();
    // Design note 3: a statement a month costs more than the rows the other months keep.
    size_t moved = 0;
    for (const std::string& m : changed) moved += from.RowsOfMonth(m);
    if (!changed.empty() && (changed.size() - 1) * kStatementRows >= n - moved) return false;
    h.m_marked = true;
    h.m_marks = marks;
    h.m_rows.reserve(n);
    h.m_texts.reserve(from.m_texts.size());
    auto month = [&from](size_t i) { return from.Pt(from.m_rows[i]).substr(0, 6); };
    size_t i = 0;
    for (const std::string& m : changed) {
        while (i < n && month(i) < m) h.CopyRow(from, from.m_rows[i++]);
        while (i < n && month(i) == m) ++i;
        // The texts that start with the month: from it up to the next month's first text.
        std::string next = m;
        ++next.back();
        h.ReadRows(pDatabase, HistorySql(warehouse, goods,
                                         "PT>=" + SqlQuote(CString(m.c_str())) + " And PT<" + SqlQuote(CString(next.c_str()))));
    }
    while (i < n) h.CopyRow(from, from.m_rows[i++]);
    h.Derive();
    return true;
}

size_t CStockHistory::RowsOfMonth(const std::string& month) const {
    // The months follow each other in the rows' order (design note 3).
    auto from = [this](std::string_view value) {
        return std::lower_bound(m_rows.begin(), m_rows.end(), value,
                                [this](const Row& row, std::string_view v) { return Pt(row) < v; });
    };
    std::string next = month;
    ++next.back();
    return static_cast<size_t>(from(next) - from(month));
}

void CStockHistory::Derive() {
    CStockHistory& h = *this;
    const size_t n = h.m_rows.size();
    h.m_all.assign(n + 1, Sums());
    h.m_average.assign(n + 1, Sums());
    h.m_issueSums.assign(n + 1, Layer());
    h.m_layersBefore.assign(n + 1, 0);
    h.m_layerSums.assign(1, Layer());
    for (size_t i = 0; i < n; ++i) {
        const Row& r = h.m_rows[i];
        const double fq = r.f * r.nu, fm = r.f * r.my;
        h.m_all[i + 1] = {h.m_all[i].count + 1, h.m_all[i].quantity + fq, h.m_all[i].amount + fm};
        h.m_average[i + 1] = h.m_average[i];
        if (r.averageReceipt)
            h.m_average[i + 1] = {h.m_average[i].count + 1, h.m_average[i].quantity + fq, h.m_average[i].amount + fm};
        h.m_issueSums[i + 1] = h.m_issueSums[i];
        if (r.issue) h.m_issueSums[i + 1] = {h.m_issueSums[i].quantity + r.nu, h.m_issueSums[i].amount + r.my};
        h.m_layersBefore[i + 1] = h.m_layersBefore[i];
        if (r.layerReceipt) {
            const Layer& before = h.m_layerSums.back();
            h.m_layers.push_back({r.nu, r.my});
            h.m_layerRow.push_back(i);
            h.m_layerSums.push_back({before.quantity + r.nu, before.amount + r.my});
            ++h.m_layersBefore[i + 1];
        }
        if (r.ywNull || r.gnoNull) h.m_nullRows.push_back(i);
    }
    h.IndexDocuments();
    h.BuildSearchTrees();
}

size_t CStockHistory::DocumentSlot(std::string_view yw, std::string_view gno) const {
    const size_t mask = m_documentSlots.size() - 1;
    for (size_t slot = DocumentHash(yw, gno) & mask;; slot = (slot + 1) & mask) {
        const unsigned first = m_documentSlots[slot];
        if (first == 0) return slot;
        const Row& r = m_rows[first - 1];
        if (Yw(r) == yw && Gno(r) == gno) return slot;
    }
}

void CStockHistory::IndexDocuments() {
    // Twice the rows at least: the probes stay short, and a free slot ends every search.
    size_t slots = 2;
    while (slots < 2 * m_rows.size()) slots <<= 1;
    m_documentSlots.assign(slots, 0);
    m_nextOfDocument.assign(m_rows.size(), 0);
    // From the last row back, each row goes before the rows of its document already placed.
    for (size_t i = m_rows.size(); i-- > 0;) {
        const Row& r = m_rows[i];
        if (r.ywNull || r.gnoNull) continue;
        unsigned& first = m_documentSlots[DocumentSlot(Yw(r), Gno(r))];
        m_nextOfDocument[i] = first;
        first = static_cast<unsigned>(i + 1);
    }
}

void CStockHistory::BuildSearchTrees() {
    // Running maxima and minima of the layers' running quantities over
    // blocks, for the searches of the first and the last layer that reach a
    // quantity (the quantities of returns may be negative).
    const size_t n = m_layerSums.size();
    m_size = 1;
    while (m_size < n) m_size <<= 1;
    m_max.assign(2 * m_size, -HUGE_VAL);
    m_min.assign(2 * m_size, HUGE_VAL);
    for (size_t i = 0; i < n; ++i) m_max[m_size + i] = m_min[m_size + i] = m_layerSums[i].quantity;
    for (size_t i = m_size - 1; i >= 1; --i) {
        m_max[i] = std::max(m_max[2 * i], m_max[2 * i + 1]);
        m_min[i] = std::min(m_min[2 * i], m_min[2 * i + 1]);
    }
}

size_t CStockHistory::FirstSumAtLeast(size_t from, size_t to, double value) const {
    // The smallest i in [from, to) with m_layerSums[i].quantity >= value; to when none.
    if (from >= to) return to;
    size_t node = 1, lo = 0, hi = m_size;
    // Descend, keeping to the leftmost block that can hold the answer.
    struct Frame {
        size_t node, lo, hi;
    };
    Frame stack[64];
    int top = 0;
    stack[top++] = {node, lo, hi};
    while (top > 0) {
        const Frame f = stack[--top];
        if (f.hi <= from || f.lo >= to || m_max[f.node] < value) continue;
        if (f.hi - f.lo == 1) return f.lo;
        const size_t mid = (f.lo + f.hi) / 2;
        stack[top++] = {2 * f.node + 1, mid, f.hi};  // right after left
        stack[top++] = {2 * f.node, f.lo, mid};
    }
    return to;
}

size_t CStockHistory::LastSumAtMost(size_t from, size_t to, double value) const {
    // The largest i in [from, to) with m_layerSums[i].quantity <= value; to when none.
    if (from >= to) return to;
    struct Frame {
        size_t node, lo, hi;
    };
    Frame stack[64];
    int top = 0;
    stack[top++] = {1, 0, m_size};
    while (top > 0) {
        const Frame f = stack[--top];
        if (f.hi <= from || f.lo >= to || m_min[f.node] > value) continue;
        if (f.hi - f.lo == 1) return f.lo;
        const size_t mid = (f.lo + f.hi) / 2;
        stack[top++] = {2 * f.node, f.lo, mid};  // left after right
        stack[top++] = {2 * f.node + 1, mid, f.hi};
    }
    return to;
}

std::shared_ptr<const CStockHistory> CStockHistory::Find(CDaoDatabase* pDatabase, const CString& warehouse,
                                                         const CString& goods) {
    vx::dao::DbConnection& connection = pDatabase->RequireConnection();
    const vx::dao::DbConnection::ChangeStamp stamp = QuestionStamp(connection);
    const std::string key = warehouse.str() + '\x1f' + goods.str();
    std::shared_ptr<CStockHistory> kept;  // found good under an earlier stamp
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto it = g_slots.begin(); it != g_slots.end(); ++it) {
            if (it->stamp.connection != stamp.connection) continue;
            if (it->stamp.schema != stamp.schema) {
                Retire(*it);
                g_slots.erase(it);
                break;
            }
            g_slots.splice(g_slots.begin(), g_slots, it);
            auto found = it->histories.find(key);
            if (found != it->histories.end()) {
                if (found->second.stamp == stamp) return found->second.history;
                kept = found->second.history;
            }
            break;
        }
    }
    // Design note 3: a kept history is checked by its months' marks, and mended or read again,
    // the marks and the rows read in one committed state.
    std::shared_ptr<CStockHistory> history;
    {
        const vx::dao::DbConnection::ReadTransaction oneState(connection);
        // A kept history's marks, read in this state (a kept one means the file keeps them).
        std::optional<std::vector<MonthMark>> marks;
        if (kept && kept->m_marked) {
            marks = ReadMarks(pDatabase, warehouse, goods);
            if (*marks == kept->m_marks) {
                history = kept;
            } else if (kept->m_byMonth) {
                history = TakeSpare();
                if (!Patch(pDatabase, warehouse, goods, *kept, *marks, *history)) history->Empty();
            }
        }
        kept.reset();
        if (!history || !history->m_marked) {
            if (!history) history = TakeSpare();
            Read(pDatabase, warehouse, goods, *history, marks ? &*marks : nullptr);
        }
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    // A commit elsewhere during the read moves the stamp: then nothing is
    // kept under the older one. Rows read inside an open transaction may yet
    // be rolled back: not kept either.
    if (stamp.inTransaction || !(QuestionStamp(connection) == stamp)) return history;
    auto it = g_slots.begin();
    for (; it != g_slots.end(); ++it)
        if (it->stamp.connection == stamp.connection) break;
    if (it == g_slots.end()) {
        g_slots.push_front(Slot{stamp, {}});
        it = g_slots.begin();
        while (g_slots.size() > kMaxConnections) {
            Retire(g_slots.back());
            g_slots.pop_back();
        }
    } else if (it->stamp.schema != stamp.schema) {
        Retire(*it);
    }
    it->stamp = stamp;
    auto found = it->histories.find(key);
    if (found == it->histories.end()) {
        if (it->histories.size() >= kMaxHistories) Retire(*it);
        found = it->histories.emplace(key, Kept{}).first;
    }
    if (found->second.history != history) {
        LetGo(found->second.history);
        found->second.history = history;
    }
    found->second.stamp = stamp;
    return history;
}

void CStockHistory::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (Slot& slot : g_slots) Retire(slot);
    g_slots.clear();
}

void CStockHistory::Empty() {
    m_rows.clear();
    m_texts.clear();
    m_all.clear();
    m_average.clear();
    m_layers.clear();
    m_layerRow.clear();
    m_layerSums.clear();
    m_issueSums.clear();
    m_layersBefore.clear();
    m_documentSlots.clear();
    m_nextOfDocument.clear();
    m_nullRows.clear();
    m_size = 1;
    m_max.clear();
    m_min.clear();
    m_marks.clear();
    m_marked = false;
    m_byMonth = true;
}

size_t CStockHistory::RowsUpTo(const CString& date) const {
    const std::string d = Fold(date);
    auto it = std::upper_bound(m_rows.begin(), m_rows.end(), std::string_view(d),
                               [this](std::string_view value, const Row& row) { return value < Pt(row); });
    return static_cast<size_t>(it - m_rows.begin());
}

bool CStockHistory::LeftOut(const Row& row, std::string_view kind, std::string_view number) const {
    // "(Yw<>kind Or GNO<>number)" keeps a row only when one of the two is true.
    const bool otherKind = !row.ywNull && Yw(row) != kind;
    const bool otherNumber = !row.gnoNull && Gno(row) != number;
    return !(otherKind || otherNumber);
}

std::vector<size_t> CStockHistory::DocumentRows(size_t end, int kind, const CString& number) const {
    std::vector<size_t> rows;
    if (number.IsEmpty()) return rows;
    const std::string k = KindText(kind), g = Fold(number);
    // The document's rows come in row order; rows with a null in Yw or GNO join them.
    for (unsigned at = m_documentSlots[DocumentSlot(k, g)]; at != 0 && at - 1 < end; at = m_nextOfDocument[at - 1])
        rows.push_back(at - 1);
    const size_t own = rows.size();
    for (size_t i : m_nullRows)
        if (i < end && LeftOut(m_rows[i], k, g)) rows.push_back(i);
    if (rows.size() > own) std::inplace_merge(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(own), rows.end());
    return rows;
}

CStockHistory::Sums CStockHistory::OnHand(const CString& date, int kind, const CString& number) const {
    const size_t end = RowsUpTo(date);
    Sums sums = m_all[end];
    for (size_t i : DocumentRows(end, kind, number)) {
        const Row& r = m_rows[i];
        sums.count -= 1;
        sums.quantity -= r.f * r.nu;
        sums.amount -= r.f * r.my;
    }
    return sums;
}

CStockHistory::Sums CStockHistory::AverageReceipts(const CString& date, int kind, const CString& number) const {
    const size_t end = RowsUpTo(date);
    Sums sums = m_average[end];
    for (size_t i : DocumentRows(end, kind, number)) {
        const Row& r = m_rows[i];
        if (!r.averageReceipt) continue;
        sums.count -= 1;
        sums.quantity -= r.f * r.nu;
        sums.amount -= r.f * r.my;
    }
    return sums;
}

CStockHistory::LayerView CStockHistory::Layers(const CString& date, int kind, const CString& number) const {
    LayerView view;
    view.history = this;
    const size_t end = RowsUpTo(date);
    view.end = m_layersBefore[end];
    view.issuedQuantity = m_issueSums[end].quantity;
    view.issuedAmount = m_issueSums[end].amount;
    for (size_t i : DocumentRows(end, kind, number)) {
        const Row& r = m_rows[i];
        if (r.issue) {
            view.issuedQuantity -= r.nu;
            view.issuedAmount -= r.my;
        }
        if (r.layerReceipt) view.excluded.push_back(m_layersBefore[i]);
    }
    return view;
}

}  // namespace vx::inventory
