/*
 * Turns the grid of one stock document into lines, checks them, and stores the header with its
 * lines as a unit. CollectLines derives the figures of each row, and Save then replaces the stored
 * document inside one transaction, or deletes it when no line is left. The page works with two
 * headers: m_current is what the operator edits, while m_loaded and m_loadedLines mirror what was
 * last read or written. Staleness checks and the Follow methods compare the file with that mirror,
 * so both must change together. ValidateHeader has to run before the header is compared or stored,
 * because it also sets the business month in PTT.
 */
#include "inventory/documents/ChDjCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "admin/BusinessMonths.h"
#include "core/db/DbQueries.h"
#include "core/db/OperatorRights.h"
#include "core/db/QxData.h"
#include "core/db/StalePage.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "inventory/catalogue/ChFormats.h"
#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/GdLibRecord.h"
#include "inventory/catalogue/InventorySessionPort.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/documents/ChVoucherBuilder.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DbConnection.h"
#include "platform/dao/SqlText.h"

namespace {

// Field codes of the grid columns.
enum Field {
    kWarehouse = 1,
    kTarget = 2,
    kGoods = 3,
    kSummary = 5,
    kQuantity = 10,
    kPrice = 14,
    kAmount = 18,
    kDiscount = 19,
    kGross = 20,
    kTax = 22,
    kNumbers = 75,
    kTexts = 80,
};

// Commas are dropped first so that a grouped figure converts whole: "1,250.50" goes to the
// conversion as "1250.50".
double Number(const CString& text) {
    CString t = text;
    t.Remove(',');
    t.Trim();
    return TextToDouble(t);
}

// A single infinity or NaN would spread through the sums and comparisons made later, so each
// figure of the line is tested, the five extra numbers included.
bool Finite(const CP3Record& l) {
    for (double v : {l.NU, l.MY, l.MYM, l.MYPERCENT, l.MYS, l.TAX, l.DJ, l.DJM, l.DJS})
        if (!std::isfinite(v)) return false;
    for (double v : l.mv)
        if (!std::isfinite(v)) return false;
    return true;
}

// The ledger account's name; false when it does not exist.
bool AccountName(const CString& code, CString& name, CDaoDatabase* pDatabase) {
    if (code.IsEmpty()) return false;
    CZwSubt account(1);
    account.KNO() = code;
    if (account.Load(pDatabase, kQxWhereRecord, false) != 1) return false;
    name = account.NA();
    return true;
}

// A warehouse code of the cell rewritten with two digits; false when it names no warehouse.
bool Warehouse(CString& code, CString& name, CDaoDatabase* pDatabase) {
    // The code is rewritten in the caller's variable, and CollectLines stores that rewritten form
    // in the line. Passing a copy here would leave the typed form in the document.
    RepadNumberText(code, 2, true);
    CGdLibRecord record;
    if (!vx::inventory::ReadWarehouse(code, record, pDatabase)) return false;
    name = record.NA;
    return true;
}

// The code must load exactly one catalogue record, and one whose ISGOODS is not "0"; an entry that
// exists but is marked "0" is refused like an unknown code.
bool IsArticle(const CString& code, CDaoDatabase* pDatabase) {
    CChSubt goods;
    goods.KNO() = code;
    return goods.Load(pDatabase, kQxWhereRecord, false) == 1 && goods.ISGOODS() != "0";
}

// The query in Save compares the Yw column with quoted text, so the kind is needed as a string:
// kind 4 gives "4".
CString KindText(int kind) {
    CString text;
    text.Format("%d", kind);
    return text;
}

// The field codes whose cells hold numbers: quantities, prices and amounts, the price kinds and the extra numbers.
bool IsNumberCode(int code) { return (code >= 10 && code <= 49) || (code >= 70 && code <= 79); }

}  // namespace

// A missing column, a row out of range and a short row all read as an empty text, the same as a
// blank cell. Callers that must tell a missing column from a blank one ask Has first.
CString CChDjGrid::Cell(int row, int code) const {
    if (!Has(code) || row < 0 || row >= RowCount()) return CString();
    const CStringArrayEx& cells = (*rows)[row];
    return column[code] < cells.GetSize() ? cells[column[code]] : CString();
}

// Extra cells lie behind the nColCount columns of the grid: with 12 columns, index 1 is cell 13
// and index 2 is cell 14. CollectLines reads the cost price from index 1 and the cost amount from
// index 2.
CString CChDjGrid::Extra(int row, int index) const {
    if (row < 0 || row >= RowCount()) return CString();
    const CStringArrayEx& cells = (*rows)[row];
    const INT_PTR at = nColCount + index;
    return at < cells.GetSize() ? cells[at] : CString();
}

// Backslashes are taken out of the caption so that it can stand inside a one-line message. An
// unknown code gives an empty text, which EmptyCellRefusal replaces by a fixed name.
CString CChDjGrid::Caption(int code) const {
    const int c = Has(code) ? column[code] : -1;
    CString caption = c >= 0 && c < captions.GetSize() ? captions[c] : CString();
    caption.Remove('\\');
    return caption;
}

// Looks only at the first nColCount cells, so a cost left in the extra cells does not make a row
// count as filled. A zero in a number column counts as nothing, but a "0" in a text column, or in
// a column without a field code, counts as typed.
bool CChDjGrid::HoldsAnything(int row) const {
    if (row < 0 || row >= RowCount()) return false;
    const CStringArrayEx& cells = (*rows)[row];
    for (int c = 0; c < nColCount && c < cells.GetSize(); ++c) {
        CString text = cells[c];
        text.Trim();
        if (text.IsEmpty()) continue;
        bool number = false;
        for (int code = 0; code < kCodes && !number; ++code) number = column[code] == c && IsNumberCode(code);
        if (!number || Number(text) != 0) return true;
    }
    return false;
}

