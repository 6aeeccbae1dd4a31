#pragma once
// The window resources of the inventory's documents (resource 314): the tool
// bar, its picture and the accelerators of their frames, the document browser
// (927), the month list of the issue-cost sheets (932) and the criteria of
// the balance and turnover tables (914) and of the business journal (920).

namespace vxres {

constexpr unsigned IDD_CH_DOCUMENT_LIST = 927;
constexpr unsigned IDC_CHDJ_LIST = 1004;
constexpr unsigned IDC_CHDJ_MONTH = 1007;
constexpr unsigned IDC_CHDJ_PARTY = 1008;
constexpr unsigned IDC_CHDJ_ISSUER = 1010;
constexpr unsigned IDC_CHDJ_PARTY_LABEL = 1011;
constexpr unsigned IDC_CHDJ_PARTY_PICK = 1050;
constexpr unsigned IDD_CH_REPORT_QUERY = 914;
constexpr unsigned IDC_CHRQ_START_YEAR = 1076;
constexpr unsigned IDC_CHRQ_START_MONTH = 1077;
constexpr unsigned IDC_CHRQ_START_DAY = 1078;
constexpr unsigned IDC_CHRQ_END_YEAR = 1079;
constexpr unsigned IDC_CHRQ_END_MONTH = 1080;
constexpr unsigned IDC_CHRQ_END_DAY = 1081;
constexpr unsigned IDC_CHRQ_WAREHOUSE = 1082;
constexpr unsigned IDC_CHRQ_KIND = 1083;
constexpr unsigned IDC_CHRQ_BROWSE_GOODS = 1085;
constexpr unsigned IDC_CHRQ_BROWSE_CUSTOMER = 1087;
constexpr unsigned IDC_CHRQ_REMOVE_EMPTY = 1088;
constexpr unsigned IDC_CHRQ_MODE = 1089;
constexpr unsigned IDC_CHRQ_OTHER_MODE = 1090;
constexpr unsigned IDC_CHRQ_GOODS = 1091;
constexpr unsigned IDC_CHRQ_CUSTOMER = 1092;
constexpr unsigned IDD_CH_BOOK_QUERY = 920;
constexpr unsigned IDC_CHBQ_FROM = 1110;
constexpr unsigned IDC_CHBQ_WAREHOUSE = 1111;
constexpr unsigned IDC_CHBQ_TO = 1112;
constexpr unsigned IDC_CHBQ_KIND = 1113;
constexpr unsigned IDC_CHBQ_BROWSE_WAREHOUSE = 1114;
constexpr unsigned IDC_CHBQ_GOODS = 1115;
constexpr unsigned IDC_CHBQ_BROWSE_GOODS = 1116;
constexpr unsigned IDC_CHBQ_CUSTOMER = 1117;
constexpr unsigned IDC_CHBQ_BROWSE_CUSTOMER = 1118;
constexpr unsigned IDD_CH_COST_MONTHS = 932;
constexpr unsigned IDC_CHBEN_LIST = 1012;

void InstallInventoryDocumentResources();

}  // namespace vxres
