#pragma once
// Registers every resource table of the program with the window layer (once).

namespace vxres {

void InstallResources();

}  // namespace vxres