int CChDjCore::GetBusinessMonth(const CString& date, CDaoDatabase* pDatabase) {
    return CBusinessMonths::GetMonthOfDate(date, pDatabase);
}

// Works on m_current and, besides checking, writes the business month into PTT as two digits,
// month 3 as "03". The costed-month test reads PTT, so it has to follow that assignment. An empty
// result means the date is good.
CString CChDjCore::CheckDocumentDate() {
    switch (NormalizeDateText(m_current.PT)) {
        case -1: return "时间位数不足";
        case -2: return "年份太小";
        case -3: return "月份超界";
        case -4: return "日期超界";
        default: break;
    }
    const int m = GetBusinessMonth(m_current.PT, m_pDatabase);
    if (m < 1 || m > 12) return "时间不在本年度内";
    m_current.PTT = ZeroPadded(m, 2);
    if (CGdDirRecord::InCostedMonth(m_current.PTT, m_pDatabase)) return "本月存货成本计算单已生成，不能再操作单据！";
    return CString();
}

// Returns the first objection only, with the date ahead of the number and the counterparty. The
// counterparty is looked up for kinds 0 to 3 and may stay empty; a code that is given must name an
// existing ledger account.
CString CChDjCore::ValidateHeader() {
    const CString date = CheckDocumentDate();
    if (!date.IsEmpty()) return date;
    const CString& number = m_current.GNO;
    bool digits = number.GetLength() == 6 && number != "000000";
    for (int i = 0; digits && i < 6; ++i) digits = number[i] >= '0' && number[i] <= '9';
    if (!digits) return "流水号应为六位数字，且不能为000000！";
    if (m_nKind <= 3 && !m_current.FNO.IsEmpty()) {
        CString name;
        if (!AccountName(m_current.FNO, name, m_pDatabase))
            return m_nKind == 0 ? "供货方客户代码不对！" : "收货方客户代码不对！";
    }
    return CString();
}

CString CChDjCore::OperateRight() const { return CGdDirRecord::OperateRight(m_nKind); }

// Kinds 0 to 3 index the table of plain texts, so the early return for higher kinds must stay in
// front of it. An empty or unknown counterparty gives the plain word, a known one a phrase with
// its name.
CString CChDjCore::DefaultSummary(const CString& counterparty) const {
    if (m_nKind > 3) return CString();
    CString name;
    if (!AccountName(counterparty, name, m_pDatabase)) {
        static const char* const plain[] = {"购货", "销货", "调拨", "领出"};
        return plain[m_nKind];
    }
    switch (m_nKind) {
        case 0: return "从" + name + "购进";
        case 1: return "销往" + name;
        case 2: return "调往" + name;
        default: return name + "领用";
    }
}

// Checks the cells as typed, before any figure is derived from them; FindUnstorableLine repeats
// the check on the derived lines. A blank number cell passes, and columns the grid does not have
// are left out.
CString CChDjCore::FindUnstorableCell(const CChDjGrid& grid) {
    static const int kNumberCodes[] = {kQuantity, kPrice, kDiscount, kGross, kAmount, kTax, kNumbers,
                                       kNumbers + 1, kNumbers + 2, kNumbers + 3, kNumbers + 4};
    static const int kTextCodes[] = {kSummary, kTexts, kTexts + 1, kTexts + 2, kTexts + 3, kTexts + 4};
    // A text that reads as no number ("1e15", "nan") is refused, never read as 0.
    auto number = [](const CString& text) {
        CString t = text;
        t.Remove(',');
        t.Trim();
        return t.IsEmpty() || (IsNumberText(t, 0, -1) && t != "-" && t != "." && t != "-.");
    };
    // The text test comes first, so the range test only sees figures that really were read from
    // the cell. The refusal repeats the text test to choose between "not a number" and "value not
    // valid".
    auto sound = [&](const CString& text) { return number(text) && vx::inventory::IsStorableNumber(Number(text)); };
    auto refusal = [&](int row, const CString& caption, const CString& text) {
        CString shown = text;
        shown.Trim();
        CString message;
        if (number(text))
            message.Format("第%d行“%s”栏的数值%s无效，不能存盘！", row + 1, caption.GetString(), shown.GetString());
        else
            message.Format("第%d行“%s”栏的“%s”不是数字，不能存盘！", row + 1, caption.GetString(), shown.GetString());
        return message;
    };
    auto captionOf = [&](int code) { return grid.Caption(code); };
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int code : kNumberCodes) {
            if (!grid.Has(code)) continue;
            const CString text = grid.Cell(r, code);
            if (!sound(text)) return refusal(r, captionOf(code), text);
        }
        // The cost price and cost amount have no column of their own, so their names in the
        // message are fixed here instead of being taken from a caption.
        for (int extra = 1; extra <= 2; ++extra) {
            const CString text = grid.Extra(r, extra);
            if (!sound(text)) return refusal(r, extra == 1 ? "成本单价" : "成本金额", text);
        }
        for (int code : kTextCodes) {
            if (!grid.Has(code)) continue;
            const CString problem = TextStoreProblem(grid.Cell(r, code), kLineTextWidth);
            if (problem.IsEmpty()) continue;
            CString message;
            message.Format("第%d行“%s”栏的文字%s，不能存盘！", r + 1, captionOf(code).GetString(), problem.GetString());
            return message;
        }
    }
    return CString();
}

