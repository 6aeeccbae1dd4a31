#include "ledger/vouchers/VoucherDeletion.h"

#include "ledger/vouchers/VoucherHeader.h"
#include "ledger/vouchers/VoucherListFilter.h"

CVoucherDeletion::CVoucherDeletion(const CString& closedMonth, const CString& operatorNo,
                                   const CString& operatorName, CDaoDatabase* pDatabase)
    : m_closedMonth(closedMonth), m_operatorNo(operatorNo), m_operatorName(operatorName), m_pDatabase(pDatabase) {}

bool CVoucherDeletion::Delete(const CString& key, CString& message) const {
    const CString month = CVoucherListFilter::KeyMonth(key);
    const CString number = CVoucherListFilter::KeyNumber(key);
    const CString label = month + "月份 " + number + "号凭证";
    const CVoucherHeader store;
    CVoucherHeader voucher;
    if (!store.Load(month, number, voucher, m_pDatabase)) message = label + "不存在！";
    else if (month.Compare(m_closedMonth) <= 0) message = label + "已被月结，不能删除！";
    else if (!voucher.OPN.IsEmpty()) message = label + "已被复核登账，不能删除！\n\t若真的要删除，请先取消复核。";
    else if (voucher.OPP != m_operatorNo)
        message = label + "不能被" + m_operatorNo + "(" + m_operatorName + ")操作员删除！";
    else if (!store.Delete(month, number, 1, m_pDatabase)) message = label + "无法被删除！";
    else return true;
    return false;
}
