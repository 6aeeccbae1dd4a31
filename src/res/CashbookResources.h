#pragma once
// Ids of the cashier book's dialogs, registered with its resources
// (InstallCashbookResources).

namespace vxres {

// The conditions of the reconciliation statement (882 "Vexlor软件(余额调节)"):
// the start and end dates (year, month, day), the account with 浏览..., the
// other party's balance, 确认 and 取消.
constexpr unsigned IDD_XM_RECONCILE = 882;
constexpr unsigned IDC_XMR_START_YEAR = 1105;
constexpr unsigned IDC_XMR_END_YEAR = 1220;
constexpr unsigned IDC_XMR_START_MONTH = 1221;
constexpr unsigned IDC_XMR_END_MONTH = 1222;
constexpr unsigned IDC_XMR_START_DAY = 1223;
constexpr unsigned IDC_XMR_END_DAY = 1224;
constexpr unsigned IDC_XMR_ACCOUNT = 1225;
constexpr unsigned IDC_XMR_BROWSE = 1226;
constexpr unsigned IDC_XMR_BALANCE = 1227;
constexpr unsigned IDC_XMR_CONFIRM = 1228;

// The account and month of entry by account (880 "按账户录入数据"): year,
// month, account code with 浏览..., 只读打开, 打开 and 取消.
constexpr unsigned IDD_XM_BY_ACCOUNT = 880;
constexpr unsigned IDC_XMA_READ_ONLY = 1000;
constexpr unsigned IDC_XMA_ACCOUNT = 1105;
constexpr unsigned IDC_XMA_BROWSE = 1193;
constexpr unsigned IDC_XMA_YEAR = 1194;
constexpr unsigned IDC_XMA_MONTH = 1195;
constexpr unsigned IDC_XMA_OPEN = 1196;

// The day of entry by date (881 "按日期录入数据"): year, month, day, 只读打开,
// 打开 and 取消.
constexpr unsigned IDD_XM_BY_DATE = 881;
constexpr unsigned IDC_XMD_READ_ONLY = 1001;
constexpr unsigned IDC_XMD_YEAR = 1105;
constexpr unsigned IDC_XMD_MONTH = 1197;
constexpr unsigned IDC_XMD_DAY = 1198;
constexpr unsigned IDC_XMD_OPEN = 1199;

// The conditions of the comparison with the ledger (966 "会计与出纳对账单"):
// the month, the ledger account and the cashier account (code, name, "…"),
// the two include flags, only differences, 打开 and 关闭.
constexpr unsigned IDD_XM_COMPARE = 966;
constexpr unsigned IDC_XMC_MONTH = 1000;
constexpr unsigned IDC_XMC_LEDGER_CODE = 1001;
constexpr unsigned IDC_XMC_LEDGER_NAME = 1002;
constexpr unsigned IDC_XMC_LEDGER_BROWSE = 1003;
constexpr unsigned IDC_XMC_UNREVIEWED = 1004;
constexpr unsigned IDC_XMC_CASH_CODE = 1005;
constexpr unsigned IDC_XMC_CASH_NAME = 1006;
constexpr unsigned IDC_XMC_CASH_BROWSE = 1007;
constexpr unsigned IDC_XMC_UNREACHED = 1008;
constexpr unsigned IDC_XMC_ONLY_DIFFERENCES = 1009;

}  // namespace vxres