CString CChDjCore::FindUnstorableHeader(const CGdDirRecord& header) const {
    const CString counterparty = m_nKind == 0 ? "供货方" : "收货方";
    CString problem = TextStoreProblem(header.FNO, 14);
    if (!problem.IsEmpty()) return "表头“" + counterparty + "”的文字" + problem + "，不能存盘！";
    for (INT_PTR i = 0; i < header.NT.GetSize(); ++i) {
        problem = TextStoreProblem(header.NT[i], kLineTextWidth);
        if (problem.IsEmpty()) continue;
        // Header items are named by the configured names where there is one. Otherwise the
        // position serves, counted from one: the item at index 2 is reported as 表头第3项.
        CString name = static_cast<size_t>(i) < m_headerItemNames.size() ? m_headerItemNames[static_cast<size_t>(i)] : CString();
        if (name.IsEmpty()) name.Format("表头第%d项", static_cast<int>(i + 1));
        return "表头“" + name + "”的文字" + problem + "，不能存盘！";
    }
    return CString();
}

CString CChDjCore::FindUnstorableLine(int kind, const CP3Array& lines) {
    // Kinds 1 and 2 keep the typed amount in MYS and the cost in DJ and MY, while the other kinds
    // keep the typed figures in DJ and MY. The captions follow this, so that a message names the
    // right figure.
    const bool sale = kind == 1 || kind == 2;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CP3Record& l = lines[i];
        // A move's grid row gives two lines, its issue and its receipt.
        const int row = static_cast<int>(kind == 4 ? i / 2 : i) + 1;
        const struct {
            double value;
            const char* caption;
        } figures[] = {{l.NU, "数量"},     {l.DJ, sale ? "成本单价" : "单价"}, {l.MY, sale ? "成本金额" : "金额"},
                       {l.DJM, "单价"},    {l.DJS, "净单价"},               {l.MYM, "金额"},
                       {l.MYPERCENT, "扣率"}, {l.MYS, sale ? "金额" : "净价金额"}, {l.TAX, "税款"},
                       {l.mv[0], "数字项1"}, {l.mv[1], "数字项2"}, {l.mv[2], "数字项3"},
                       {l.mv[3], "数字项4"}, {l.mv[4], "数字项5"}};
        CString message;
        for (const auto& f : figures) {
            if (vx::inventory::IsStorableNumber(f.value)) continue;
            message.Format("第%d行“%s”栏的数值%g无效，不能存盘！", row, f.caption, f.value);
            return message;
        }
        const struct {
            const CString& text;
            const char* caption;
            int width;
        } texts[] = {{l.CNO, "仓库", 2},           {l.KNO, "存货代码", 14},        {l.MRY, "摘要", kLineTextWidth},
                     {l.mc[0], "文字项1", kLineTextWidth}, {l.mc[1], "文字项2", kLineTextWidth},
                     {l.mc[2], "文字项3", kLineTextWidth}, {l.mc[3], "文字项4", kLineTextWidth},
                     {l.mc[4], "文字项5", kLineTextWidth}};
        for (const auto& t : texts) {
            const CString problem = TextStoreProblem(t.text, t.width);
            if (problem.IsEmpty()) continue;
            message.Format("第%d行“%s”栏的文字%s，不能存盘！", row, t.caption, problem.GetString());
            return message;
        }
    }
    return CString();
}

