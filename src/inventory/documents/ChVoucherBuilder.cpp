/*
 * Turns a batch of stored inventory documents into the lines of one voucher, then marks those
 * documents with the voucher's month and number. BuildLines reads the batch, posts the document
 * lines into numbered groups by process kind, leaves out whole documents that cannot be posted,
 * and narrows m_numbers to the rest, with m_kept holding the index of each in m_read.
 * WriteBackReferences depends on that pairing: it first checks that the documents are still as the
 * build read them, then updates them chunk by chunk. It can refuse after some updates have run, so
 * it belongs inside a transaction that a refusal rolls back.
 */
#include "inventory/documents/ChVoucherBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "ledger/vouchers/VoucherGenerator.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/JetValues.h"
#include "platform/dao/SqlText.h"

namespace {

// No summary holds a lone line feed: it marks a group whose lines disagree.
const char kMixedSummary[] = "\n";
const char kCrLf[] = "\r\n";

// Any non-zero value counts as set. Parameter 11 does not go through here, because BuildLines
// tests it for exactly 1.
bool Param(int index) { return GetChParam(index) != 0; }

// "／(1+税率)" when the price holds the tax and the booked amount does not, "×(1+税率)" the other way round.
CString AmountFactor(int price, int booked) {
    if (Param(price) && !Param(booked)) return "／(1+税率)";
    if (!Param(price) && Param(booked)) return "×(1+税率)";
    return CString();
}

// With parameter 7 set the income is booked with its tax inside, so there is no tax line to
// describe. Otherwise a price holding the tax has it taken out (113 at 13% gives 13), and a price
// without it has it computed on top (100 at 13% gives 13).
CString SalesTaxFactor() {
    if (Param(7)) return CString();
    return Param(3) ? "×税率／(1+税率)" : "×税率";
}

CString KindText(int kind) {
    CString text;
    text.Format("%d", kind);
    return text;
}

// The standard summary of a line of the group.
CString StandardSummary(int kind, int group, int direction) {
    switch (kind) {
        case 0: return group == 0 ? "进货" : group == 5 ? "应付进货款" : CString();
        case 1:
        case 6:
        case 7: {
            static const char* const texts[] = {"转出销售成本", "销货", "销售成本转入", "", "销货计提", "应收货款"};
            // The table is indexed without a check, so a group here must be 0 to 5. BuildLines
            // posts these kinds to groups 0, 1, 2, 4 and 5; a further group needs an entry added.
            return texts[group];
        }
        case 2:
            if (group == 0) return "内部调货成本转出";
            // In group 5 the direction tells the two lines of a transfer apart: for a source line
            // with F = -1, BuildLines gives the price line direction 1 and the price difference
            // direction -1.
            return direction < 0 ? "调入货物差价" : "调入货物售价";
        case 3: return direction < 0 ? "内部领用货物" : "领用货物成本";
        case 4: return direction < 0 ? "移库转出成本" : "移库转入成本";
        case 5: return "存损溢调整";
        default: break;
    }
    return CString();
}

// Whether the numbers [from, to) are texts of plain characters that the file's collation tells
// apart (none equal to another but for case or trailing blanks), and the lowest and highest of
// them in its order: each names another document, so a range of as many documents as numbers
// that holds them all holds nothing else.
bool DistinctRange(const CStringArray& numbers, INT_PTR from, INT_PTR to, CString& lowest, CString& highest) {
    // The views point into the strings of numbers, which must stay unchanged until the two bounds
    // have been copied out.
    std::vector<std::string_view> sorted;
    sorted.reserve(static_cast<size_t>(to - from));
    for (INT_PTR i = from; i < to; ++i) {
        const std::string_view n(numbers[i].GetString(), static_cast<size_t>(numbers[i].GetLength()));
        for (char c : n)
            if (static_cast<unsigned char>(c) >= 0x80) return false;  // compared as the file keeps it: UTF-8
        sorted.push_back(n);
    }
    const auto compare = [](std::string_view a, std::string_view b) {
        return vx::dao::CompareJetText(a.data(), a.size(), b.data(), b.size());
    };
    // A batch already in order skips the sort. The order test lets equal neighbours through, and
    // the loop below refuses them.
    if (!std::is_sorted(sorted.begin(), sorted.end(), [&](auto a, auto b) { return compare(a, b) < 0; }))
        std::sort(sorted.begin(), sorted.end(), [&](auto a, auto b) { return compare(a, b) < 0; });
    if (sorted.empty()) return false;
    for (size_t i = 1; i < sorted.size(); ++i)
        if (compare(sorted[i - 1], sorted[i]) == 0) return false;
    lowest = CString(sorted.front().data(), static_cast<int>(sorted.front().size()));
    highest = CString(sorted.back().data(), static_cast<int>(sorted.back().size()));
    return true;
}

// Something must follow the hyphen: "113-01" lies below "113", while "113-" and "1131" do not.
bool Below(const CString& code, const CString& root) {
    return code.GetLength() > root.GetLength() + 1 && code.Left(root.GetLength() + 1) == root + "-";
}

}  // namespace

