/*
 * Deletes one listed voucher inside a single transaction, through a chain of checks that stops at
 * the first refusal. Only the successful branch commits; the other ways out let the transaction
 * roll back as it leaves scope.
 */
#include "ledger/vouchers/VoucherDeletion.h"

#include "ledger/vouchers/ShownVoucher.h"
#include "platform/dao/DaoTransaction.h"

CVoucherDeletion::CVoucherDeletion(const CString& closedMonth, const CString& operatorNo,
                                   const CString& operatorName, CDaoDatabase* pDatabase)
    : m_closedMonth(closedMonth), m_operatorNo(operatorNo), m_operatorName(operatorName), m_pDatabase(pDatabase) {}

CVoucherDeletion::Result CVoucherDeletion::Delete(const CShownVoucher& row, CString& message) const {
    const CVoucherHeader& shown = row.header;
    const CString& month = shown.TT;
    const CString& number = shown.CER;
    const CString label = month + "月份 " + number + "号凭证";
    // From the first read on, the file's write lock is held: what is compared is what is deleted.
    CDaoTransaction transaction(m_pDatabase);
    const CShownVoucher::Change change = row.ChangeInStore(m_pDatabase);
    // Tested ahead of the month, so that a voucher already gone is not reported as closed.
    if (change == CShownVoucher::kDeleted) {
        message = row.Refusal(change, "删除");
        return kStale;
    }
    // With "03" closed, "03" is refused and "04" goes on. Standing before the general change test,
    // it names the closed month even when the row has changed as well.
    if (month.Compare(m_closedMonth) <= 0) {
        message = label + "已被月结，不能删除！";
        return kRefused;
    }
    if (change != CShownVoucher::kUnchanged) {
        message = row.Refusal(change, "删除");
        return kStale;
    }
    // The stored voucher is known to match the row by now, so testing the shown reviewer and maker
    // tests the stored ones.
    if (!shown.OPN.IsEmpty()) message = label + "已被复核登账，不能删除！\n\t若真的要删除，请先取消复核。";
    else if (shown.OPP != m_operatorNo)
        message = label + "不能被" + m_operatorNo + "(" + m_operatorName + ")操作员删除！";
    else if (!CVoucherHeader().Delete(month, number, 1, m_pDatabase)) message = label + "无法被删除！";
    else {
        transaction.Commit();
        return kDeleted;
    }
    return kRefused;
}
