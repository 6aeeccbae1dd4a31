#include "inventory/documents/ChDjDeletion.h"

#include <string>
#include <unordered_map>

#include "core/db/ListRowRefusal.h"
#include "inventory/documents/P3Record.h"
#include "ledger/vouchers/VoucherHeader.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/SqlText.h"

int CChDjDeletion::ReadShown(int kind, const CString& condition, CChDjShownList& shown, CDaoDatabase* pDatabase) {
    CGdDirArray headers;
    vx::inventory::ReadHeaders(kind, condition, headers, pDatabase);
    const size_t first = shown.size();
    // A document without lines has the digest of no line.
    const std::uint64_t none = CP3Digest().Value();
    std::unordered_map<std::string, size_t> place;
    place.reserve(static_cast<size_t>(headers.GetSize()));
    for (INT_PTR i = 0; i < headers.GetSize(); ++i) {
        place.emplace(headers[i].GNO.str(), shown.size());
        shown.push_back({std::move(headers[i]), none});
    }
    if (headers.IsEmpty()) return static_cast<int>(shown.size() - first);
    // The lines of the documents shown, in number order: all of the kind's, or those of the headers
    // the condition (which names the header's columns) selects.
    CString yw;
    yw.Format("Yw='%d'", kind);
    CP3Reader reader("Where " + yw +
                         (condition.IsEmpty() ? CString(" And GNo<>''")
                                              : " And GNo In (Select GNo From GdDir Where " + yw + condition + ")"),
                     "Order By GNo,RN", pDatabase);
    CP3Digest digest;
    CString current;
    size_t at = 0;
    bool known = false;
    auto finish = [&] {
        if (known) shown[at].lines = digest.Value();
    };
    bool any = false;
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
    return static_cast<int>(shown.size() - first);
}

CChDjDeletion::Outcome CChDjDeletion::Delete(const CChDjShown& shown, CString& message) {
    message.Empty();
    const CString number = shown.header.GNO;
    CGdDirRecord expected = shown.header;
    for (const VoucherKey& v : m_vouchers) CChDjCore::BlankVoucherReferences(expected, v.month, v.number);
    std::vector<VoucherKey> deleted;
    {
        CDaoTransaction transaction(m_pDatabase);
        // Under the lock: the document as the list read it, or nothing is deleted.
        CGdDirRecord stored;
        if (!stored.Read(m_nKind, number, m_pDatabase)) return kGone;
        if (stored != expected || CP3Digest::OfDocument(m_nKind, number, m_pDatabase) != shown.lines) {
            message = ListRowRefusal(CChDjCore::DocumentName(number), EListRowChange::kChanged);
            return kChanged;
        }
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
        change.beforeLines = shown.lines;
        change.stored = false;
        m_documents.push_back(change);
    }
    return kDeleted;
}