// Takes just the numbers from the batch; BuildLines reads the headers and lines afresh, so what
// the caller's records hold besides the number has no effect here.
CChVoucherBuilder::CChVoucherBuilder(int processKind, const CGdDirArray& batch) : m_nKind(processKind) {
    m_numbers.SetSize(batch.GetSize());
    for (INT_PTR i = 0; i < batch.GetSize(); ++i) m_numbers[i] = batch[i].GNO;
}

// Kinds 6 and 7 are further ways of processing the stored documents of kind 1, so queries must use
// this kind and not m_nKind.
int CChVoucherBuilder::DocumentKind() const { return m_nKind == 6 || m_nKind == 7 ? 1 : m_nKind; }

// The wording follows the same parameter pairs that BuildLines hands to AdjustTax, 2 and 6 for
// purchase and cost amounts, 3 and 7 for sales. A change to the calculation has to be repeated
// here, or the text will describe another voucher.
CString CChVoucherBuilder::ExplanationText(int kind) {
    const CString a = AmountFactor(2, 6), s = AmountFactor(3, 7), t = SalesTaxFactor();
    const CString receivable = CString("应收账款等  开单金额") + (Param(3) ? "" : "×(1+税率)");
    const CString tax = Param(7) ? CString() : "        应交税金  开单金额" + t;
    CString text = CString("        生成记账凭证") + kCrLf;
    switch (kind) {
        case 0: text += "借：存货  进货单金额" + a + kCrLf + "    贷：应付账款等  进货单金额" + a; break;
        case 1: text += "借：" + receivable + kCrLf + "    贷：主营业务收入  开单金额" + s + kCrLf + tax; break;
        case 2:
            text += CString("借：存货(售价)  零售价") + kCrLf + "    贷：存货(进价)  成本金额" + a + kCrLf +
                    "        存货进销差价  售价-成本";
            break;
        case 3: text += "借：成本费用  存货成本" + a + kCrLf + "    贷：存货  存货成本" + a; break;
        case 4: text += "借：存货(源库)  源库成本" + a + kCrLf + "    贷：存货(目标库)  源库成本" + a; break;
        case 5:
            text += "借：存货  调增部份" + a + kCrLf + "    贷：存货  调减部份" + a + kCrLf + kCrLf +
                    "    注：用户应补充对存货盘(亏)处理的分录";
            break;
        case 6: text += "借：主营业务成本  成本金额" + a + kCrLf + "    贷：存货  成本金额" + a + kCrLf; break;
        case 7:
            text += "借：主营业务成本  成本金额" + a + kCrLf + "    " + receivable + kCrLf + "    贷：存货  成本金额" + a +
                    kCrLf + "　　　　主营业务收入  开单金额" + s + kCrLf + tax;
            break;
        default: break;
    }
    return text;
}

// p says that the amount holds the tax, q that the booked amount shall; when they agree the amount
// passes unchanged. The rate is a percentage: at 13, an amount of 113 with p alone gives 100, and
// 100 with q alone gives 113. perDocument takes the given tax in place of the computed one.
// Rounding applies to the computed tax, not to the result.
double CChVoucherBuilder::AdjustTax(double amount, double rate, bool p, bool q, bool perDocument, double tax) {
    if (p && !q) return amount - (perDocument ? tax : RoundDouble(amount * rate / (rate + 100), 2));
    if (!p && q) return amount + (perDocument ? tax : RoundDouble(amount * rate / 100, 2));
    return amount;
}

