/*
 * Turns the texts of grid rows into numbers and voucher lines without changing the rows. The
 * caller sets the column positions first; a field without one reads as empty. ReadLine, the sums
 * and the number test all read through the bounds-checked Cell, and CollectLines adds the account
 * checks to what ReadLine yields. RecalcAmounts and the account lookups are static and work only
 * on what they are passed.
 */
#include "ledger/vouchers/VoucherEntryGrid.h"

#include <cmath>
#include <iterator>

#include "core/db/DbQueries.h"
#include "core/util/NumberFormat.h"
#include "core/util/TextHelpers.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/dao/SqlText.h"

namespace {

constexpr double kAmountPresent = 0.001;    // an amount counts above this
constexpr double kQuantityPresent = 1e-6;   // a quantity counts above this
constexpr double kTiny = 1e-7;        // the cell rules' threshold
constexpr double kHasNumber = 0.00001;

}  // namespace

// The rows are held by reference: they must outlive this object, and later edits to them show at
// once.
CVoucherEntryGrid::CVoucherEntryGrid(const CVoucherGridRows& rows, int shownColumns)
    : m_rows(rows), m_nShown(shownColumns) {
    for (int& c : m_columns) c = -1;
}

void CVoucherEntryGrid::SetColumn(int field, int position) {
    if (field >= 0 && field < static_cast<int>(std::size(m_columns))) m_columns[field] = position;
}

int CVoucherEntryGrid::ColumnOf(int field) const {
    return field >= 0 && field < static_cast<int>(std::size(m_columns)) ? m_columns[field] : -1;
}

CString CVoucherEntryGrid::Cell(int row, int field) const {
    const int c = ColumnOf(field);
    if (c < 0 || row < 0 || row >= m_rows.GetSize() || c >= m_rows[row].GetSize()) return CString();
    return m_rows[row][c];
}

CString CVoucherEntryGrid::HiddenText(int row, int which) const {
    const int c = HiddenIndex(which);
    if (row < 0 || row >= m_rows.GetSize() || c < 0 || c >= m_rows[row].GetSize()) return CString();
    return m_rows[row][c];
}

int CVoucherEntryGrid::ReadLine(int row, CVoucherLine& line, bool quantityFromHidden) const {
    line.Clear();
    line.summary = Cell(row, kSummary);
    line.account = Cell(row, kAccount);
    CString quantity = Cell(row, kQuantity);
    // The hidden quantity stands in only for a column that is not shown, not for a shown cell that
    // is blank.
    if (quantityFromHidden && ColumnOf(kQuantity) < 0) quantity = HiddenText(row, kHiddenQuantity);
    line.quantity = RoundDouble(TextToDouble(quantity), 4);
    double amount = TextToDouble(Cell(row, kDebit));
    // The debit wins when both cells are filled. The test ignores the sign but the amount keeps
    // it: a debit of -50 gives direction 1 and amount -50.
    if (std::fabs(amount) > kAmountPresent) {
        line.direction = 1;
    } else {
        amount = TextToDouble(Cell(row, kCredit));
        if (std::fabs(amount) > kAmountPresent) {
            line.direction = -1;
        } else if (std::fabs(line.quantity) > kQuantityPresent) {
            line.direction = 1;  // a quantity-only line: a debit of amount 0
            amount = 0;
        } else {
            // The line already holds summary, account and quantity here, so only the return value
            // marks the row as empty.
            return 0;
        }
    }
    line.amount = amount;
    return 1;
}

int CVoucherEntryGrid::CollectLines(CDaoDatabase* pDatabase, CVoucherLineArray& out, CLongArray* rejectedRows,
                                    CLongArray* reasons) const {
    // The result is then the row count, but rejectedRows and reasons receive nothing, so they
    // cannot explain it.
    if (ColumnOf(kSummary) < 0 || ColumnOf(kAccount) < 0) return GetRowCount();
    int rejected = 0;
    const auto reject = [&](int row, int reason) {
        ++rejected;
        if (rejectedRows) rejectedRows->Add(row + 1);
        if (reasons) reasons->Add(reason);
    };
    for (int r = 0; r < GetRowCount(); ++r) {
        CVoucherLine line;
        if (!ReadLine(r, line)) continue;
        CZwSubt account(1);
        account.KNO() = line.account;
        const int found = line.account.IsEmpty() ? 0 : account.Load(pDatabase, kQxWhereSubtree, false);
        if (found != 1) {
            if (!line.account.IsEmpty()) reject(r, found == 0 ? kNoAccount : kNotLowestLevel);
            continue;
        }
        // The direction plays no part: a credit of 100 with quantity -5 gives -500 and is rejected
        // unless FZ is "0".
        if (line.amount * line.quantity < 0 && account.FZ().Trim() != "0") {
            reject(r, kOppositeSigns);
            continue;
        }
        out.Add(line);
    }
    return rejected;
}

CString CVoucherEntryGrid::DescribeRejectedRows(const CLongArray& rows, const CLongArray& reasons) {
    if (rows.GetSize() == 0) return CString();
    CString text = "以下分录行未存盘：";
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        CString line;
        line.Format("\n第%ld行：", static_cast<long>(rows[i]));
        // Rows and reasons pair up by index; a row without a reason is described as kNoAccount.
        const int reason = i < reasons.GetSize() ? static_cast<int>(reasons[i]) : kNoAccount;
        switch (reason) {
        case kNotLowestLevel: line += "科目不是最低级科目"; break;
        case kOppositeSigns: line += "金额与数量（外币）的符号相反"; break;
        default: line += "科目不存在"; break;
        }
        text += line;
    }
    return text;
}

