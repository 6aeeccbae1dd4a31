/*
 * Validates a fixed-asset card field by field and returns the first fault found. CheckAstCard
 * works on the card in memory and gets its account test as a function, so it does not touch a
 * database itself; IsLowestLevelAccount has the signature's missing half, the database, and can be
 * wrapped for it.
 */
#include "ledger/accounts/AstCardCheck.h"

#include "ledger/accounts/AstRecord.h"
#include "ledger/accounts/ZwSubt.h"

namespace {

constexpr double kBelowZero = -0.00001;
constexpr double kLeastQuantity = 0.9999;
constexpr int kWorkloadMethod = 1;

}  // namespace

bool IsPurchaseMonthText(const CString& BT) {
    // The exact length ensures that the four characters on the left and the two on the right cover
    // the whole text. "202413" then fails because "13" sorts after "12".
    if (BT.GetLength() != 6) return false;
    const CString month = BT.Right(2);
    return BT.Left(4).Compare("1000") >= 0 && month.Compare("01") >= 0 && month.Compare("12") <= 0;
}

bool IsLowestLevelAccount(const CString& code, CDaoDatabase* pDatabase) {
    // An empty code would select every account.
    if (code.IsEmpty()) return false;
    CZwSubt account(1);
    account.KNO() = code;
    // 0 means no such account, and 2 or more means that sub-accounts lie below it.
    return account.Load(pDatabase, kQxWhereSubtree, false) == 1;
}

AstCardFault CheckAstCard(CAstRecord& card, const std::function<bool(const CString&)>& isLowestLevel) {
    using F = AstCardField;
    // A rounding remainder such as -0.000005 passes, while -0.01 is refused.
    if (card.zy < kBelowZero) return {F::Salvage, "残值应不小于零！"};
    if (card.zt < kBelowZero) return {F::RunLength, "本期折旧期长(或工作量)应不小于零！"};
    if (card.uy < kBelowZero) return {F::Life, "使用年限(或总工作量)应不小于零！"};
    if (card.nu < kLeastQuantity) return {F::Quantity, "数量应不小于1！"};
    if (card.mmy < kBelowZero) return {F::Price, "买价应不小于零！"};
    if (card.Amy < kBelowZero) return {F::Installation, "安装费应不小于零！"};
    if (card.K < 0 || card.K > 3) return {F::Method, "折旧方法不正确！"};
    if (card.dw.IsEmpty()) return {F::Unit, "未给出固定资产计量单位！"};
    if (card.K != kWorkloadMethod) card.gb.Empty();
    else if (card.gb.IsEmpty()) return {F::WorkloadUnit, "未给出固定资产工作量的计量单位！"};
    if (!IsPurchaseMonthText(card.BT)) return {F::Bought, "未录入有效的固定资产购建年月！"};
    // The account tests come last, so a card that fails a plain field check costs no lookup.
    if (!isLowestLevel(card.KNO)) return {F::Asset, "固定资产应为最低级会计科目！"};
    if (!isLowestLevel(card.MO)) return {F::Accumulated, "累计折旧科目应为最低级会计科目！"};
    if (!isLowestLevel(card.ZO)) return {F::Expense, "折旧费科目应为最低级会计科目！"};
    return {};
}
