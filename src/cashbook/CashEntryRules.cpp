/*
 * Turns the typed cells of a cashier's grid row into a record to store, checks the dates, periods
 * and accounts asked for beside the grid, and keeps a row's figures consistent while they are
 * typed. Both collectors take the same path: clear the record, copy the texts, test the raw
 * figures, round them, then judge account, sign or day. The first failing test ends the row, so
 * the record is fit to store only when kRecord comes back. Nothing is kept between calls; the
 * fiscal year's limits and the accounts are asked of the database each time.
 */
#include "cashbook/CashEntryRules.h"

#include <cmath>
#include <cstdio>

#include "admin/BusinessMonths.h"
#include "core/util/DateHelpers.h"
#include "core/util/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/dao/SqlText.h"

namespace {

constexpr double kNone = 1e-7;

// Reads leading decimal digits, so "08" gives 8 and "12x" gives 12. Text without a number gives 0,
// which the callers' range checks then refuse.
int ReadNumber(const CString& text) {
    int value = 0;
    return std::sscanf(text.GetString(), "%d", &value) == 1 ? value : 0;
}

CString Plain(double value, int decimals) {
    CString text = FormatNumber(value, 0, 0, decimals, false);
    text.Remove(',');
    return text;
}

// Debit, credit and quantity of a row as F, MY and NU, rounded as PX stores
// them; false for an empty row: no figure is left once rounded.
bool ReadAmounts(const CCashEntryRow& row, CCashRecord& record) {
    // The quantity is set before the amounts are looked at because the third branch tests it. A
    // debit wins over a credit. With a quantity alone the record becomes a debit of 0: quantity 5
    // gives F 1, MY 0, NU 5.
    record.NU = CCashRecord::StoredQuantity(TextToDouble(row.quantity));
    const double debit = CCashRecord::StoredAmount(TextToDouble(row.debit));
    const double credit = CCashRecord::StoredAmount(TextToDouble(row.credit));
    if (debit != 0) {
        record.F = 1;
        record.MY = debit;
    } else if (credit != 0) {
        record.F = -1;
        record.MY = credit;
    } else if (record.NU != 0) {
        record.F = 1;
        record.MY = credit;
    } else {
        return false;
    }
    return true;
}

// Why the figures of a row cannot be stored; empty when they can.
CString FigureProblem(const CCashEntryRow& row) {
    // Tests the unrounded numbers of all three cells, even a credit that ReadAmounts would pass
    // over because a debit is present. The first bad cell is the one named.
    const struct {
        const CString& text;
        const char* name;
    } cells[] = {{row.quantity, "外币或数量"}, {row.debit, "借方金额"}, {row.credit, "贷方金额"}};
    for (const auto& cell : cells)
        if (!IsStorableFigure(TextToDouble(cell.text))) return CString(cell.name) + "“" + cell.text + "”不是可以存盘的数字";
    return CString();
}

CCashEntryRules::Outcome Problem(CString* pWhy, const CString& why) {
    if (pWhy) *pWhy = why;
    return CCashEntryRules::kProblem;
}

// Pads with blanks and turns them into zeros: 2024, 3, 5 gives "2024 3 5", then "20240305". An
// unread year of 0 becomes "0000", so the text comparisons still see four year digits.
CString DateText(int year, int month, int day) {
    CString text;
    text.Format("%4d%2d%2d", year, month, day);
    text.Replace(' ', '0');
    return text;
}

}  // namespace

CString CCashEntryRules::VoucherNumber(const CString& cell) {
    CString text = cell;
    RepadNumberText(text, 4, false);
    return text;
}

bool CCashEntryRules::LookUpAccount(CDaoDatabase* pDatabase, const CString& code, CString* pFullName,
                                    CString* pKind) {
    if (code.IsEmpty()) return false;
    CZwSubt account(0);
    account.KNO() = code;
    // A count of 1 is not enough: the single row could be a descendant whose parent code has no
    // row, so its code must equal the one asked for. The outputs are written only after this test.
    if (account.Load(pDatabase, kQxWhereSubtree, false) != 1 || account.KNO() != code) return false;
    if (pKind) *pKind = account.FZ();
    if (pFullName) {
        CStringArray codes, names;
        account.GetFullName(pDatabase, *pFullName, codes, names);
    }
    return true;
}