void CChVoucherBuilder::AddLine(int group, const CVoucherLine& line) {
    if (group < 0 || group >= kGroups) return;
    // The tracker follows the source lines' own summaries, including those of lines merged below.
    // Leading empty summaries are ignored, but an empty one after a text counts as a disagreement.
    CString& tracker = m_trackers[group];
    if (tracker.IsEmpty())
        tracker = line.summary;
    else if (tracker != line.summary)
        tracker = kMixedSummary;
    if (line.account.IsEmpty()) return;
    CVoucherLineArray& lines = m_groups[group];
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        // Lines merge when both account and direction match, so opposite sides of one account stay
        // apart. Rounding after each addition keeps binary fractions from piling up over a long
        // batch.
        if (lines[i].direction != line.direction || lines[i].account != line.account) continue;
        lines[i].amount = RoundDouble(lines[i].amount + line.amount, 2);
        return;
    }
    CVoucherLine added = line;
    // The standard text is provisional: BuildLines replaces it when the group's source lines agree
    // on a summary of their own.
    added.summary = StandardSummary(m_nKind, group, line.direction);
    lines.Add(added);
}

// Appends the lines to out and rebuilds the groups, the skip reasons and m_kept from nothing.
// m_numbers is narrowed for good, so a second call considers just the documents that the first one
// kept.
void CChVoucherBuilder::BuildLines(CVoucherLineArray& out, CDaoDatabase* pDatabase) {
    for (int g = 0; g < kGroups; ++g) {
        m_groups[g].RemoveAll();
        m_trackers[g].Empty();
    }
    m_skipped.RemoveAll();
    m_kept.clear();
    CZwChArray links;
    // Without account links nothing is built and m_numbers stays whole while m_kept is empty. A
    // write-back after this is refused, since CheckUnchanged counts a document without an entry in
    // m_kept as changed.
    if (vx::inventory::ReadZwChRows(CString(), links, pDatabase) == 0) return;
    vx::inventory::ReadRootAccounts(m_roots, pDatabase);
    // These four kinds post cost amounts, so with this setting a document dated in a month after
    // the last costed one is left out with a reason.
    const bool costedOnly =
        GetChParam(11) == 1 && (m_nKind == 2 || m_nKind == 3 || m_nKind == 6 || m_nKind == 7);
    m_nLastCosted = costedOnly ? vx::inventory::GetLastCostedMonth(pDatabase) : 0;
    const int docKind = DocumentKind();
    const bool p2 = Param(2), p3 = Param(3), p4 = Param(4), p5 = Param(5), p6 = Param(6), p7 = Param(7);
    const bool costKind = m_nKind >= 2 && m_nKind != 7;
    // Each warehouse and goods code finds its link once (invariant 7); -1: none.
    std::unordered_map<std::string, int> linkOf;
    auto findLink = [&](const CChVoucherSource::Line& p) {
        // The separator keeps pairs apart that would otherwise join to the same key, such as "1"
        // with "23" and "12" with "3". A failed search is remembered as well.
        std::string key = std::string(p.CNO.GetString()) + '\x1f' + p.KNO.GetString();
        auto [at, added] = linkOf.try_emplace(std::move(key), -1);
        if (added) at->second = vx::inventory::FindAccountLinkIndex(p.CNO, p.KNO, links);
        return at->second;
    };

    // Invariant 9: what the file and this connection stood at before the read.
    vx::dao::DbConnection& connection = pDatabase->RequireConnection();
    // The stamps are taken before the read on purpose: a commit falling between them and the read
    // makes the later comparison fail and costs one more read, whereas stamps taken afterwards
    // would hide it. A build made within an open transaction is never reused by
    // WriteBackReferences.
    m_readOutside = connection.TransactionDepth() == 0;
    m_readStamp = connection.CurrentChangeStamp();
    m_readWrites = connection.WritesOf({"GDDIR", "P3"});
    m_readOutside = m_readOutside && !m_readStamp.inTransaction;
    m_read.Read(docKind, m_numbers, pDatabase);
    // The numbers kept are moved down over those left out, in place (invariant 7).
    INT_PTR kept = 0;
    CChVoucherSource::Header header;
    CChVoucherSource::Line p;
    std::vector<PendingLine> pending;
    for (size_t d = 0; d < m_read.Size(); ++d) {
        // Documents that are gone, and those already processed (below), drop out without an entry
        // in m_skipped, so SkippedMessage does not mention them.
        if (!m_read.Found(d)) continue;
        m_read.GetHeader(d, header);
        // A sale's income and cost voucher in one needs both references empty.
        const bool processed = m_nKind == 1   ? !header.SCER.IsEmpty()
                               : m_nKind == 7 ? !header.CER.IsEmpty() || !header.SCER.IsEmpty()
                                              : !header.CER.IsEmpty();
        if (processed) continue;
        CString reason;
        if (costedOnly && TextToInt(header.PTT) > m_nLastCosted) reason = "本月成本尚未计算";
        // A document's lines wait here until it has passed its checks. It goes into the voucher
        // whole or not at all, because nothing can be taken back out of the merged groups.
        pending.clear();
        for (uint32_t at = m_read.FirstLine(d); at != CChVoucherSource::kNoLine && reason.IsEmpty();
             at = m_read.NextLine(at)) {
            m_read.GetLine(at, p);
            const int linkAt = findLink(p);
            if (linkAt < 0) {
                reason = "存货" + p.KNO + "没有对应的会计科目";
                break;
            }
            const CZwChRecord& link = links[linkAt];
            const double r = link.TaxRate;
            // Posted lines take F or its negation as their direction, which puts the two sides of
            // an entry opposite each other and lets a line with the other sign reverse them.
            const int f = p.F;
            const double cost = AdjustTax(p.MY, r, p2, p6, false, 0);
            auto add = [&](int group, const CString& account, int direction, double amount) {
                CVoucherLine line;
                line.summary = p.MRY;
                line.account = account;
                line.direction = direction;
                line.amount = amount;
                pending.push_back({group, line});
            };
            // The sales amount with tax, whatever the price holds: for 200 at 13% without tax it
            // is 226. With parameter 5 the document's own tax is added instead of a computed one.
            auto receivable = [&] {
                if (p3) return p.MYS;
                if (p5) return p.MYS + p.TAX;
                return p.MYS + RoundDouble(p.MYS * r / 100, 2);
            };
            // Posts the income and returns the receivable, so that the caller's counter-entry and
            // tax start from the same figure. For 113 holding 13% tax, with parameters 5 and 7
            // unset, the receivable is 113, the income 100 and the tax 13.
            auto income = [&] {
                const double g = receivable();
                add(1, link.ZNO[1], f, AdjustTax(p.MYS, r, p3, p7, p5, p.TAX));
                return g;
            };
            // g already contains the tax, hence the division by r + 100 even where the price was
            // entered without it.
            auto outputTax = [&](double g) {
                if (!p7) add(4, link.ZNO[4], f, p5 ? p.TAX : RoundDouble(g * r / (r + 100), 2));
            };
            switch (m_nKind) {
                case 0: {
                    const double amount = AdjustTax(p.MY, r, p2, p6, p4, p.TAX);
                    add(0, link.ZNO[0], f, amount);
                    add(5, p.FNO, -f, amount);
                    break;
                }
                case 1: {
                    const double g = income();
                    add(5, p.FNO, -f, g);
                    outputTax(g);
                    break;
                }
                case 2:
                    add(0, link.ZNO[0], f, cost);
                    add(5, p.FNO, -f, p.MYS);
                    // When the counter account is the root in m_roots[2] or lies below it, the
                    // margin goes to the matching account under m_roots[3], keeping the suffix:
                    // with roots "129" and "131", "129-02" gives "131-02". A cost of 80 and a
                    // price of 100 post 80 and 20 against 100.
                    if (!m_roots[2].IsEmpty() && !m_roots[3].IsEmpty() &&
                        (p.FNO == m_roots[2] || Below(p.FNO, m_roots[2])))
                        add(5, p.FNO == m_roots[2] ? m_roots[3] : m_roots[3] + p.FNO.Mid(m_roots[2].GetLength()),
                            f, p.MYS - cost);
                    break;
                case 3:
                    add(0, link.ZNO[0], f, cost);
                    add(5, p.FNO, -f, cost);
                    break;
                case 4:
                // Each source line posts a single side. For a move the other side comes from the
                // second stock line of the row; for kind 5 the explanation text leaves the
                // remaining entries to the user.
                case 5: add(0, link.ZNO[0], f, cost); break;
                case 6:
                    add(0, link.ZNO[0], f, cost);
                    add(2, link.ZNO[2], -f, cost);
                    break;
                case 7: {
                    const double g = income();
                    add(0, link.ZNO[0], f, cost);
                    add(2, link.ZNO[2], -f, cost);
                    add(5, p.FNO, -f, g);
                    outputTax(g);
                    break;
                }
                default: break;
            }
            // One missing account rejects the document, since AddLine would drop that line and
            // leave the entry one-sided. The break leaves this inner loop; the reason then ends
            // the loop over the document's lines.
            for (const PendingLine& made : pending)
                if (made.line.account.IsEmpty()) {
                    reason = "存货" + p.KNO + "的会计科目或往来单位未设置";
                    break;
                }
        }
        if (reason.IsEmpty()) {
            bool any = false;
            // Amounts below half a cent would show as 0.00. One larger amount is enough to keep
            // the document, and a document without lines ends up here too.
            for (const PendingLine& made : pending) any = any || std::fabs(made.line.amount) >= 0.005;
            if (!any) reason = costKind ? "成本金额为零" : "金额为零";
        }
        if (!reason.IsEmpty()) {
            m_skipped.Add(header.GNO + " " + reason);
            continue;
        }
        for (const PendingLine& made : pending) AddLine(made.group, made.line);
        // The test avoids moving a string onto itself while nothing has been left out yet. kept
        // never exceeds d, so no number still to be visited is overwritten.
        if (kept != static_cast<INT_PTR>(d)) m_numbers[kept] = std::move(m_numbers[static_cast<INT_PTR>(d)]);
        ++kept;
        m_kept.push_back(d);
    }
    // From here on m_numbers[i] and m_kept[i] describe the same document; the write-back checks
    // rely on it.
    m_numbers.SetSize(kept);

    // A group whose lines share one summary shows that text: "A" and "A" give "A", while "A" and
    // "B" leave the standard text. The last group is excluded and keeps its standard summary.
    for (int g = 0; g < kGroups - 1; ++g) {
        if (m_trackers[g].IsEmpty() || m_trackers[g] == kMixedSummary) continue;
        for (INT_PTR i = 0; i < m_groups[g].GetSize(); ++i) m_groups[g][i].summary = m_trackers[g];
    }
    for (int g = 0; g < kGroups; ++g) out.Append(m_groups[g]);
}

