#pragma once
// The window resources of the inventory's documents (resource 314): the tool
// bar, its picture and the accelerators of their frames, the document browser
// (927) and the month list of the issue-cost sheets (932).

namespace vxres {

constexpr unsigned IDD_CH_DOCUMENT_LIST = 927;
constexpr unsigned IDC_CHDJ_LIST = 1004;
constexpr unsigned IDC_CHDJ_MONTH = 1007;
constexpr unsigned IDC_CHDJ_PARTY = 1008;
constexpr unsigned IDC_CHDJ_ISSUER = 1010;
constexpr unsigned IDC_CHDJ_PARTY_LABEL = 1011;
constexpr unsigned IDC_CHDJ_PARTY_PICK = 1050;
constexpr unsigned IDD_CH_COST_MONTHS = 932;
constexpr unsigned IDC_CHBEN_LIST = 1012;

void InstallInventoryDocumentResources();

}  // namespace vxres
