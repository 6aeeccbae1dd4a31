/*
 * Keeps the voucher list's filter as a list of texts and turns it into an SQL condition. Read
 * fills the header fields, class code and flags from fixed text positions, and Write puts them
 * back at the same positions, so the two must change together. SetFlag keeps opposing flags apart,
 * and BuildCondition joins the criteria that are set, taking the closed month as text in the form
 * ClosedMonthText returns.
 */
#include "ledger/vouchers/VoucherListFilter.h"

#include <cstdio>

#include "core/db/DbQueries.h"
#include "platform/dao/SqlText.h"

namespace {

// The text at the index, empty beyond the list.
CString TextAt(const CStringArray& texts, int index) { return index < texts.GetSize() ? texts[index] : CString(); }

// Text without a leading number leaves value at 0, so a missing or empty entry reads as an unset
// flag.
int ReadFlag(const CString& text) {
    int value = 0;
    std::sscanf(text.GetString(), "%d", &value);
    return value;
}

CString FlagText(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// The partners a set flag clears, by flag.
constexpr int kCleared[4][2] = {
    {CVoucherListFilter::kCancellable, CVoucherListFilter::kReviewed},
    {CVoucherListFilter::kReviewable, CVoucherListFilter::kUnreviewed},
    {CVoucherListFilter::kReviewed, CVoucherListFilter::kCancellable},
    {CVoucherListFilter::kUnreviewed, CVoucherListFilter::kReviewable},
};

}  // namespace

// Every field is overwritten: entries beyond a short list become empty texts or 0. Flags are taken
// as stored, without SetFlag's exclusions.
void CVoucherListFilter::Read(const CStringArray& texts) {
    header.TT = TextAt(texts, kMonthText);
    header.CER = TextAt(texts, kNumberText);
    header.T = TextAt(texts, kDateText);
    m_flags[kReviewable] = ReadFlag(TextAt(texts, kReviewableText));
    m_flags[kCancellable] = ReadFlag(TextAt(texts, kCancellableText));
    classCode = TextAt(texts, kClassText);
    header.OPP = TextAt(texts, kMakerText);
    header.OPN = TextAt(texts, kReviewerText);
    m_flags[kUnreviewed] = ReadFlag(TextAt(texts, kUnreviewedText));
    m_flags[kReviewed] = ReadFlag(TextAt(texts, kReviewedText));
}

void CVoucherListFilter::Write(CStringArray& texts) const {
    texts.SetAtGrow(kMonthText, header.TT);
    texts.SetAtGrow(kNumberText, header.CER);
    texts.SetAtGrow(kDateText, header.T);
    texts.SetAtGrow(kReviewableText, FlagText(m_flags[kReviewable]));
    texts.SetAtGrow(kCancellableText, FlagText(m_flags[kCancellable]));
    texts.SetAtGrow(kClassText, classCode);
    texts.SetAtGrow(kMakerText, header.OPP);
    texts.SetAtGrow(kReviewerText, header.OPN);
    texts.SetAtGrow(kUnreviewedText, FlagText(m_flags[kUnreviewed]));
    texts.SetAtGrow(kReviewedText, FlagText(m_flags[kReviewed]));
}

void CVoucherListFilter::SetFlag(Flag flag, bool on) {
    m_flags[flag] = on ? 1 : 0;
    if (!on) return;
    // The row is picked by the flag's enum value, so kCleared must follow the enum's order.
    // Switching a flag off returns earlier and leaves its partners alone.
    for (int cleared : kCleared[flag]) m_flags[cleared] = 0;
}

CString CVoucherListFilter::BuildCondition(const CString& operatorNo, const CString& closedMonth) const {
    CString condition;
    if (!header.TT.IsEmpty()) condition += " And TT=" + SqlQuote(header.TT);
    // The class code is escaped before the star is added, so only that star acts as a wildcard.
    if (!classCode.IsEmpty()) condition += " And CER Like " + SqlQuote(SqlLikeLiteral(classCode) + "*");
    if (!header.OPP.IsEmpty()) condition += " And OPP=" + SqlQuote(header.OPP);
    if (!header.OPN.IsEmpty()) condition += " And OPN=" + SqlQuote(header.OPN);
    if (m_flags[kReviewable]) condition += " And OPP<>" + SqlQuote(operatorNo) + " And (OPN='' Or OPN=NULL)";
    // Months compare as text, which needs two digits on both sides: "10" sorts after "03" but not
    // after "3".
    if (m_flags[kCancellable]) condition += " And OPN=" + SqlQuote(operatorNo) + " And TT>" + SqlQuote(closedMonth);
    if (m_flags[kUnreviewed]) condition += " And (OPN='' Or OPN=NULL)";
    if (m_flags[kReviewed]) condition += " And OPN<>'' And OPN<>NULL";
    // Each criterion starts with the five characters " And "; dropping the first five leaves
    // "TT='03' And ...". With no criteria the result stays empty.
    return condition.IsEmpty() ? condition : condition.Mid(5);
}

CString CVoucherListFilter::ClosedMonthText(CDaoDatabase* pDatabase) {
    CString month;
    // An empty SysTab gives 0, hence "00", which sorts before "01" and so leaves every month open.
    month.Format("%02d", QueryLong(pDatabase, "Select iif(Count(*)>0,Max(MM),0) From SysTab"));
    return month;
}

int CVoucherListFilter::SplitKeys(const CString& text, CStringArray& keys) {
    keys.RemoveAll();
    // Keys are cut at a fixed width with no separator; a remainder shorter than kKeyLength is
    // dropped.
    for (int start = 0; start + kKeyLength <= text.GetLength(); start += kKeyLength)
        keys.Add(text.Mid(start, kKeyLength));
    return static_cast<int>(keys.GetSize());
}
