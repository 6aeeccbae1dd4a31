#include "inventory/documents/ChDjDeletion.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/db/ListRowRefusal.h"
#include "inventory/catalogue/ChTables.h"
#include "inventory/documents/P3Record.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/base/CodePage.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqlText.h"

namespace {

constexpr int kShownHeaderTexts = 14;

// A header text as the header's own reads give it: without the white space that ends it, in
// the program's code page; the record's storage is reused.
void ShownText(std::string_view utf8, CString& to) {
    size_t n = utf8.size();
    while (n > 0 && (utf8[n - 1] == ' ' || (utf8[n - 1] >= '\t' && utf8[n - 1] <= '\r'))) --n;
    utf8 = utf8.substr(0, n);
    std::string& out = to.str();
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) < 0x80) continue;
        vx::Utf8ToGbkInto(utf8, out);
        return;
    }
    out.assign(utf8);
}

// What a header row carries beside the header: nothing, the file's write number, or the document's mark.
enum class ShownBeside { kNothing, kWriteNumber, kMark };

// The headers of the kind meeting the condition, in number order, each with what goes beside it.
CString ShownSql(int kind, int items, ShownBeside beside, const CString& condition) {
    CString sql = "Select Yw,GNo,PTT,PT,TT,T,Cer,STT,ST,SCer,FNo,Op0,Op1,Op2";
    for (int i = 0; i < items; ++i) sql.AppendFormat(",Nt%d", i);
    switch (beside) {
    case ShownBeside::kNothing: sql += " From GdDir"; break;
    case ShownBeside::kWriteNumber: sql += ",(Select N From MSysVxGdClock) From GdDir"; break;
    case ShownBeside::kMark: sql += ",MARK From GdDir Left Join MSysVxGdMark On (MGNO=GNo And MYW=Yw)"; break;
    }
    sql.AppendFormat(" Where Yw='%d'", kind);
    return sql + condition + " Order By GNo";
}

// Hands each row of ShownSql(kind, ...) to row(statement row, the header's item count), straight from
// the statement: what goes beside the header is its column 14 + items.
template <class Row>
void QueryShown(int kind, ShownBeside beside, const CString& condition, CDaoDatabase* pDatabase, Row row) {
    CString kindText;
    kindText.Format("%d", kind);
    const int items = vx::inventory::GetHeaderItemCount(kindText, pDatabase);
    const CString sql = ShownSql(kind, items, beside, condition);
    pDatabase->RequireConnection().QueryEach(
        vx::dao::StatementToUtf8(std::string_view(sql.GetString(), static_cast<size_t>(sql.GetLength()))),
        [&](const vx::dao::DbStatementRow& r) { row(r, items); });
}

// The header of a row of ShownSql.
void ReadShownHeader(const vx::dao::DbStatementRow& r, int items, CGdDirRecord& h) {
    CString* texts[kShownHeaderTexts] = {&h.YW, &h.GNO, &h.PTT, &h.PT,  &h.TT,  &h.T,   &h.CER,
                                         &h.STT, &h.ST, &h.SCER, &h.FNO, &h.OP0, &h.OP1, &h.OP2};
    for (int i = 0; i < kShownHeaderTexts; ++i) ShownText(r.Text(i), *texts[i]);
    h.NT.SetSize(items);
    for (int i = 0; i < items; ++i) ShownText(r.Text(kShownHeaderTexts + i), h.NT[i]);
}

// The digest of each shown document's lines (a file without marks), read in one statement: all of
// the kind's lines, or those of the headers the condition (which names the header's columns) selects.
void DigestShownLines(int kind, const CString& condition, CChDjShownList& shown, size_t first,
                      CDaoDatabase* pDatabase) {
    // A document without lines has the digest of no line.
    const std::uint64_t none = CP3Digest().Value();
    std::unordered_map<std::string, size_t> place;
    place.reserve(shown.size() - first);
    for (size_t i = first; i < shown.size(); ++i) {
        shown[i].lines = none;
        place.emplace(shown[i].header.GNO.str(), i);
    }
    CString yw;
    yw.Format("Yw='%d'", kind);
    CP3Reader reader("Where " + yw +
                         (condition.IsEmpty() ? CString(" And GNo<>''")
                                              : " And GNo In (Select GNo From GdDir Where " + yw + condition + ")"),
                     "Order By GNo,RN", pDatabase);
    CP3Digest digest;
    CString current;
    size_t at = 0;
    bool known = false, any = false;
    auto finish = [&] {
        if (known) shown[at].lines = digest.Value();
    };
    while (reader.Next()) {
        if (!any || reader.Number() != current) {
            finish();
            any = true;
            current = reader.Number();
            const auto found = place.find(current.str());
            known = found != place.end();
            if (known) at = found->second;
            digest = CP3Digest();
        }
        digest.Add(reader.Line());
    }
    finish();
}

}  // namespace

