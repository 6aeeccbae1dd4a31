#pragma once
// Templates of the voucher class dialogs, registered with the ledger's
// resources: the class list (875) with its buttons and the class editor (876).
// Their row icon is the program's shared picture 600.

namespace vxres {

// Registers them (once); the dialogs that use them call it.
void InstallVoucherClassResources();

constexpr unsigned IDD_VOUCHER_CLASS = 875;
constexpr unsigned IDD_VOUCHER_CLASS_EDIT = 876;

// The class list (875).
constexpr unsigned IDC_VOUCHER_CLASS_NEW = 1006;
constexpr unsigned IDC_VOUCHER_CLASS_MODIFY = 1007;
constexpr unsigned IDC_VOUCHER_CLASS_DELETE = 1008;
constexpr unsigned IDC_VOUCHER_CLASS_LIST = 1009;
// The class editor (876).
constexpr unsigned IDC_VOUCHER_CLASS_CONFIRM = 1010;
constexpr unsigned IDC_VOUCHER_CLASS_CODE = 1011;
constexpr unsigned IDC_VOUCHER_CLASS_NAME = 1012;

}  // namespace vxres