// Builds the lines row by row and returns the number of rows that could not be used; such rows are
// left out of lines and listed in problemRows. Rows with nothing in them are passed over without
// being counted. The output arrays are emptied first, so nothing of an earlier call remains. A
// nonzero result means that lines is incomplete and does not represent the whole grid.
int CChDjCore::CollectLines(const CChDjGrid& grid, const CString& counterparty, const CString& defaultWarehouse,
                            CP3Array& lines, CLongArray* problemRows, EmptyCells* emptyCells) const {
    const int n = grid.RowCount();
    lines.RemoveAll();
    if (problemRows) problemRows->RemoveAll();
    if (emptyCells) emptyCells->clear();
    auto all = [&] {
        if (problemRows)
            for (int r = 0; r < n; ++r) problemRows->Add(r);
        return n;
    };
    // A move needs an issuing warehouse on each row beside its target, so one default warehouse
    // for the whole document is refused by reporting all rows.
    if (m_nKind == 4 && !defaultWarehouse.IsEmpty()) return all();
    const bool sale = m_nKind == 1, transfer = m_nKind == 2;
    const int p13 = GetChParam(13), p14 = GetChParam(14);
    CString v = DefaultSummary(counterparty);
    int problems = 0;
    for (int r = 0; r < n; ++r) {
        auto problem = [&] {
            ++problems;
            if (problemRows) problemRows->Add(r);
        };
        auto trimmed = [&](int code) {
            CString text = grid.Cell(r, code);
            text.Trim();
            return text;
        };
        CP3Record line;
        if (!grid.Has(kQuantity)) return all();
        line.NU = RoundDouble(Number(grid.Cell(r, kQuantity)), p13);
        if (grid.Has(kGross)) line.MYM = Number(grid.Cell(r, kGross));
        line.MYPERCENT = grid.Has(kDiscount) ? Number(grid.Cell(r, kDiscount)) : 0;
        bool bad = line.MYPERCENT < 0;
        // The share is what remains after the discount: 20 percent leaves 0.8. With it the net
        // amount follows from the gross one, 500 giving 400, or the gross from the net, 400 giving
        // 500, depending on which column the grid has.
        const double share = 1 - line.MYPERCENT * 0.01;
        if (grid.Has(kAmount))
            (sale || transfer ? line.MYS : line.MY) = Number(grid.Cell(r, kAmount));
        else
            line.MYS = share * line.MYM;
        // The net amount must already be in place here, as the gross one is derived from it.
        if (!grid.Has(kGross)) {
            // A full discount leaves no gross amount to derive from the net one.
            if (std::fabs(share) < 1e-12)
                bad = true;
            else
                line.MYM = line.MYS / share;
        }
        if (grid.Has(kTax)) line.TAX = Number(grid.Cell(r, kTax));
        if (!grid.Has(kPrice)) return all();
        const double price = RoundDouble(Number(grid.Cell(r, kPrice)), p14);
        // With parameter 1 set, the typed price is already the net price and DJM and DJS are
        // equal. Otherwise the discount is applied to it: price 10 with 20 percent off gives DJM
        // 10 and DJS 8.
        if (sale && GetChParam(1)) {
            line.DJM = line.DJS = price;
        } else if (sale) {
            line.DJM = price;
            line.DJS = RoundDouble(share * price, p14);
        } else if (transfer) {
            line.DJM = line.DJS = price;
        } else {
            line.DJ = price;
        }
        // For kinds 1 and 2 the price column holds the selling or transfer price, so the cost
        // comes from the two extra cells of the row.
        if (sale || transfer) {
            line.DJ = RoundDouble(Number(grid.Extra(r, 1)), p14);
            line.MY = RoundDouble(Number(grid.Extra(r, 2)), p14);
        }
        for (int j = 0; j < 5; ++j) {
            if (grid.Has(kNumbers + j)) line.mv[j] = Number(grid.Cell(r, kNumbers + j));
            if (grid.Has(kTexts + j)) line.mc[j] = grid.Cell(r, kTexts + j);
        }
        // The row counts as empty when quantity and both amounts are practically zero. A full
        // discount without a gross column also leaves zeros, so bad is tested too; such a row then
        // goes on to be reported instead of being dropped silently.
        if (std::fabs(line.MY) + std::fabs(line.MYS) + std::fabs(line.NU) < 1e-7 && !bad && Finite(line)) {
            // Empty unless something was typed in it: a code and a price without a quantity is no empty row.
            if (!grid.HoldsAnything(r)) continue;
            problem();
            if (emptyCells) emptyCells->push_back({r, kQuantity});
            continue;
        }
        if (bad || !Finite(line)) {
            problem();
            continue;
        }
        // Amounts and tax must have the sign of the quantity, so a return is entered with both
        // negative: -2 with -50 gives a product of 100 and passes, -2 with 50 gives -100 and is
        // refused. Kind 5 is exempt because its sign chooses the direction further down. A zero
        // quantity makes the products zero, so an amount alone passes.
        if (m_nKind != 5 && !(line.DJ >= 0 && line.MYS * line.NU >= 0 && line.NU * line.MYM >= 0 &&
                              line.NU * line.TAX >= 0)) {
            problem();
            continue;
        }
        if (m_nKind == 4) v.Empty();
        // A row with a figure needs its warehouse (a move its target too) and its goods (invariant 4).
        if (!grid.Has(kGoods)) return all();
        CString code = grid.Has(kWarehouse) ? trimmed(kWarehouse) : defaultWarehouse;
        CString target = m_nKind == 4 ? trimmed(kTarget) : CString();
        line.KNO = trimmed(kGoods);
        bool missing = false;
        // All empty cells of the row are gathered before it is given up, so that one message can
        // name them together. The row still counts as one problem. A warehouse is only demanded
        // when the grid has that column.
        for (const auto& [empty, field] : {std::pair{code.IsEmpty() && grid.Has(kWarehouse), kWarehouse},
                                           std::pair{m_nKind == 4 && target.IsEmpty(), kTarget},
                                           std::pair{line.KNO.IsEmpty(), kGoods}}) {
            if (!empty) continue;
            missing = true;
            if (emptyCells) emptyCells->push_back({r, field});
        }
        if (missing) {
            problem();
            continue;
        }
        if (grid.Has(kWarehouse)) {
            CString name;
            if (!Warehouse(code, name, m_pDatabase)) {
                problem();
                continue;
            }
            line.CNO = code;
            // For a move, v holds the name of the issuing warehouse from here on; the receipt's
            // summary is built from it below.
            if (m_nKind == 4) v = name;
        } else {
            line.CNO = defaultWarehouse;
        }
        CString targetName;
        if (m_nKind == 4 && !Warehouse(target, targetName, m_pDatabase)) {
            problem();
            continue;
        }
        if (!IsArticle(line.KNO, m_pDatabase)) {
            problem();
            continue;
        }
        // F gives the direction, 1 for goods coming in and -1 for goods going out. Kind 5 takes it
        // from the sign of the quantity and then stores the quantity and MY with the sign turned:
        // -3 with -30 becomes F -1, quantity 3, amount 30.
        if (m_nKind == 0) {
            line.F = 1;
        } else if (m_nKind == 5) {
            line.F = line.NU < 0 ? -1 : 1;
            if (line.NU < 0) {
                line.NU = -line.NU;
                line.MY = -line.MY;
            }
        } else {
            line.F = -1;
        }
        // Without a tax column the tax is worked out from the goods' rate. If the parameter says
        // the amount includes tax, 113 at a rate of 13 gives 113 * 13 / 113 = 13; if not, 100
        // gives 100 * 0.13 = 13. Kind 0 starts from MY, the others from MYS, each with its own
        // parameter.
        if (!grid.Has(kTax)) {
            const double rate = vx::inventory::GetGoodsTaxRate(line.CNO, line.KNO, m_pDatabase);
            if (m_nKind == 0)
                line.TAX = GetChParam(2) ? line.MY * rate / (rate + 100) : line.MY * rate * 0.01;
            else
                line.TAX = GetChParam(3) ? line.MYS * rate / (rate + 100) : line.MYS * rate * 0.01;
        }
        if (grid.Has(kSummary)) line.MRY = grid.Cell(r, kSummary);
        // A move without a typed summary gets two texts, the issue naming the target and the
        // receipt naming the source. The issue's text must be set before v is rewritten. With a
        // typed summary v is emptied, so the receipt keeps the text copied from the issue.
        if (line.MRY.IsEmpty()) {
            if (m_nKind <= 3) {
                line.MRY = v;
            } else if (m_nKind == 4) {
                if (targetName.IsEmpty()) {
                    line.MRY = v = "移库";
                } else {
                    line.MRY = "移至" + targetName;
                    v = "从" + v + "移入";
                }
            }
        } else if (m_nKind == 4) {
            v.Empty();
        }
        // Amounts as the ledger keeps them, so that an unchanged document compares equal to its stored lines.
        for (double* amount : {&line.MY, &line.MYM, &line.MYPERCENT, &line.MYS, &line.TAX}) *amount = RoundDouble(*amount, 2);
        lines.Add(line);
        // The receipt is a copy of the finished issue line with the target warehouse and the
        // opposite direction, so both sides carry the same quantity and amounts. It must follow
        // its issue directly, as FindUnstorableLine pairs the lines by position.
        if (m_nKind == 4) {
            CP3Record receipt = line;
            if (!v.IsEmpty()) receipt.MRY = v;
            receipt.CNO = target;
            receipt.F = 1;
            lines.Add(receipt);
        }
    }
    return problems;
}