CString CChVoucherBuilder::SkippedMessage() const {
    if (m_skipped.IsEmpty()) return CString();
    CString text = "以下单据未生成凭证：";
    for (INT_PTR i = 0; i < m_skipped.GetSize(); ++i) text += "\n" + m_skipped[i];
    return text;
}

// i is the position in m_numbers and also in now, which was read from that list, while the build's
// reading is reached through m_kept. References are tested before the comparison, so that a
// document given a voucher meanwhile is reported with that voucher and not merely as changed.
CString CChVoucherBuilder::CheckUnchanged(size_t i, const CChVoucherSource& now) const {
    const CString& number = m_numbers[static_cast<INT_PTR>(i)];
    if (!now.Found(i)) return "单据" + number + "已被删除，凭证未生成！";
    const CString refusal = CheckReferences(number, now, i);
    if (!refusal.IsEmpty()) return refusal;
    // A document the build did not read (no build was made) counts as changed.
    if (i >= m_kept.size() || !m_read.Same(m_kept[i], now, i))
        return "单据" + number + "在读取后已被修改，凭证未生成，请重新生成！";
    return CString();
}

CString CChVoucherBuilder::CheckAsRead(size_t i) const {
    const CString& number = m_numbers[static_cast<INT_PTR>(i)];
    if (!m_read.Found(m_kept[i])) return "单据" + number + "已被删除，凭证未生成！";
    return CheckReferences(number, m_read, m_kept[i]);
}

