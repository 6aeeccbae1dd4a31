#pragma once
// Template of the voucher list (878 "记账凭证"), registered with the ledger's
// resources: the list of vouchers on the left, the month, class, maker and
// reviewer drop-down lists, the four review check boxes and 打开/关闭 on the
// right.

namespace vxres {

// Registers it (once); the dialog calls it.
void InstallVoucherListResources();

constexpr unsigned IDD_VOUCHER_LIST = 878;
constexpr unsigned IDC_VLIST_LIST = 1000;
constexpr unsigned IDC_VLIST_MONTH = 1001;
constexpr unsigned IDC_VLIST_CLASS = 1002;
constexpr unsigned IDC_VLIST_REVIEWABLE = 1003;
constexpr unsigned IDC_VLIST_CANCELLABLE = 1004;
constexpr unsigned IDC_VLIST_MAKER = 1005;
constexpr unsigned IDC_VLIST_REVIEWER = 1006;
constexpr unsigned IDC_VLIST_REVIEWED = 1007;
constexpr unsigned IDC_VLIST_UNREVIEWED = 1008;

}  // namespace vxres