// Leans towards "changed": rows with problems or a header that fails validation count as a
// difference, since they cannot be compared reliably. A new document without lines has nothing to
// lose and counts as unchanged. ValidateHeader also refreshes PTT before the headers are compared.
bool CChDjCore::DiffersFromStored(const CP3Array& lines, int problems) {
    if (problems > 0) return true;
    if (!m_bStored && lines.IsEmpty()) return false;
    if (!ValidateHeader().IsEmpty()) return true;
    if (!m_bStored) return true;
    CGdDirRecord stored;
    if (stored.Read(m_nKind, m_loaded.GNO, m_pDatabase) && m_current != m_loaded) return true;
    // The stored line carries its header's counterparty.
    CP3Record collected;
    INT_PTR i = 0;
    bool same = true;
    CP3Record::ForEachDocumentLine(m_nKind, m_loaded.GNO, m_pDatabase, [&](const CP3Record& line) {
        if (i < lines.GetSize()) {
            collected = lines[i];
            collected.FNO = m_current.FNO;
        }
        same = i < lines.GetSize() && line == collected;
        ++i;
        return same;
    });
    // The loop only sees stored lines, so extra lines at the end of the page show up in the count
    // alone. The comparison goes by position; the same lines in another order are a difference.
    return !same || i != lines.GetSize();
}

// Lists the reasons that can apply under the current modules and parameters, not the one that did
// apply: the failed deletion returns only false to Save.
CString CChDjCore::RemovalMessage(int kind) {
    CString text;
    if (HasLedgerModule()) text += "该单的记账凭证已被复核,多张单据共用该单凭证,";
    if (HasLedgerModule() && kind == 1) text += "成本与收入凭证不一致,";
    if (GetChParam(11) == 1) text += "该月的成本计算表已生成,";
    if (!text.IsEmpty()) text += "或";
    return text + "该流水号已存在,不能存盘！";
}

CString CChDjCore::RemovedVoucherNotice(const CString& number, const CVoucherHeader& voucher) {
    return DocumentName(number) + "存盘时已删除其" + voucher.TT + "月" + voucher.CER +
           "号记账凭证，请在“存货单据目录”中重新生成凭证！";
}

CString CChDjCore::RemovedVoucherLogNote(const CString& number, const CVoucherHeader& voucher) {
    return "操作 " + number + "，删除" + voucher.TT + "月" + voucher.CER + "号凭证";
}

// Groups the cells by column in the order in which the columns first appear, so that each column
// is named once with all its rows. Goods codes missing in rows 0 and 2 give 第1、3行“存货代码”栏为空, if
// that is the caption.
CString CChDjCore::EmptyCellRefusal(const CChDjGrid& grid, const EmptyCells& cells) {
    std::vector<int> codes;
    for (const EmptyCell& cell : cells)
        if (std::find(codes.begin(), codes.end(), cell.code) == codes.end()) codes.push_back(cell.code);
    CString text;
    for (int code : codes) {
        CLongArray rows;
        for (const EmptyCell& cell : cells)
            if (cell.code == code) rows.Add(cell.row);
        CString caption = grid.Caption(code);
        if (caption.IsEmpty()) {
            switch (code) {
                case kWarehouse: caption = "仓库"; break;
                case kTarget: caption = "目标库"; break;
                case kGoods: caption = "存货代码"; break;
                default: caption = "数量"; break;
            }
        }
        text += (text.IsEmpty() ? "" : "，") + RowNames(rows) + "“" + caption + "”栏为空";
    }
    return text + "，不能存盘！";
}

CString CChDjCore::DeletionQuestion(const CString& object) {
    return "删除：\n\n\t" + object + "\n\n\t\t真的要删除吗？\t\t";
}

CString CChDjCore::DocumentName(const CString& number) { return "单据" + number; }

bool CChDjCore::HasVoucher(const CGdDirRecord& header) { return !header.CER.IsEmpty() || !header.SCER.IsEmpty(); }

CString CChDjCore::VoucherFirstRefusal(const CGdDirRecord& header) {
    CString vouchers;
    auto add = [&](const CString& month, const CString& number) {
        if (number.IsEmpty()) return;
        const CString named = month + "月" + number + "号";
        // A sale may refer to the same voucher for cost and income; it is then named once.
        if (vouchers.Find(named) >= 0) return;
        vouchers += (vouchers.IsEmpty() ? "" : "、") + named;
    };
    add(header.TT, header.CER);
    add(header.STT, header.SCER);
    return DocumentName(header.GNO) + "已生成记账凭证（" + vouchers +
           "），须先在“存货单据目录”中用“删除”删除凭证，本单没有删除！";
}

CString CChDjCore::CostedMonthRefusal(const CString& month, bool deleting) {
    return FormatString("%d月的出库成本计算表已生成，不能再操作该月的单据，本单没有%s！", TextToInt(month),
                        deleting ? "删除" : "存盘");
}

