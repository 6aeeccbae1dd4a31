#pragma once
// The template of the generate-voucher dialog (796 "生成会计记账凭证"),
// registered with the ledger's resources: the read-only explanation at the
// top, the voucher date as year, month and day, the number with its 最大号
// button, the attachments, 确认 and 取消.

namespace vxres {

// Registers it (once); the dialog calls it.
void InstallGenVoucherResources();

constexpr unsigned IDD_GEN_VOUCHER = 796;
constexpr unsigned IDC_GEN_VOUCHER_YEAR = 1001;
constexpr unsigned IDC_GEN_VOUCHER_MONTH = 1002;
constexpr unsigned IDC_GEN_VOUCHER_DAY = 1003;
constexpr unsigned IDC_GEN_VOUCHER_NUMBER = 1004;
constexpr unsigned IDC_GEN_VOUCHER_ATTACHMENTS = 1005;
constexpr unsigned IDC_GEN_VOUCHER_LARGEST = 1006;
constexpr unsigned IDC_GEN_VOUCHER_EXPLAIN = 1007;

}  // namespace vxres
