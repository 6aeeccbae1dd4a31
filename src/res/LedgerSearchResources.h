#pragma once
// Template of the ledger record search's conditions (871 "模糊账页条件"),
// registered with the ledger's resources: the summary text, the account with
// 浏览科目..., the two amounts, the year and the two months, the direction
// (借方, 贷方, 自动) and the order (按日期, 按科目), 打开 and 关闭.

namespace vxres {

// Registers it (once); the dialog calls it.
void InstallLedgerSearchResources();

constexpr unsigned IDD_LEDGER_SEARCH = 871;
constexpr unsigned IDC_LSEARCH_YEAR = 1005;
constexpr unsigned IDC_LSEARCH_SECOND_AMOUNT = 1105;
constexpr unsigned IDC_LSEARCH_FIRST_MONTH = 1112;
constexpr unsigned IDC_LSEARCH_LAST_MONTH = 1113;
constexpr unsigned IDC_LSEARCH_SUMMARY = 1018;
constexpr unsigned IDC_LSEARCH_ACCOUNT = 1019;
constexpr unsigned IDC_LSEARCH_DEBIT = 1183;
constexpr unsigned IDC_LSEARCH_CREDIT = 1184;
constexpr unsigned IDC_LSEARCH_BOTH = 1185;
constexpr unsigned IDC_LSEARCH_FIRST_AMOUNT = 1187;
constexpr unsigned IDC_LSEARCH_OPEN = 1188;
constexpr unsigned IDC_LSEARCH_BY_DATE = 1190;
constexpr unsigned IDC_LSEARCH_BY_ACCOUNT = 1191;
constexpr unsigned IDC_LSEARCH_BROWSE = 1192;

}  // namespace vxres