// Rows are counted from zero in the code and from one in messages: 0 and 2 become 第1、3行.
CString CChDjCore::RowNames(const CLongArray& rows) {
    CString text = "第";
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) text.AppendFormat(i ? "、%d" : "%d", static_cast<int>(rows[i]) + 1);
    return text + "行";
}

// Remembers which connection read the page and the data version it saw. StaleRefusal compares both
// later to tell a change made on this workstation from one made elsewhere.
void CChDjCore::NoteReading() {
    const vx::dao::DbConnection::ChangeStamp stamp = m_pDatabase->RequireConnection().CurrentChangeStamp();
    m_readConnection = stamp.connection;
    m_readVersion = stamp.dataVersion;
}

// The stamp is taken before the reads. If it came after them, a commit of another workstation
// between the reading and the stamp would later pass for this workstation's own. When the header
// is not found, the headers and lines of the page stay as they were.
bool CChDjCore::Load(const CString& number) {
    NoteReading();
    CGdDirRecord header;
    if (!header.Read(m_nKind, number, m_pDatabase)) return false;
    m_current = header;
    m_loaded = header;
    m_loadedLines.RemoveAll();
    CP3Record::ReadDocumentLines(m_nKind, number, m_loadedLines, m_pDatabase);
    m_bStored = true;
    return true;
}

// Both the content and the number of lines have to agree. The count is checked after the loop
// because a stored document that lost its last lines would match on all the lines that remain.
bool CChDjCore::StoredLinesAreLoaded() const {
    INT_PTR i = 0;
    bool same = true;
    CP3Record::ForEachDocumentLine(m_nKind, m_loaded.GNO, m_pDatabase, [&](const CP3Record& line) {
        same = i < m_loadedLines.GetSize() && line == m_loadedLines[i];
        ++i;
        return same;
    });
    return same && i == m_loadedLines.GetSize();
}

// Decides by content first: if header and lines are what the page loaded, the result is empty,
// whatever else was committed meanwhile. The change stamp only serves to word the refusal. A
// negative m_readVersion means no usable stamp, and the change is then put down to another
// workstation.
CString CChDjCore::StaleRefusal(bool deleting) const {
    CGdDirRecord stored;
    const bool found = stored.Read(m_nKind, m_loaded.GNO, m_pDatabase);
    // The stored lines are compared as they are read: none is kept.
    if (found && stored == m_loaded && StoredLinesAreLoaded()) return CString();
    // No other connection committed since the page's read: the change is this workstation's own.
    const vx::dao::DbConnection::ChangeStamp stamp = m_pDatabase->RequireConnection().CurrentChangeStamp();
    const bool own = m_readVersion >= 0 && stamp.connection == m_readConnection && stamp.dataVersion == m_readVersion;
    const CString tail = CString("，本单没有") + (deleting ? "删除" : "存盘") + "，请重新打开单据！";
    // A change that touched nothing but the voucher references gets its own, more exact message.
    // VoucherChange returns an empty text for any other change, and the general wording follows.
    if (found) {
        const CString voucher = VoucherChange(stored, own ? "本工作站其他窗口" : "其他工作站");
        if (!voucher.IsEmpty()) return voucher + tail;
    }
    const CString name = DocumentName(m_loaded.GNO) + "在本单读出之后";
    if (own)
        return name + (found ? "已被修改（本工作站其他窗口存盘、处理凭证或计算成本）" : "已被删除（本工作站其他窗口删除）") + tail;
    if (!found) return name + "已被删除（其他工作站删除）" + tail;
    return name + "已被修改（其他工作站存盘、删除后重新开单或处理凭证）" + tail;
}

