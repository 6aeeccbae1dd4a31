#pragma once
// The resource tables of the accounting modules, one installer per module
// (each registers its tables once, as its own module, through ModuleResources).
// A module's descriptor installs its tables when it registers.

namespace vxres {

void InstallLedgerResources();
void InstallCashbookResources();
void InstallPayrollResources();
void InstallInventoryResources();

}  // namespace vxres