// Applies the same rule as the processed test in BuildLines: kind 1 looks at the income reference,
// kind 7 at both, the others at the cost reference. If kind 7 finds both filled, the message names
// the one in CER.
CString CChVoucherBuilder::CheckReferences(const CString& number, const CChVoucherSource& source, size_t d) const {
    CChVoucherSource::Header h;
    source.GetHeader(d, h);
    CString month, voucher;
    if (m_nKind != 1 && !h.CER.IsEmpty()) {
        month = h.TT;
        voucher = h.CER;
    } else if ((m_nKind == 1 || m_nKind == 7) && !h.SCER.IsEmpty()) {
        month = h.STT;
        voucher = h.SCER;
    }
    if (!voucher.IsEmpty())
        return "单据" + number + "已生成" + month + "月" + voucher + "号凭证（可能由其他工作站生成），不能再生成凭证！";
    return CString();
}

// Returns an empty text on success, otherwise the refusal to show. The whole batch is checked
// before the first update.
CString CChVoucherBuilder::WriteBackReferences(const CVoucherHeader& h, CDaoDatabase* pDatabase) const {
    const int docKind = DocumentKind();
    const CStringArray& numbers = m_numbers;
    // Read again under the write lock: what decides the write is checked where it is written.
    // Invariant 9: unless nothing can have changed the batch since the build's reading.
    vx::dao::DbConnection& connection = pDatabase->RequireConnection();
    const vx::dao::DbConnection::ChangeStamp stamp = connection.CurrentChangeStamp();
    // The build's reading is reused when it was made outside a transaction, on this same
    // connection, with the file's data version and schema unchanged and no write to the two tables
    // by this connection. Any difference leads to a fresh read. The size test also catches a
    // write-back without a build.
    const bool asRead = m_readOutside && m_kept.size() == static_cast<size_t>(numbers.GetSize()) &&
                        stamp.connection == m_readStamp.connection && stamp.dataVersion == m_readStamp.dataVersion &&
                        stamp.schema == m_readStamp.schema && connection.WritesOf({"GDDIR", "P3"}) == m_readWrites;
    CChVoucherSource now;
    if (!asRead) now.Read(docKind, numbers, pDatabase);
    for (size_t i = 0; i < static_cast<size_t>(numbers.GetSize()); ++i) {
        const CString refusal = asRead ? CheckAsRead(i) : CheckUnchanged(i, now);
        if (!refusal.IsEmpty()) return refusal;
    }
    auto lineCountOf = [&](size_t i) { return asRead ? m_read.LineCount(m_kept[i]) : now.LineCount(i); };
    const CString kindWhere = " Where Yw=" + SqlQuote(KindText(docKind));
    const bool income = m_nKind == 1 || m_nKind == 7;
    const bool cost = m_nKind != 1;
    // The cost reference has the same field names in GdDir and P3, so one clause serves both. The
    // income reference is written to the header alone.
    const CString costSet =
        " Set T=" + SqlQuote(h.T) + ",TT=" + SqlQuote(h.TT) + ",CER=" + SqlQuote(h.CER) + ",OP1=" + SqlQuote(h.OPP);
    constexpr INT_PTR kChunk = CChVoucherSource::kChunk;
    for (INT_PTR from = 0; from < numbers.GetSize(); from += kChunk) {
        const INT_PTR to = std::min(numbers.GetSize(), from + kChunk);
        long lineCount = 0;
        // The number of P3 rows that the chunk's update has to touch; it serves to test the range
        // and then to confirm the update.
        for (INT_PTR i = from; i < to; ++i) lineCount += lineCountOf(static_cast<size_t>(i));
        // Invariant 10: the chunk's documents, and their lines, by the range of their numbers when
        // it holds nothing else; else by the list of the numbers.
        CString docsWhere, linesWhere;
        CString lowest, highest;
        if (DistinctRange(numbers, from, to, lowest, highest)) {
            const CString range = " And GNo>=" + SqlQuote(lowest) + " And GNo<=" + SqlQuote(highest);
            // The documents are known to exist and to be distinct, so an equal count means that
            // the range holds nothing else. For 000003 and 000005 with 000004 also stored, the
            // count is 3 against 2 and the list is used.
            if (QueryLong(pDatabase, "Select Count(*) From GdDir" + kindWhere + range) == to - from) {
                docsWhere = range;
                // Lines are counted separately, as P3 may hold rows in the range that are not
                // among the lines read for these documents.
                if (cost && QueryLong(pDatabase, "Select Count(*) From P3" + kindWhere + range) == lineCount)
                    linesWhere = range;
            }
        }
        if (docsWhere.IsEmpty() || (cost && linesWhere.IsEmpty())) {
            const CString in = " And GNo" + CChVoucherSource::InList(numbers, from, to);
            if (docsWhere.IsEmpty()) docsWhere = in;
            if (linesWhere.IsEmpty()) linesWhere = in;
        }
        // Only references still empty are written, and every one of them must be.
        auto written = [&](const CString& table, const CString& where, const CString& monthField,
                           const CString& voucherField, long expected) -> CString {
            // The affected count must be read before another statement runs. On a mismatch the
            // message names the lowest number whose reference is not this voucher, or the chunk's
            // first number if the query finds none.
            if (pDatabase->GetRecordsAffected() == expected) return CString();
            CString number = QueryText(pDatabase, "Select Min(GNo) From " + table + kindWhere + where + " And Not (" +
                                                      monthField + "=" + SqlQuote(h.TT) + " And " + voucherField +
                                                      "=" + SqlQuote(h.CER) + ")");
            number.Trim();
            if (number.IsEmpty()) number = numbers[from];
            return "单据" + number + "的凭证号未能写入，凭证未生成！";
        };
        if (income) {
            // The voucher's own date, month, number and operator fields go into the header's
            // second set of fields here. Kind 7 runs this block and the next, so both references
            // name the same voucher.
            pDatabase->Execute("Update GdDir Set ST=" + SqlQuote(h.T) + ",STT=" + SqlQuote(h.TT) +
                                   ",SCER=" + SqlQuote(h.CER) + ",OP2=" + SqlQuote(h.OPP) + kindWhere + " And SCer=''" +
                                   docsWhere,
                               dbFailOnError);
            const CString refusal = written("GdDir", docsWhere, "STT", "SCer", static_cast<long>(to - from));
            if (!refusal.IsEmpty()) return refusal;
        }
        if (cost) {
            pDatabase->Execute("Update GdDir" + costSet + kindWhere + " And Cer=''" + docsWhere, dbFailOnError);
            CString refusal = written("GdDir", docsWhere, "TT", "Cer", static_cast<long>(to - from));
            if (!refusal.IsEmpty()) return refusal;
            pDatabase->Execute("Update P3" + costSet + kindWhere + " And Cer=''" + linesWhere, dbFailOnError);
            refusal = written("P3", linesWhere, "TT", "Cer", lineCount);
            if (!refusal.IsEmpty()) return refusal;
        }
    }
    return CString();
}

