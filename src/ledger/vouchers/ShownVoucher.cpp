#include "ledger/vouchers/ShownVoucher.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "core/db/LineDigest.h"
#include "core/db/ListRowRefusal.h"
#include "core/db/StalePage.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/SqlText.h"

namespace {

// A voucher's key as the file's comparisons take it: month and number without
// the blanks around them, their ASCII letters in one case (a double-byte
// character left as it is).
std::string FoldedKey(const CString& month, const CString& number) {
    std::string key;
    key.reserve(static_cast<size_t>(month.GetLength() + number.GetLength() + 1));
    auto add = [&key](const CString& text) {
        const std::string& s = text.str();
        size_t i = s.find_first_not_of(' ');
        for (; i < s.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80 && i + 1 < s.size()) {
                key += s[i];
                key += s[++i];
            } else {
                key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            }
        }
    };
    add(month);
    key += '_';
    add(number);
    return key;
}

// The lines of P0 meeting `where`, in the order the file gives them: each
// line's digest (its number and fields as read, CLineDigest) goes to
// line(key) of its voucher. A fill and a compare read the lines the same way,
// so that unchanged lines give the same digest; no order is asked for, which
// would cost the read a sort.
template <class Line>
void ForEachLineDigest(const CString& where, CDaoDatabase* pDatabase, Line line) {
    CDaoRecordset rs(pDatabase);
    rs.Open(AFX_DAO_USE_DEFAULT_TYPE, "Select TT,CER,RN,MRY,KNO,OPNO,F,MY,NU From P0 " + where, dbForwardOnly);
    CString month, number, lastMonth, lastNumber, text;
    std::string key;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        rs.ReadText(0, month);
        rs.ReadText(1, number);
        // The lines of a voucher mostly come together: its key is made once for them.
        if (key.empty() || month != lastMonth || number != lastNumber) {
            key = FoldedKey(month, number);
            lastMonth = month;
            lastNumber = number;
        }
        CLineDigest digest;
        digest.Long(rs.ReadLong(2));
        for (int column = 3; column <= 5; ++column) {
            rs.ReadText(column, text);
            digest.Text(text);
        }
        digest.Long(static_cast<std::int32_t>(std::lround(rs.ReadDouble(6))));
        digest.Number(rs.ReadDouble(7));
        digest.Number(rs.ReadDouble(8));
        digest.EndLine();
        line(key, digest.Value());
    }
    rs.Close();
}

// The header with the review state of another reading: reviewer and state.
CVoucherHeader WithReviewOf(CVoucherHeader header, const CVoucherHeader& other) {
    header.OPN = other.OPN;
    header.MK = other.MK;
    return header;
}

}  // namespace

CShownVoucher CShownVoucher::Row(const CVoucherHeader& header, std::uint64_t linesDigest) {
    CShownVoucher row;
    row.header = header;
    row.withLines = false;
    row.linesDigest = linesDigest;
    return row;
}

int CShownVoucher::ReadRows(const CString& condition, std::vector<CShownVoucher>& rows, CDaoDatabase* pDatabase) {
    CVoucherHeaderArray headers;
    CVoucherHeader().LoadList(condition, headers, pDatabase);
    const size_t first = rows.size();
    std::unordered_map<std::string, size_t> place;
    place.reserve(static_cast<size_t>(headers.GetSize()));
    rows.reserve(first + static_cast<size_t>(headers.GetSize()));
    for (INT_PTR i = 0; i < headers.GetSize(); ++i) {
        place.emplace(FoldedKey(headers[i].TT, headers[i].CER), rows.size());
        rows.push_back(Row(headers[i], 0));
    }
    if (headers.IsEmpty()) return 0;
    // The lines of the vouchers listed: all vouchers' or, for a condition on
    // the headers, those of the months and numbers it selects (a few more
    // may come, and are passed over).
    const CString where = condition.IsEmpty() ? CString("Where CER<>''")
                                              : "Where TT In (Select TT From CerDir Where " + condition +
                                                    ") And CER In (Select CER From CerDir Where " + condition + ")";
    std::vector<CLineSetDigest> digests(rows.size() - first);
    std::string lastKey;
    CLineSetDigest* at = nullptr;
    ForEachLineDigest(where, pDatabase, [&](const std::string& key, std::uint64_t line) {
        if (key != lastKey || lastKey.empty()) {
            const auto found = place.find(key);
            at = found == place.end() ? nullptr : &digests[found->second - first];
            lastKey = key;
        }
        if (at) at->Add(line);
    });
    for (size_t i = first; i < rows.size(); ++i) rows[i].linesDigest = digests[i - first].Value();
    return static_cast<int>(rows.size() - first);
}

std::uint64_t CShownVoucher::StoredLinesDigest(const CString& month, const CString& number,
                                               CDaoDatabase* pDatabase) {
    CLineSetDigest digest;
    ForEachLineDigest("Where TT=" + SqlQuote(month) + " And CER=" + SqlQuote(number), pDatabase,
                      [&](const std::string&, std::uint64_t line) { digest.Add(line); });
    return digest.Value();
}

bool CShownVoucher::Load(const CString& month, const CString& number, CDaoDatabase* pDatabase) {
    lines.RemoveAll();
    const CVoucherHeader store;
    if (!store.Load(month, number, header, pDatabase)) return false;
    if (withLines) store.LoadLines(month, number, lines, pDatabase);
    else linesDigest = StoredLinesDigest(month, number, pDatabase);
    return true;
}

bool CShownVoucher::SameApartFromReview(const CShownVoucher& now) const {
    if (WithReviewOf(header, now.header) != now.header) return false;
    if (!withLines) return linesDigest == now.linesDigest;
    return FirstChangedRow(lines.GetSize(), now.lines.GetSize(),
                           [&](std::ptrdiff_t i) { return lines[i] == now.lines[i]; }) < 0;
}

CShownVoucher::Change CShownVoucher::ChangeInStore(CDaoDatabase* pDatabase) const {
    CShownVoucher now;
    now.withLines = withLines;
    if (!now.Load(header.TT, header.CER, pDatabase)) return kDeleted;
    if (!SameApartFromReview(now)) return kChanged;
    return now.header == header ? kUnchanged : !now.header.OPN.IsEmpty() ? kReviewed : kChanged;
}

CString CShownVoucher::Refusal(Change change, const char* action) const {
    if (change == kUnchanged) return CString();
    const CString label = header.TT + "月份" + header.CER + "号凭证";
    if (!withLines)
        return ListRowRefusal(label, change == kDeleted ? EListRowChange::kDeleted : EListRowChange::kChanged,
                              action);
    const char* what = change == kDeleted ? "删除" : change == kReviewed ? "复核" : "修改";
    return label + "在本页读出之后已被" + what + "，本页没有" + action + "，请重新打开该凭证！";
}