int CVoucherEntryGrid::HasQuantityOrCurrencyRows() const {
    // The :: selects the free function; without it the name would find this member, which takes no
    // arguments.
    return ::HasQuantityOrCurrencyRows(m_rows, m_nShown);
}

int HasQuantityOrCurrencyRows(const CVoucherGridRows& rows, int shownColumns) {
    // With seven shown columns the FZ text sits at index 8; a row too short to have one is
    // skipped.
    const int c = shownColumns + CVoucherEntryGrid::kHiddenFz;
    for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
        if (c >= rows[r].GetSize()) continue;
        const CString& fz = rows[r][c];
        if (fz == "1" || fz == "2") return 1;
    }
    return 0;
}

bool CVoucherEntryGrid::RowHasNumbers(int row) const {
    for (int field : {kQuantity, kPrice, kDebit, kCredit})
        if (ColumnOf(field) >= 0 && std::fabs(TextToDouble(Cell(row, field))) > kHasNumber) return true;
    return false;
}

double CVoucherEntryGrid::BalanceWithout(int row) const {
    double balance = 0;
    // Rounding after each row keeps binary fraction errors from adding up. A row index outside the
    // table, such as -1, gives the balance of all rows.
    for (int r = 0; r < GetRowCount(); ++r)
        if (r != row)
            balance = RoundDouble(balance + TextToDouble(Cell(r, kDebit)) - TextToDouble(Cell(r, kCredit)), 2);
    return balance;
}

void CVoucherEntryGrid::SumDebitCredit(int first, int end, double& debit, double& credit) const {
    debit = credit = 0;
    // The range is clipped to the existing rows at both ends. Unlike BalanceWithout, the sums are
    // not rounded.
    for (int r = first < 0 ? 0 : first; r < end && r < GetRowCount(); ++r) {
        debit += TextToDouble(Cell(r, kDebit));
        credit += TextToDouble(Cell(r, kCredit));
    }
}

// The steps run in a fixed order, each on the values the earlier ones left. With all cells shown
// and quantity 4, a debit changed to 100 clears the credit (bit 8) and sets the price to 25 (bit
// 2), so the result is 10.
int CVoucherEntryGrid::RecalcAmounts(Amounts& a, int changed) {
    double& nu = a.value[kCellQuantity];
    double& p = a.value[kCellPrice];
    double& d = a.value[kCellDebit];
    double& c = a.value[kCellCredit];
    int rewritten = 0;
    const auto put = [&](int cell, int decimals) {
        if (!a.shown[cell]) return;
        a.text[cell] = NumberText(a.value[cell], decimals);
        rewritten |= 1 << cell;
    };
    if (p < 0) {
        p = -p;
        put(kCellPrice, 6);
    }
    // Only a debit that is not zero clears the credit, so emptying the debit cell leaves the other
    // side alone.
    if (changed == kCellDebit && a.shown[kCellCredit] && std::fabs(d) > kTiny) {
        c = 0;
        put(kCellCredit, 2);
    }
    if (changed == kCellCredit && a.shown[kCellDebit] && std::fabs(c) > kTiny) {
        d = 0;
        put(kCellDebit, 2);
    }
    // A changed quantity keeps the amount and moves the price: quantity 4 on a debit of 100 gives
    // 25, and the next step writes 25 * 4 = 100 back. A quantity near zero is left out because it
    // is the divisor.
    if ((changed == kCellQuantity || changed == kCellDebit || changed == kCellCredit) && a.shown[kCellPrice] &&
        std::fabs(nu) > kTiny) {
        p = (std::fabs(d) > kTiny ? d : c) / nu;
        if (p < 0) p = 0;
        put(kCellPrice, 6);
    }
    if ((changed == kCellQuantity || changed == kCellPrice) && a.shown[kCellDebit] && a.shown[kCellCredit]) {
        const double amount = p * nu;
        // The product goes to the side in use, and to the debit when there is no credit: price
        // changed to 3 with quantity 5 gives a debit of 15.
        if (std::fabs(c) > kTiny) {
            c = amount;
            put(kCellCredit, 2);
        } else {
            d = amount;
            put(kCellDebit, 2);
        }
    }
    return rewritten;
}

CString CVoucherEntryGrid::NumberText(double value, int maxDecimals) {
    return ReplaceAll(FormatNumber(value, 0, 0, maxDecimals, false), ",", "");
}

bool CVoucherEntryGrid::IsAccountFree(const CString& code, CDaoDatabase* pDatabase) {
    if (code.IsEmpty()) return true;
    // Count(*) yields a row even for an unknown code, whose empty text sorts before "0". An
    // unknown account therefore counts as free, like one with OP "0", while "1" does not.
    const CString op =
        QueryText(pDatabase, "Select iif(Count(*)>0,max(OP),'') From Subt Where KNO=" + SqlQuote(code));
    return op.Compare("0") <= 0;
}

int CVoucherEntryGrid::LookupAccount(const CString& code, CDaoDatabase* pDatabase, CString& fullName, CString& fz) {
    fullName.Empty();
    fz.Empty();
    if (code.IsEmpty()) return 0;
    CZwSubt account(1);
    account.KNO() = code;
    CStringArray codes, names;
    const int found = account.GetFullName(pDatabase, fullName, codes, names);
    // FZ is read only after a hit; otherwise fz stays empty, as cleared above, and no earlier
    // account's value survives in it.
    if (found > 0) fz = account.FZ().Trim();
    return found;
}