// Stores by deleting the old document and inserting the new one; a stored document with no lines
// left is only deleted. The members describing the loaded state change after Commit, so a refusal
// leaves them as they were. The result kDeleted tells the caller that the page now shows a
// document that is not in the file.
CChDjCore::SaveResult CChDjCore::Save(const CP3Array& lines, CString& message, CVoucherHeader* removedVoucher) {
    // Nothing to store is never "saved" (invariant 4).
    if (lines.IsEmpty() && !m_bStored) {
        message = "没有可以存盘的行，不能存盘！";
        return kRefused;
    }
    // Every figure and text of the lines before any lock (invariant 6).
    message = FindUnstorableLine(m_nKind, lines);
    if (!message.IsEmpty()) return kRefused;
    message = FindUnstorableHeader(m_current);
    if (!message.IsEmpty()) return kRefused;
    CDaoDatabase* db = m_pDatabase;
    const bool ledger = HasLedgerModule();
    CDaoTransaction transaction(db);
    // Read under the write lock: a right taken away or a number taken meanwhile is seen.
    if (!OperatorHoldsRight(vx::inventory::SessionOperatorNo(), OperateRight(), db)) {
        message = "你无操作此种存货单据的权限！";
        return kRefused;
    }
    // A number already in the file is accepted only when it is the stored document's own unchanged
    // number, because that entry is deleted and inserted again below. A new document, or one given
    // another number, must find its number free.
    if (QueryLong(db, "Select Count(*) From GdDir Where Yw=" + SqlQuote(KindText(m_nKind)) +
                          " And GNo=" + SqlQuote(m_current.GNO)) > 0 &&
        (!m_bStored || m_current.GNO != m_loaded.GNO)) {
        message = "该流水号已存在，不能存盘！";
        return kRefused;
    }
    CVoucherHeader oldVoucher;
    int reinsertKind = -1;
    if (m_bStored) {
        // A month costed since the page was loaded keeps its documents: reopening cannot help (invariant 10).
        if (CGdDirRecord::InCostedMonth(m_loaded.PTT, db)) {
            message = CostedMonthRefusal(m_loaded.PTT, lines.IsEmpty());
            return kRefused;
        }
        // What another workstation saved, deleted or saved anew since the page was loaded is never lost (invariant 7).
        message = StaleRefusal(lines.IsEmpty());
        if (!message.IsEmpty()) return kRefused;
        CGdDirRecord stored = m_loaded;  // the file holds what the page loaded
        // The voucher goes first, by the document list's deletion (invariant 4).
        if (lines.IsEmpty() && ledger && HasVoucher(stored)) {
            message = VoucherFirstRefusal(stored);
            return kRefused;
        }
        if (!CGdDirRecord::Delete(m_nKind, m_loaded.GNO, true, db)) {
            message = RemovalMessage(m_nKind);
            return kRefused;
        }
        // Picks the voucher to remove and the mode for building it again. A sale with only the CER
        // voucher uses mode 6, one with only the SCER voucher uses mode 1 and takes month and
        // number from that reference, and one with both uses mode 7 with the CER number. Other
        // kinds use their own number as the mode.
        CString month = stored.TT, number = stored.CER;
        reinsertKind = m_nKind == 1 ? 6 : m_nKind;
        if (m_nKind == 1 && !stored.SCER.IsEmpty()) {
            reinsertKind = number.IsEmpty() ? 1 : 7;
            if (number.IsEmpty()) {
                month = stored.STT;
                number = stored.SCER;
            }
        }
        const CVoucherHeader store;
        if (ledger && !number.IsEmpty() && store.Load(month, number, oldVoucher, db)) {
            if (!store.Delete(month, number, 0, db)) {
                message.Format("删除%s月%s号凭证失败，可能会造成会计与存货账余额不符", month.GetString(),
                               number.GetString());
                message += "请到“记账凭证”处删除该凭证！";
                return kRefused;
            }
        } else {
            // A clear voucher header tells the code below that no voucher was removed and none has
            // to be built again.
            oldVoucher.Clear();
        }
    }
    // The new header starts without voucher references, since the voucher they named belongs to
    // the deleted document. If a voucher is built again, its references reach the page through the
    // Read after the insertion.
    CGdDirRecord header = m_current;
    header.TT.Empty();
    header.CER.Empty();
    header.STT.Empty();
    header.SCER.Empty();
    if (!lines.IsEmpty()) {
        if (!header.Insert(db)) {
            // Which of the two refused it, read under the same lock (invariant 10).
            message = CGdDirRecord::InCostedMonth(header.PTT, db) ? CostedMonthRefusal(header.PTT, false)
                                                                  : CString("该流水号已存在,不能存盘！");
            return kRefused;
        }
        // The lines as written are handed back in m_storedLines, which becomes the loaded state
        // after Commit. Comparing later against the collected lines instead could report
        // differences that the insertion itself made.
        vx::inventory::InsertP3Rows(header, lines, db, &m_storedLines);
        // The voucher is built again only if one was really removed and parameter 8 is set. The
        // header must already be inserted, as the builder works from it. A refusal here ends the
        // save before Commit.
        if (!oldVoucher.CER.IsEmpty() && GetChParam(8)) {
            CGdDirArray batch;
            batch.Add(header);
            CChVoucherBuilder builder(reinsertKind, batch);
            CString refusal;
            if (!builder.ReinsertVoucher(oldVoucher, refusal, db)) {
                message.Format("%s月%s号凭证不能重新生成：", oldVoucher.TT.GetString(), oldVoucher.CER.GetString());
                message += refusal + "\n\n不能存盘！";
                return kRefused;
            }
        }
        // The page holds from now on what the file holds: the header read under the same lock
        // (a re-created voucher wrote its references into it), the lines as the insert wrote them.
        header.Read(m_nKind, CString(header.GNO), db);
    }
    // What the page holds from now on is what this connection wrote: others' commits move the version.
    const vx::dao::DbConnection::ChangeStamp stamp = db->RequireConnection().CurrentChangeStamp();
    transaction.Commit();
    m_readConnection = stamp.connection;
    m_readVersion = stamp.dataVersion;
    m_loaded = header;
    m_current = header;
    // The lines as the insert wrote them; the two arrays keep their elements, and they their
    // storage, from one save to the next.
    if (lines.IsEmpty())
        m_loadedLines.RemoveAll();
    else
        std::swap(m_loadedLines, m_storedLines);
    // After a deletion the page keeps its header as a new, unstored document, so a later save
    // inserts it instead of looking for the old entry.
    m_bStored = !lines.IsEmpty();
    if (removedVoucher) *removedVoucher = oldVoucher;
    return lines.IsEmpty() ? kDeleted : kSaved;
}

namespace {

// The references of a header to its voucher (TT, CER, T, OP1) and to a sale's income voucher.
struct VoucherSlot {
    CString CGdDirRecord::*month;
    CString CGdDirRecord::*number;
    CString CGdDirRecord::*date;
    CString CGdDirRecord::*maker;
};
// Copying, clearing and comparing references all run through this table. A further reference field
// added here is followed by them, but Save and HasVoucher name their fields directly and need
// their own change.
constexpr VoucherSlot kVoucherSlots[] = {
    {&CGdDirRecord::TT, &CGdDirRecord::CER, &CGdDirRecord::T, &CGdDirRecord::OP1},
    {&CGdDirRecord::STT, &CGdDirRecord::SCER, &CGdDirRecord::ST, &CGdDirRecord::OP2},
};

void CopyVoucherSlots(CGdDirRecord& to, const CGdDirRecord& from) {
    for (const VoucherSlot& slot : kVoucherSlots)
        for (auto field : {slot.month, slot.number, slot.date, slot.maker}) to.*field = from.*field;
}

void ClearVoucherSlot(CGdDirRecord& header, const VoucherSlot& slot) {
    for (auto field : {slot.month, slot.number, slot.date, slot.maker}) (header.*field).Empty();
}

}  // namespace