CCashEntryRules::Outcome CCashEntryRules::CollectByDate(const CCashEntryRow& row, const CString& date,
                                                        CDaoDatabase* pDatabase, CCashRecord& record,
                                                        CString* pWhy) {
    record.Clear();
    record.T = date;
    record.MRY = row.summary;
    record.DZ = VoucherNumber(row.voucher);
    record.CER = row.flag.IsEmpty() ? CString("0") : row.flag;
    const CString figures = FigureProblem(row);
    if (!figures.IsEmpty()) return Problem(pWhy, figures);
    // Returns kEmpty without touching *pWhy, whereas an amount without an account returns kEmpty
    // with a reason. A caller that tells the two apart must pass an empty text for each row.
    if (!ReadAmounts(row, record)) return kEmpty;
    record.KNO = row.code;
    CString kind;
    if (row.code.IsEmpty()) {  // dropped, named by the page
        if (pWhy) *pWhy = kNoAccountReason;
        return kEmpty;
    }
    if (!LookUpAccount(pDatabase, row.code, nullptr, &kind))
        return Problem(pWhy, "账户“" + row.code + "”不存在或还有子账户");
    // The product is negative only when both figures are non-zero and their signs differ; debit
    // 100 with quantity -5 is refused, debit 100 with quantity 0 passes. F plays no part, so a
    // credit is judged in the same way.
    if (record.MY * record.NU < 0 && (kind == "1" || kind == "2"))
        return Problem(pWhy, "金额与外币或数量的符号相反");
    return kRecord;
}

CCashEntryRules::Outcome CCashEntryRules::CollectByAccount(const CCashEntryRow& row, const CString& period,
                                                           const CString& account, bool bSignCheck,
                                                           CDaoDatabase* pDatabase, CCashRecord& record,
                                                           CString* pWhy) {
    record.Clear();
    record.MRY = row.summary;
    // An empty flag sorts before "0" and so becomes "0".
    record.CER = row.flag >= "0" && row.flag <= "2" ? row.flag : CString("0");
    record.DZ = VoucherNumber(row.voucher);
    const CString figures = FigureProblem(row);
    if (!figures.IsEmpty()) return Problem(pWhy, figures);
    if (!ReadAmounts(row, record)) return kEmpty;
    if (bSignCheck && record.MY * record.NU < 0) return Problem(pWhy, "金额与外币或数量的符号相反");
    if (!IsValidDay(period, row.day, pDatabase))
        return Problem(pWhy, "日“" + row.day + "”不在本月或本年度内");
    CString day;
    // IsValidDay has already accepted the day, so two digits are enough and T gets its eight
    // characters: "202403" and "5" give "20240305".
    day.Format("%02d", TextToInt(row.day));
    record.T = period + day;
    record.KNO = account;
    return kRecord;
}

CString CCashEntryRules::ProblemText(int problems) {
    if (problems <= 0) return "全部记录行正确！";
    CString text;
    text.Format("一共有 %d 行记录有问题", problems);
    return text;
}

CString CCashEntryRules::ProblemQuestion(const CStringArray& problems) {
    CString text = ProblemText(static_cast<int>(problems.GetSize())) + "：\n";
    for (INT_PTR i = 0; i < problems.GetSize(); ++i) text += "\n" + problems[i];
    return text + "\n\n存盘时将不保存这些行。继续存盘吗？";
}

// Looks at trimmed copies, so blanks do not count as typing. The flag is the one cell left out.
bool CCashEntryRules::HasTypedText(const CCashEntryRow& row) {
    for (const CString* cell : {&row.day, &row.voucher, &row.summary, &row.code, &row.quantity, &row.debit, &row.credit}) {
        CString text = *cell;
        text.Trim();
        if (!text.IsEmpty()) return true;
    }
    return false;
}

bool CCashEntryRules::CheckDate(const CString& year, const CString& month, const CString& day,
                                CDaoDatabase* pDatabase, CString& date, CString& message, int& box) {
    const int y = ReadNumber(year), m = ReadNumber(month), d = ReadNumber(day);
    date = DateText(y, m, d);
    const CString first = CBusinessMonths::GetMonthDateText(pDatabase, 1, 0);
    const CString last = CBusinessMonths::GetMonthDateText(pDatabase, 12, 1);
    auto fail = [&](const char* text, int id) {
        message = text;
        box = id;
        return false;
    };
    // Compares years alone first, so that the message points at the right box. A fiscal year from
    // 20240401 to 20250331 lets 2025 through here, and May 2025 fails only at the last comparison.
    // The month is checked before DaysInMonth uses it. The date output is set even when a check
    // fails.
    if (date.Left(4) < first.Left(4) || date.Left(4) > last.Left(4))
        return fail("你输入的年已不在本年度之内，请重输", 1105);
    if (m < 1 || m > 12) return fail("非法的月份，请重输", 1197);
    if (d < 1 || d > DaysInMonth(y, m)) return fail("非法的日期，请重输", 1198);
    if (date < first || date > last) return fail("日期已不在本年度内，请重输", 1198);
    return true;
}

