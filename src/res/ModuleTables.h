#pragma once
// The resource tables of the accounting modules, one installer per module
// (each registers its tables once, as its own module, through ModuleResources).
// A module's descriptor installs its tables when it registers.

namespace vxres {

// The table documents' shared popups (307) and the operation log's document type (308).
void InstallDocFrameResources();
void InstallLedgerResources();
void InstallCashbookResources();
void InstallPayrollResources();
void InstallInventoryResources();

}  // namespace vxres
