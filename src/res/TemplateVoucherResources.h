#pragma once
// Template of the dialog that makes voucher lines from an entry template
// (877 "利用凭证分录模板生成凭证"), registered with the ledger's resources: the
// result list of the line being evaluated, the pause switch 逐条暂停, and the
// start, continue and confirm button beside 取消.

namespace vxres {

// Registers it (once); the dialog calls it.
void InstallTemplateVoucherResources();

constexpr unsigned IDD_TEMPLATE_VOUCHER = 877;
constexpr unsigned IDC_TVOUCHER_PAUSE = 1171;
constexpr unsigned IDC_TVOUCHER_LIST = 1172;

}  // namespace vxres