// Gives the latest PTT among the batch, or an empty text for an empty batch. Months are compared
// as text, which follows the calendar while they have equal width, as in "03" and "11". After
// BuildLines just the kept documents count.
CString CChVoucherBuilder::DocumentMonth(CDaoDatabase* pDatabase) const {
    const CStringArray& numbers = m_numbers;
    constexpr INT_PTR kChunk = CChVoucherSource::kChunk;
    CString latest;
    for (INT_PTR from = 0; from < numbers.GetSize(); from += kChunk) {
        CString month = QueryText(pDatabase, "Select Max(PTT) From GdDir Where Yw=" +
                                                 SqlQuote(KindText(DocumentKind())) + " And GNo" +
                                                 CChVoucherSource::InList(numbers, from, std::min(numbers.GetSize(), from + kChunk)));
        month.Trim();
        if (month.Compare(latest) > 0) latest = month;
    }
    return latest;
}

bool CChVoucherBuilder::ReinsertVoucher(const CVoucherHeader& header, CString& message, CDaoDatabase* pDatabase) {
    message.Empty();
    // Without a voucher number, or with a batch of other than one document, there is nothing to
    // make again, and that counts as success.
    if (header.CER.IsEmpty() || m_numbers.GetSize() != 1) return true;
    CVoucherLineArray lines;
    BuildLines(lines, pDatabase);
    if (!m_skipped.IsEmpty()) {
        message = SkippedMessage();
        return false;
    }
    CVoucherGenerator::MergeLines(lines);
    message = CVoucherGenerator::CheckAccounts(lines, pDatabase);
    // Reached without a skip reason when the document is gone, already carries its reference, or
    // no account links exist.
    if (message.IsEmpty() && lines.IsEmpty()) message = "未生成有效的会计分录行！";
    if (!message.IsEmpty()) return false;
    CString refusal;
    const CVoucherGenerator::StoreResult result = CVoucherGenerator::Store(
        header, lines, pDatabase, [&] { return WriteBackReferences(header, pDatabase); }, CString(), &refusal);
    if (result == CVoucherGenerator::kStored) return true;
    message = refusal.IsEmpty() ? CVoucherGenerator::StoreMessage(result) : refusal;
    return false;
}
