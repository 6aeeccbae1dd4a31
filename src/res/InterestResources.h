#pragma once
// Templates of the interest table, registered with the ledger's resources:
// its conditions (866 "Vexlor软件(利息计算)": start and end dates, the account
// with 浏览..., the rate and its kind, the method, the direction, the level,
// the record-state boxes of either ledger and remove-zero) and the posting
// of the interest into the cashier book (867 "Vexlor软件(利息记账)").

namespace vxres {

// Registers both (once); the dialogs call it.
void InstallInterestResources();

constexpr unsigned IDD_INTEREST = 866;
constexpr unsigned IDC_INT_START_YEAR = 1105;
constexpr unsigned IDC_INT_START_MONTH = 1201;
constexpr unsigned IDC_INT_START_DAY = 1202;
constexpr unsigned IDC_INT_END_YEAR = 1203;
constexpr unsigned IDC_INT_END_MONTH = 1204;
constexpr unsigned IDC_INT_END_DAY = 1205;
constexpr unsigned IDC_INT_RATE = 1206;
constexpr unsigned IDC_INT_EQUAL_MONTHS = 1207;  // radio "等月法"
constexpr unsigned IDC_INT_ACTUAL_DAYS = 1208;   // radio "实月法"
constexpr unsigned IDC_INT_DEBIT = 1209;         // radio "借"
constexpr unsigned IDC_INT_CREDIT = 1210;        // radio "贷"
constexpr unsigned IDC_INT_ACCOUNT = 1211;
constexpr unsigned IDC_INT_BROWSE = 1212;
constexpr unsigned IDC_INT_RATE_KIND = 1000;
constexpr unsigned IDC_INT_NEXT_LEVEL = 1045;    // radio "下一级"
constexpr unsigned IDC_INT_ALL_LEVELS = 1046;    // radio "所有下级"
constexpr unsigned IDC_INT_UNREVIEWED = 1052;    // ledger
constexpr unsigned IDC_INT_OWN_BOOK = 1054;      // cashier book
constexpr unsigned IDC_INT_COUNTER = 1057;       // cashier book
constexpr unsigned IDC_INT_REMOVE_ZERO = 1008;
constexpr unsigned IDC_INT_CONFIRM = 1200;

constexpr unsigned IDD_INTEREST_POST = 867;
constexpr unsigned IDC_INTP_YEAR = 1105;
constexpr unsigned IDC_INTP_MONTH = 1230;
constexpr unsigned IDC_INTP_DAY = 1231;
constexpr unsigned IDC_INTP_SUMMARY = 1232;
constexpr unsigned IDC_INTP_CONFIRM = 1229;

}  // namespace vxres
