#include "ledger/vouchers/ShownVoucher.h"

#include "core/db/ListRowRefusal.h"
#include "core/db/StalePage.h"

namespace {

// The header with the review state of another reading: reviewer and state.
CVoucherHeader WithReviewOf(CVoucherHeader header, const CVoucherHeader& other) {
    header.OPN = other.OPN;
    header.MK = other.MK;
    return header;
}

}  // namespace

CShownVoucher CShownVoucher::Row(const CVoucherHeader& header) {
    CShownVoucher row;
    row.header = header;
    row.withLines = false;
    return row;
}

bool CShownVoucher::Load(const CString& month, const CString& number, CDaoDatabase* pDatabase) {
    lines.RemoveAll();
    const CVoucherHeader store;
    if (!store.Load(month, number, header, pDatabase)) return false;
    if (withLines) store.LoadLines(month, number, lines, pDatabase);
    return true;
}

bool CShownVoucher::SameApartFromReview(const CShownVoucher& now) const {
    if (WithReviewOf(header, now.header) != now.header) return false;
    if (!withLines) return true;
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
