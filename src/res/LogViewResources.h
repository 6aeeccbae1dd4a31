#pragma once
// Resources of the operation-log viewer: the log query dialog (859) with its
// control ids, and the operation log's icon (130), which its entry in the
// template box and the rows of the task list show.

namespace vxres {

// Registers them (once); the log's document type and the query dialog call it.
void InstallLogViewResources();

constexpr unsigned IDD_LOG_QUERY = 859;
constexpr unsigned IDI_OPERATION_LOG = 130;

constexpr int IDC_LOG_TASKS = 1000;
constexpr int IDC_LOG_MONTH = 1001;
constexpr int IDC_LOG_YEAR = 1065;
constexpr int IDC_LOG_DAY = 1066;
constexpr int IDC_LOG_MACHINE = 1067;
constexpr int IDC_LOG_OPERATOR = 1068;
constexpr int IDC_LOG_OPERATION = 1069;
constexpr int IDC_LOG_MODULE = 1070;

}  // namespace vxres