// Month and number must both match, since a number alone may occur in several months. Both slots
// are checked because a sale can refer to one voucher twice.
void CChDjCore::BlankVoucherReferences(CGdDirRecord& header, const CString& month, const CString& number) {
    for (const VoucherSlot& slot : kVoucherSlots)
        if (header.*slot.month == month && header.*slot.number == number) ClearVoucherSlot(header, slot);
}

// Puts the stored references into a copy of the loaded header; if that copy then equals the stored
// header and the lines agree, nothing but the references changed. Any other change gives an empty
// text, and the caller words it itself.
CString CChDjCore::VoucherChange(const CGdDirRecord& stored, const CString& who) const {
    CGdDirRecord expected = m_loaded;
    CopyVoucherSlots(expected, stored);
    if (expected != stored || !StoredLinesAreLoaded()) return CString();
    CString made, deleted;
    const auto add = [](CString& list, const CString& month, const CString& number) {
        if (number.IsEmpty()) return;
        const CString named = month + "月" + number + "号";
        if (list.Find(named) < 0) list += (list.IsEmpty() ? "" : "、") + named;
    };
    for (const VoucherSlot& slot : kVoucherSlots) {
        bool same = true;
        // All four fields are compared, so a voucher deleted and made again under the same number
        // is still noticed when its date or maker differs.
        for (auto field : {slot.month, slot.number, slot.date, slot.maker}) same = same && m_loaded.*field == stored.*field;
        if (same) continue;
        add(deleted, m_loaded.*slot.month, m_loaded.*slot.number);
        add(made, stored.*slot.month, stored.*slot.number);
    }
    if (made.IsEmpty() && deleted.IsEmpty()) return CString();
    if (deleted.IsEmpty()) return DocumentName(m_loaded.GNO) + "在本单读出之后已由" + who + "生成记账凭证（" + made + "）";
    CString text = DocumentName(m_loaded.GNO) + "的记账凭证（" + deleted + "）在本单读出之后已由" + who + "删除";
    if (!made.IsEmpty()) text += "，又生成记账凭证（" + made + "）";
    return text;
}

// Merges three states field by field: a field the operator has not touched takes the new stored
// value, an edited one stays. With A loaded and B now stored, a page showing A changes to B, while
// a page showing C keeps C. It must run before m_loaded is replaced, because m_loaded tells what
// was edited.
void CChDjCore::MergeHeader(const CGdDirRecord& after) {
    for (auto field : {&CGdDirRecord::YW, &CGdDirRecord::GNO, &CGdDirRecord::PTT, &CGdDirRecord::PT,
                       &CGdDirRecord::FNO, &CGdDirRecord::OP0})
        if (m_current.*field == m_loaded.*field) m_current.*field = after.*field;
    // Header items are matched by position, so they are merged only when all three lists have the
    // same length; otherwise the page keeps its own. The voucher references are taken over in
    // either case.
    if (m_current.NT.GetSize() == m_loaded.NT.GetSize() && after.NT.GetSize() == m_loaded.NT.GetSize())
        for (INT_PTR i = 0; i < m_current.NT.GetSize(); ++i)
            if (m_current.NT[i] == m_loaded.NT[i]) m_current.NT[i] = after.NT[i];
    CopyVoucherSlots(m_current, after);
}

// Takes over a change made by another window of this program, provided this page had loaded
// exactly the state before it. The loaded lines are compared through their digest. On false
// nothing has been altered, and the page still counts as stale at its next save.
bool CChDjCore::FollowOwnChange(const CChDjOwnChange& change) {
    if (!m_bStored || change.kind != m_nKind || m_loaded != change.before ||
        CP3Digest::Of(m_loadedLines) != change.beforeLines)
        return false;
    if (!change.stored) {
        // Deleted here: the page keeps what it shows as a document not stored, without references.
        for (const VoucherSlot& slot : kVoucherSlots) ClearVoucherSlot(m_current, slot);
        // The references are cleared in m_current first, so that the copy in m_loaded has none
        // either and a later save finds no voucher to remove.
        m_loaded = m_current;
        m_loadedLines.RemoveAll();
        m_bStored = false;
        return true;
    }
    MergeHeader(change.after);
    m_loaded = change.after;
    // Without afterLines the change concerned the header only, and the loaded lines remain valid.
    if (change.afterLines) m_loadedLines.Copy(*change.afterLines);
    return true;
}

// Follows the making or deleting of one voucher without reading the whole document anew. It builds
// the header that this change alone would leave and accepts the stored one only if it is equal to
// it.
bool CChDjCore::FollowVoucherReferences(const CString& month, const CString& number, bool made) {
    if (!m_bStored || number.IsEmpty()) return false;
    CGdDirRecord stored;
    if (!stored.Read(m_nKind, m_loaded.GNO, m_pDatabase)) return false;
    // What the file holds when the change was all that happened since the page loaded: the
    // voucher in references that were empty, or the references to it blank.
    CGdDirRecord expected = m_loaded;
    if (made) {
        for (const VoucherSlot& slot : kVoucherSlots)
            if ((expected.*slot.number).IsEmpty() && stored.*slot.month == month && stored.*slot.number == number)
                for (auto field : {slot.month, slot.number, slot.date, slot.maker}) expected.*field = stored.*field;
    } else {
        BlankVoucherReferences(expected, month, number);
    }
    // Refuses in three cases: the voucher does not concern this document, the header has another
    // change beside it, or the lines differ. The page then keeps its old loaded state, so
    // StaleRefusal can still report the change.
    if (expected == m_loaded || expected != stored || !StoredLinesAreLoaded()) return false;
    m_loaded = stored;
    // Only the references go into m_current; edits not yet saved in the other header fields are
    // kept.
    CopyVoucherSlots(m_current, stored);
    return true;
}