int CChDjDeletion::ReadShown(int kind, const CString& condition, CChDjShownList& shown, CDaoDatabase* pDatabase) {
    const size_t first = shown.size();
    const bool marked = CChTables::HasDocumentMarks(pDatabase);
    // Without marks, the headers and the lines as one commit left them.
    std::optional<vx::dao::DbConnection::ReadTransaction> read;
    if (!marked) read.emplace(pDatabase->RequireConnection());
    QueryShown(kind, marked ? ShownBeside::kWriteNumber : ShownBeside::kNothing, condition, pDatabase,
               [&](const vx::dao::DbStatementRow& r, int items) {
                   CChDjShown& s = shown.emplace_back();
                   ReadShownHeader(r, items, s.header);
                   s.marked = marked;
                   if (marked) s.readAt = r.Integer(kShownHeaderTexts + items);
               });
    if (!marked && shown.size() > first) DigestShownLines(kind, condition, shown, first, pDatabase);
    return static_cast<int>(shown.size() - first);
}

CChDjDeletion::Outcome CChDjDeletion::Delete(const CChDjShown& shown, CString& message) {
    message.Empty();
    const CString number = shown.header.GNO;
    CGdDirRecord expected = shown.header;
    for (const VoucherKey& v : m_vouchers) CChDjCore::BlankVoucherReferences(expected, v.month, v.number);
    std::vector<VoucherKey> deleted;
    std::uint64_t lines = shown.lines;
    {
        CDaoTransaction transaction(m_pDatabase);
        // Under the lock: the document as the list read it, or nothing is deleted. Marked, it was
        // written last before the list read it.
        CGdDirRecord stored;
        bool found = false, written = false;
        QueryShown(m_nKind, shown.marked ? ShownBeside::kMark : ShownBeside::kNothing, " And GNo=" + SqlQuote(number),
                   m_pDatabase, [&](const vx::dao::DbStatementRow& r, int items) {
                       if (found) return;
                       found = true;
                       ReadShownHeader(r, items, stored);
                       const int mark = kShownHeaderTexts + items;
                       written = shown.marked && (r.IsNull(mark) || r.Integer(mark) > shown.readAt);
                   });
        if (!found) return kGone;
        bool same = stored == expected && !written;
        if (same && !shown.marked) same = CP3Digest::OfDocument(m_nKind, number, m_pDatabase) == shown.lines;
        if (!same) {
            message = ListRowRefusal(CChDjCore::DocumentName(number), EListRowChange::kChanged);
            return kChanged;
        }
        // The lines the document goes with, for its open pages: the document's own, read alone.
        if ((m_nWhat & kDocument) && shown.marked) lines = CP3Digest::OfDocument(m_nKind, number, m_pDatabase);
        const CVoucherHeader store;
        auto deleteVoucher = [&](const CString& month, const CString& voucher) {
            if (voucher.IsEmpty()) return true;
            for (const VoucherKey& v : deleted)
                if (v.month == month && v.number == voucher) return true;
            if (!store.Delete(month, voucher, 1, m_pDatabase)) return false;
            deleted.push_back({month, voucher});
            return true;
        };
        bool ok = true;
        if (m_nWhat & kIncomeVoucher) ok = deleteVoucher(stored.STT, stored.SCER);
        if (ok && (m_nWhat & kVoucher)) ok = deleteVoucher(stored.TT, stored.CER);
        if (ok && (m_nWhat & kDocument)) {
            CString refusal;
            ok = CGdDirRecord::Delete(m_nKind, number, false, m_pDatabase, &refusal);
            if (!refusal.IsEmpty()) {
                message = refusal;
                return kNoRight;
            }
        }
        if (!ok) {
            message = number + "号单不能被删除！";
            return kRefused;
        }
        transaction.Commit();
    }
    m_vouchers.insert(m_vouchers.end(), deleted.begin(), deleted.end());
    if (m_nWhat & kDocument) {
        CChDjOwnChange change;
        change.kind = m_nKind;
        change.before = expected;
        change.beforeLines = lines;
        change.stored = false;
        m_documents.push_back(change);
    }
    return kDeleted;
}
