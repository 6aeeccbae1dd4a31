#pragma once
// Template of the balance and turnover conditions (870 "账簿余额发生额查询"),
// registered with the ledger's resources: the year, the start and end dates
// (year, month, day), the parent account with 浏览..., the level, the kind of
// table, the record-state boxes of the ledger (包含未复核凭证) and of the
// cashier book (本账, 对方账户), the two boxes that drop level or quiet
// accounts, 打开 and 关闭.

namespace vxres {

// Registers it (once); the dialog calls it.
void InstallBalanceQueryResources();

constexpr unsigned IDD_BALANCE_QUERY = 870;
constexpr unsigned IDC_BALQ_BALANCE_TABLE = 1002;   // radio "余额表"
constexpr unsigned IDC_BALQ_TURNOVER_TABLE = 1003;  // radio "余额及发生额表"
constexpr unsigned IDC_BALQ_BROWSE = 1029;
constexpr unsigned IDC_BALQ_NEXT_LEVEL = 1047;      // radio "下一级"
constexpr unsigned IDC_BALQ_ALL_LEVELS = 1048;      // radio "所有下级"
constexpr unsigned IDC_BALQ_UNREVIEWED = 1052;      // ledger
constexpr unsigned IDC_BALQ_OWN_BOOK = 1054;        // cashier book
constexpr unsigned IDC_BALQ_COUNTER = 1057;         // cashier book
constexpr unsigned IDC_BALQ_DROP_LEVEL = 1060;
constexpr unsigned IDC_BALQ_DROP_QUIET = 1061;
constexpr unsigned IDC_BALQ_START_YEAR = 1072;
constexpr unsigned IDC_BALQ_START_MONTH = 1073;
constexpr unsigned IDC_BALQ_START_DAY = 1074;
constexpr unsigned IDC_BALQ_END_YEAR = 1075;
constexpr unsigned IDC_BALQ_END_MONTH = 1076;
constexpr unsigned IDC_BALQ_END_DAY = 1077;
constexpr unsigned IDC_BALQ_ACCOUNT = 1080;
constexpr unsigned IDC_BALQ_YEAR = 1106;

}  // namespace vxres