bool CCashEntryRules::CheckAccountPeriod(const CString& year, const CString& month, const CString& code,
                                         CDaoDatabase* pDatabase, CString& period, CString& message, int& box) {
    const int y = ReadNumber(year), m = ReadNumber(month);
    auto fail = [&](const CString& text, int id) {
        message = text;
        box = id;
        return false;
    };
    if (y < 1990 || y > 9999) return fail("输入年度不合理，请重输！", 1194);
    if (m < 1 || m > 12) return fail("输入月份不合理，请重输！", 1195);
    // The year and month checks above guarantee six leading digits; day 0 is only filler that Left
    // cuts off: "20240300" gives "202403".
    period = DateText(y, m, 0).Left(6);
    if (period < CBusinessMonths::GetMonthDateText(pDatabase, 1, 0).Left(6) ||
        period > CBusinessMonths::GetMonthDateText(pDatabase, 12, 1).Left(6))
        return fail("指定月份不在本年度内，请重输！", 1194);
    if (!LookUpAccount(pDatabase, code)) return fail("账户“" + code + "”不存在或还有子账户，请重输！", 1105);
    return true;
}

bool CCashEntryRules::IsValidDay(const CString& period, const CString& day, CDaoDatabase* pDatabase) {
    if (period.GetLength() != 6) return false;
    const int d = TextToInt(day);
    if (d < 1 || d > DaysInMonth(ReadNumber(period.Left(4)), ReadNumber(period.Mid(4)))) return false;
    CString date;
    date.Format("%s%02d", period.GetString(), d);
    return date >= CBusinessMonths::GetMonthDateText(pDatabase, 1, 0) &&
           date <= CBusinessMonths::GetMonthDateText(pDatabase, 12, 1);
}

// The month, and if need be the year, moves before the day is settled: 20241231 steps to 20250101,
// and 20240301 steps back to day 29 of February 2024.
CString CCashEntryRules::StepDay(const CString& date, bool next, CDaoDatabase* pDatabase) {
    int y = ReadNumber(date.Left(4)), m = ReadNumber(date.Mid(4, 2)), d = ReadNumber(date.Mid(6, 2));
    if (next) {
        if (++d > DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    } else if (--d < 1) {
        if (--m < 1) {
            m = 12;
            --y;
        }
        d = DaysInMonth(y, m);
    }
    const CString text = DateText(y, m, d);
    if (text < CBusinessMonths::GetMonthDateText(pDatabase, 1, 0) ||
        text > CBusinessMonths::GetMonthDateText(pDatabase, 12, 1))
        return CString();
    return text;
}

const char* CCashEntryRules::MarkWord(const CString& mark) {
    if (mark == "0") return "本账达";
    if (mark == "1") return "对方达";
    if (mark == "2") return "双方达";
    return "";
}

CString CCashEntryRules::FormatBalance(const CString& prefix, double balance) {
    if (std::fabs(balance) <= 0.00001) return prefix;
    CString amount = FormatNumber(std::fabs(balance), 0, 2, 2, true);
    amount.Remove(',');
    return prefix + amount + (balance > 0 ? "(借)" : "(贷)");
}

// The steps run in a fixed order, each seeing the values written before it. With all columns shown
// and quantity 4, typing debit 10 clears the credit and writes rate 2.5, returning 8 + 2 = 10.
// Typing rate -2.5 instead, with no credit, makes it 2.5 and writes debit 10, returning 2 + 4 = 6.
int CCashAmounts::Change(Field field, const CString& typed) {
    text[field] = typed;
    double v[4];
    for (int i = 0; i < 4; ++i) v[i] = has[i] ? TextToDouble(text[i]) : 0;
    int rewritten = 0;
    // Only the text is rounded; v keeps full precision for later steps. Amount 10000000 with
    // quantity 3000000 shows rate 3.333333, yet the amount worked back is still 10000000, not
    // 9999999.
    auto write = [&](Field f, double value, int decimals) {
        v[f] = value;
        text[f] = Plain(value, decimals);
        rewritten |= 1 << f;
    };
    if (has[kRate] && v[kRate] < 0) write(kRate, -v[kRate], 6);
    if (field == kDebit && has[kCredit] && std::fabs(v[kDebit]) > kNone) write(kCredit, 0, 2);
    if (field == kCredit && has[kDebit] && std::fabs(v[kCredit]) > kNone) write(kDebit, 0, 2);
    // The quantity test keeps the division away from zero. A debit is taken before a credit.
    if ((field == kQuantity || field == kDebit || field == kCredit) && has[kRate] &&
        std::fabs(v[kQuantity]) > kNone) {
        const double amount = std::fabs(v[kDebit]) > kNone ? v[kDebit] : v[kCredit];
        const double rate = amount / v[kQuantity];
        write(kRate, rate < 0 ? 0 : rate, 6);
    }
    if ((field == kQuantity || field == kRate) && has[kDebit] && has[kCredit])
        write(std::fabs(v[kCredit]) > kNone ? kCredit : kDebit, v[kRate] * v[kQuantity], 2);
    return rewritten;
}
